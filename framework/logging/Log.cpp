/*
 * Forwards each message with the handle's channel to the shared logger, going through Bound() so
 * that an unbound handle throws instead of dereferencing null. No filtering happens here.
 */
#include "framework/logging/Log.h"

#include "framework/logging/Logger.h"
#include "platform/core/Exceptions.h"

namespace Quillmoor::Fablegrove {

Logger& Log::Bound() const {
    if (!_logger) {
        throw Platform::Core::InvalidOperationException("Log handle used before it was bound to a logger");
    }
    return *_logger;
}

// Asks the logger on each call, so a mask change reaches handles that already exist. The logger
// checks Info and Warning lines itself, so calling this first only saves building the text.
bool Log::IsInfoEnabled() const { return Bound().HasChannel(_channel); }

void Log::Info(std::string_view message) const {
    Bound().Info(_channel, message);
}

void Log::Assert(std::string_view message) const {
    Bound().Assert(_channel, message);
}

void Log::Warning(std::string_view message) const {
    Bound().Warning(_channel, message);
}

void Log::Error(std::string_view message) const {
    Bound().Error(_channel, message);
}

void Log::Exception(std::string_view message) const {
    Bound().Exception(_channel, message);
}

void Log::Exception(const std::exception_ptr& error) const {
    Bound().Exception(_channel, error);
}

void Log::Exception(const std::exception& error) const {
    Bound().Exception(_channel, error);
}

} // namespace Quillmoor::Fablegrove
