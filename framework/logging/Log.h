#pragma once

#include "framework/logging/LogChannels.h"

#include <exception>
#include <string_view>

namespace Quillmoor::Fablegrove {

class Logger;

// A class's handle on the logger, bound to the channel of its feature. Cheap to copy; keep one per class.
class Log {
public:
    // An unbound handle, only to be assigned; using it throws InvalidOperationException.
    Log() = default;
    Log(Logger& logger, LogChannels channel) : _logger(&logger), _channel(channel) {}

    LogChannels Channel() const { return _channel; }

    void Info(std::string_view message) const;
    // Whether Info and Warning lines of this channel are written now; for lines that cost to build.
    bool IsInfoEnabled() const;
    void Assert(std::string_view message) const;
    void Warning(std::string_view message) const;
    void Error(std::string_view message) const;
    void Exception(std::string_view message) const;
    void Exception(const std::exception_ptr& error) const;
    void Exception(const std::exception& error) const;

private:
    Logger& Bound() const;

    Logger* _logger = nullptr;
    LogChannels _channel = LogChannels::None;
};

} // namespace Quillmoor::Fablegrove
