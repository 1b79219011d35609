#pragma once

#include <string_view>

namespace Quillmoor::Fablegrove {

// The level of a line; its name is written into the line.
enum class LogLevel {
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

constexpr std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "Error";
    case LogLevel::Assert:
        return "Assert";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Log:
        return "Log";
    case LogLevel::Exception:
        return "Exception";
    }
    return "Unknown";
}

} // namespace Quillmoor::Fablegrove
