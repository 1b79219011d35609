/*
 * Turns compiler type names into readable ones through the C++ ABI demangler and can cut them down
 * to the unqualified name.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform::Core {

std::string DemangleTypeName(const char* mangledName) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the deleter std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    // A name that cannot be demangled is returned unchanged.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangledName);
}

std::string ShortTypeName(const std::string& qualifiedName) {
    // Skip template arguments when looking for the last scope separator.
    int depth = 0;
    std::size_t start = 0;
    // "a::B<c::D>" gives "B<c::D>", since the inner separator lies at depth 1.
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        const char c = qualifiedName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return qualifiedName.substr(start);
}

} // namespace Platform::Core
