#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Platform::Core {

// The exception kinds the game distinguishes. They mirror the usual runtime's families so that
// handlers can tell a cancellation from a failure without inspecting messages.

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          _paramName(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName, const std::string& message = "Value out of range.")
        : ArgumentException(message, std::move(paramName)) {}
};

class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
    explicit NotImplementedException(const std::string& message) : std::logic_error(message) {}
};

// The platform cannot do what was asked (no such facility on this system).
class NotSupportedException : public std::runtime_error {
public:
    explicit NotSupportedException(const std::string& message) : std::runtime_error(message) {}
};

class ObjectDisposedException : public InvalidOperationException {
public:
    explicit ObjectDisposedException(const std::string& objectName)
        : InvalidOperationException("Cannot access a disposed object: " + objectName) {}
};

class TimeoutException : public std::runtime_error {
public:
    explicit TimeoutException(const std::string& message = "The operation has timed out.")
        : std::runtime_error(message) {}
};

// True when `error` holds an OperationCanceledException (or a type derived from it).
bool IsCancellation(const std::exception_ptr& error) noexcept;

// Demangled dynamic type name of the exception held by `error`, e.g. "Platform::Core::TimeoutException".
std::string ExceptionTypeName(const std::exception_ptr& error);
std::string ExceptionTypeName(const std::exception& error);

// The message of the exception held by `error` ("" for a non-std exception).
std::string ExceptionMessage(const std::exception_ptr& error);

// The inner exception when `error` was thrown with std::throw_with_nested, else `error` itself.
std::exception_ptr InnermostOneLevel(const std::exception_ptr& error) noexcept;

} // namespace Platform::Core
