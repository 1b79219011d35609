/*
 * Formats log lines, filters them by channel and sends them to the console. The public logging
 * methods pick a level, turn exceptions into text where needed, and meet in Write, which applies
 * the channel mask. That mask is read from the preferences on first need and then cached; changes
 * are saved at once, and a reload of the preferences drops the cache so that the next check reads
 * the stored value again.
 */
#include "framework/logging/Logger.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Preferences.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Quillmoor::Fablegrove {

namespace {

using Platform::Core::Console;

// The stamp changes once a second, and a busy board writes many lines a second: each thread keeps the
// stamp of the second it last wrote in.
std::string_view UtcTimestamp() {
    // No real time gives -1 here, so a thread's first call fills the buffer.
    thread_local std::time_t stampedSecond = -1;
    thread_local char text[16] = {};
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    if (now != stampedSecond) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        // Day, hour, minute and second, such as "07-14:03:09": 11 characters and the terminator,
        // within the 16 of the buffer.
        std::snprintf(text, sizeof text, "%02d-%02d:%02d:%02d", utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        stampedSecond = now;
    }
    // The view points into this thread's buffer, which a later call may overwrite, so copy it at
    // once as Format does.
    return text;
}

// std::throw_with_nested throws a library wrapper around the thrown type; name the type that was thrown.
std::string ThrownTypeName(std::string name) {
    constexpr std::string_view wrapper = "std::_Nested_exception<";
    if (name.starts_with(wrapper) && name.ends_with('>')) {
        // Cuts the prefix and the closing '>': "std::_Nested_exception<Foo>" gives "Foo". Names
        // without this wrapper pass through unchanged.
        return name.substr(wrapper.size(), name.size() - wrapper.size() - 1);
    }
    return name;
}

// We keep no stack traces, so the third part stays empty; the newline keeps the shape readers expect.
std::string ExceptionText(const std::string& typeName, const std::string& message) {
    return ThrownTypeName(typeName) + ": " + message + "\n";
}

std::string ExceptionText(const std::exception_ptr& error) {
    return ExceptionText(Platform::Core::ExceptionTypeName(error), Platform::Core::ExceptionMessage(error));
}

} // namespace

Logger::Logger()
    : _preferencesReloaded(Platform::Engine::Preferences::Reloaded().Subscribe([this] { ResetChannels(); })) {}

LogChannels Logger::Channels() {
    // An empty optional means not read yet, which a stored mask of 0 could not express. With
    // nothing stored, All applies.
    if (!_channels) {
        _channels = static_cast<LogChannels>(
            Platform::Engine::Preferences::GetInt(LogChannelsKey, static_cast<int32_t>(LogChannels::All)));
    }
    return *_channels;
}

void Logger::SetChannels(LogChannels channels) {
    // An unchanged mask skips the write and the save; an empty cache equals no mask, so it never
    // counts as unchanged.
    if (_channels == channels) {
        return;
    }
    _channels = channels;
    Platform::Engine::Preferences::SetInt(LogChannelsKey, static_cast<int32_t>(channels));
    Platform::Engine::Preferences::Save();
}

void Logger::ResetChannels() {
    _channels.reset();
}

bool Logger::HasChannel(LogChannels channel) {
    // True only if every requested bit is on. With All enabled, Merge leaves 0 and passes, while
    // Merge|Hint leaves 0x10000000 and fails. A request of 0 passes.
    return (static_cast<int32_t>(channel) & ~static_cast<int32_t>(Channels())) == 0;
}

void Logger::AddChannel(LogChannels channel) {
    SetChannels(Channels() | channel);
}

void Logger::RemoveChannel(LogChannels channel) {
    SetChannels(Channels() & ~channel);
}

void Logger::SwitchChannel(LogChannels channel) {
    // A combination that is only partly on is switched fully on: with Merge on and Hint off,
    // switching Merge|Hint adds Hint, and switching again removes both.
    SetChannels(HasChannel(channel) ? Channels() & ~channel : Channels() | channel);
}

void Logger::Info(LogChannels channel, std::string_view message) {
    Write(LogLevel::Log, channel, message);
}

void Logger::Assert(LogChannels channel, std::string_view message) {
    Write(LogLevel::Assert, channel, message);
}

void Logger::Warning(LogChannels channel, std::string_view message) {
    Write(LogLevel::Warning, channel, message);
}

void Logger::Error(LogChannels channel, std::string_view message) {
    Write(LogLevel::Error, channel, message);
}

void Logger::Exception(LogChannels channel, std::string_view message) {
    Write(LogLevel::Exception, channel, message);
}

void Logger::Exception(LogChannels channel, const std::exception_ptr& error) {
    Write(LogLevel::Exception, channel, ExceptionText(Platform::Core::InnermostOneLevel(error)));
}

void Logger::Exception(LogChannels channel, const std::exception& error) {
    // A wrapper made while no exception was being handled holds a null pointer, so it is logged as
    // itself below. Otherwise the cause is logged in place of the wrapper, one level down.
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&error); nested && nested->nested_ptr()) {
        Write(LogLevel::Exception, channel, ExceptionText(nested->nested_ptr()));
        return;
    }
    Write(LogLevel::Exception, channel, ExceptionText(Platform::Core::ExceptionTypeName(error), error.what()));
}

std::string Logger::Format(LogLevel level, LogChannels channel, std::string_view message) const {
    std::string line;
    // The prefix takes at most 46 characters for a single channel ("Exception" with
    // "LocalNotification"), so one allocation is enough; a longer combination just makes the
    // string grow.
    line.reserve(message.size() + 48);
    line += '[';
    line += UtcTimestamp();
    line += "] [";
    line += ToString(level);
    line += "] [";
    line += ToString(channel);
    line += "] ";
    line += message;
    return line;
}

void Logger::Write(LogLevel level, LogChannels channel, std::string_view message) {
    // Errors and exceptions go out before the mask is consulted, so switching a channel off cannot
    // hide them.
    if (level == LogLevel::Error || level == LogLevel::Exception) {
        Console::Error(Format(level, channel, message));
        return;
    }
    // A line of a channel that is off is not even stamped.
    if (!HasChannel(channel)) {
        return;
    }
    const auto line = Format(level, channel, message);
    if (level == LogLevel::Warning) {
        Console::Warning(line);
    } else if (level == LogLevel::Log) {
        Console::Log(line);
    }
}

} // namespace Quillmoor::Fablegrove
