#pragma once

#include "framework/logging/LogChannels.h"
#include "framework/logging/LogLevel.h"
#include "platform/core/Subscription.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove {

// Formats every line the same way and hands it to the engine's console. Informational and warning lines
// are filtered by the mask of enabled channels kept in the preferences; errors and exceptions always go out.
class Logger {
public:
    static constexpr const char* LogChannelsKey = "LogChannels";

    Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // The enabled mask, read from the preferences on first use and then kept.
    LogChannels Channels();
    // Holds the new mask and stores it at once; setting the value already held writes nothing.
    void SetChannels(LogChannels channels);
    // Forgets the held mask so the next query reads the preferences again. Runs on every preferences
    // reload, since a new data folder has a mask of its own.
    void ResetChannels();

    // True when every bit of `channel` is enabled (0 always is).
    bool HasChannel(LogChannels channel);
    void AddChannel(LogChannels channel);
    void RemoveChannel(LogChannels channel);
    // Turns all bits of `channel` on when any is off, else turns them all off.
    void SwitchChannel(LogChannels channel);

    void Info(LogChannels channel, std::string_view message);
    // Asserts are formatted but never written.
    void Assert(LogChannels channel, std::string_view message);
    void Warning(LogChannels channel, std::string_view message);
    void Error(LogChannels channel, std::string_view message);
    void Exception(LogChannels channel, std::string_view message);
    // Reports the nested exception when there is one (one level), so a failure rethrown by a wrapper names
    // the original cause.
    void Exception(LogChannels channel, const std::exception_ptr& error);
    void Exception(LogChannels channel, const std::exception& error);

    // "[dd-HH:mm:ss] [Level] [Channel] message", time in UTC.
    std::string Format(LogLevel level, LogChannels channel, std::string_view message) const;

private:
    void Write(LogLevel level, LogChannels channel, std::string_view message);

    std::optional<LogChannels> _channels;
    Platform::Core::Subscription _preferencesReloaded;
};

} // namespace Quillmoor::Fablegrove
