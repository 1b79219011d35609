#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Platform::Core {

// Demangled, namespace-qualified name from a compiler type name, e.g.
// "Quillmoor::Fablegrove::Common::LocalStorage".
std::string DemangleTypeName(const char* mangledName);

template <class T>
std::string TypeName() {
    return DemangleTypeName(typeid(T).name());
}

inline std::string TypeName(const std::type_index& type) { return DemangleTypeName(type.name()); }

// The name without its namespaces: "LocalStorage".
std::string ShortTypeName(const std::string& qualifiedName);

} // namespace Platform::Core
