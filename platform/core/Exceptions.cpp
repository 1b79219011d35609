/*
 * Answers questions about an exception held in a std::exception_ptr by rethrowing it inside a try
 * block and letting the catch clauses sort it by type. The functions that take a pointer test it
 * for null first, because std::rethrow_exception requires a non-null one. The type name and the
 * message also depend on catching std::exception before the catch-all.
 */
#include "platform/core/Exceptions.h"

#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Platform::Core {

namespace {
std::string Demangle(const char* name) { return DemangleTypeName(name); }
} // namespace

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string ExceptionTypeName(const std::exception& error) { return Demangle(typeid(error).name()); }

std::string ExceptionTypeName(const std::exception_ptr& error) {
    if (!error) {
        return "null";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ExceptionTypeName(e);
    } catch (...) {
        // Inside the catch-all there is no object to apply typeid to, so the C++ ABI supplies the
        // type being handled: a thrown int is reported as "int".
        auto* type = abi::__cxa_current_exception_type();
        return type ? Demangle(type->name()) : std::string("unknown");
    }
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

std::exception_ptr InnermostOneLevel(const std::exception_ptr& error) noexcept {
    if (!error) {
        return error;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::nested_exception& nested) {
        // The nested pointer is null when the wrapper was built while no exception was being
        // handled; control then falls through and returns the original error.
        if (auto inner = nested.nested_ptr()) {
            return inner;
        }
    } catch (...) {
    }
    return error;
}

} // namespace Platform::Core
