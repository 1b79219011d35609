/*
 * Turns dates and spans into text or Unix seconds, and reads the first two back. The Unix
 * conversions work on offsets from the epoch; a bad timestamp is logged and replaced, while bad
 * ISO text throws. ISO parsing runs one cursor through small readers and only then checks the
 * ranges. The span texts share the helpers for counted units and two-digit components.
 */
#include "framework/common/extensions/DateTimeTools.h"

#include "framework/common/extensions/NumericFormatExtensions.h"
#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace Quillmoor::Fablegrove::Common {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::TimeSpan;

namespace {

// "1 day" / "3 days".
std::string Counted(std::int64_t number, std::string_view unit) {
    return fmt::format("{} {}{}", number, unit, number == 1 ? "" : "s");
}

// Drops the sign as well as padding, so -5 gives "05"; a caller that cares about direction must
// settle it first.
std::string TwoDigits(int component) {
    return fmt::format("{:02}", std::abs(component));
}

// hh:mm:ss of the components, as the countdowns show them.
std::string HoursMinutesSeconds(TimeSpan span) {
    return TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
}

// Rounds down rather than toward zero: half a day below zero is -1, which the callers' above-zero
// tests then leave out.
std::int64_t WholeDays(TimeSpan span) {
    return static_cast<std::int64_t>(std::floor(span.TotalDays()));
}

// The value as the console line shows it: shortest round-trip digits.
std::string DoubleText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    std::string text = fmt::format("{}", value);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

// Needs exactly `count` ASCII digits, with no sign or blank. On failure `pos` stays at the
// character that did not fit and `value` holds a partial number, so the caller must discard both.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
            return false;
        }
        value = value * 10 + (text[pos] - '0');
    }
    return true;
}

bool ReadLiteral(std::string_view text, std::size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) {
        return false;
    }
    ++pos;
    return true;
}

[[noreturn]] void ThrowNotIso(std::string_view text) {
    throw Platform::Core::ArgumentException(fmt::format("String '{}' was not recognized as a valid DateTime.", text),
                                            "isoDateTimeString");
}

} // namespace

std::string DateTimeTools::ToMillisecondsString(double value) {
    return NumericFormatExtensions::ToFixed(value, 3);
}

DateTime DateTimeTools::ConvertFromUnixTimestamp(double timestamp) {
    try {
        const double milliseconds = timestamp * 1000.0;
        // Checked before the conversion to an integer, which would be undefined beyond its range.
        constexpr double limit = static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond);
        // Written as a negated less-than so that NaN, for which the comparison is false, is
        // refused too. The throw lands in the catch below and takes the same logged path as other
        // failures.
        if (!(std::fabs(milliseconds) < limit)) {
            throw Platform::Core::ArgumentOutOfRangeException("value", "Value to add was out of range.");
        }
        // 1.2346 seconds are 1234.6 milliseconds and become 1235; halves go away from zero.
        const auto rounded = static_cast<std::int64_t>(std::round(milliseconds));
        return DateTime::UnixEpoch.AddTicks(rounded * TimeSpan::TicksPerMillisecond);
    } catch (const std::exception& error) {
        Platform::Core::Console::Error(fmt::format("Invalid timestamp: {}, {}", DoubleText(timestamp), error.what()));
        return DateTime::MaxValue;
    }
}

double DateTimeTools::ConvertToUnixTimestamp(DateTime date) {
    // Integer floor division: a double quotient of large tick counts could round up to the next second.
    const std::int64_t ticks = date.Ticks() - DateTime::UnixEpochTicks;
    std::int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    // C++ division cuts toward zero, so a negative remainder needs one step down: -1.5 seconds
    // gives -1, then -2, while exactly -2 seconds has no remainder and stays.
    if (ticks % TimeSpan::TicksPerSecond < 0) {
        --seconds;
    }
    return static_cast<double>(seconds);
}

std::string DateTimeTools::GetIsoTimeStamp() {
    return ToIsoTimeStamp(DateTime::UtcNow());
}

std::string DateTimeTools::ToIsoTimeStamp(DateTime timeStamp) {
    return timeStamp.ToString(DateTimeIsoFormat);
}

DateTime DateTimeTools::ParseFromIso(std::string_view isoDateTimeString) {
    const std::string_view text = isoDateTimeString;
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    // Each reader moves `pos` for the next one, so the order of the calls is the format itself.
    // The chain stops at the first mismatch, and the final length test refuses trailing text.
    const bool shaped =
        ReadDigits(text, pos, 4, year) && ReadLiteral(text, pos, '-') && ReadDigits(text, pos, 2, month) &&
        ReadLiteral(text, pos, '-') && ReadDigits(text, pos, 2, day) && ReadLiteral(text, pos, 'T') &&
        ReadDigits(text, pos, 2, hour) && ReadLiteral(text, pos, ':') && ReadDigits(text, pos, 2, minute) &&
        ReadLiteral(text, pos, ':') && ReadDigits(text, pos, 2, second) && ReadLiteral(text, pos, '.') &&
        ReadDigits(text, pos, 3, millisecond) && ReadLiteral(text, pos, 'Z') && pos == text.size();
    // The order matters: the month is known to be 1 to 12 before DaysInMonth is asked. 2023-02-29
    // fails here since that month has 28 days, and so does a second of 60.
    if (!shaped || year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        ThrowNotIso(text);
    }
    return DateTime(year, month, day, hour, minute, second, millisecond, DateTimeKind::Unspecified);
}

std::string DateTimeTools::GetHumanReadableText(TimeSpan timeSpan) {
    std::string text;
    const auto append = [&text](std::int64_t number, std::string_view unit) {
        if (number <= 0) {
            return;
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += Counted(number, unit);
    };
    append(WholeDays(timeSpan), "day");
    append(timeSpan.Hours(), "hour");
    append(timeSpan.Minutes(), "minute");
    append(timeSpan.Seconds(), "second");
    return text;
}

std::string DateTimeTools::GetTimerText(TimeSpan timeSpan, bool alwaysShowMinutes) {
    if (timeSpan.Hours() > 0) {
        return HoursMinutesSeconds(timeSpan);
    }
    if (alwaysShowMinutes || timeSpan.Minutes() > 0) {
        // Total minutes exceed the Minutes component once whole days are present: 1 day, 0 hours,
        // 5 minutes and 7 seconds gives "1445:07".
        const auto totalMinutes = static_cast<std::int64_t>(std::floor(timeSpan.TotalMinutes()));
        return fmt::format("{}:{}", totalMinutes, TwoDigits(timeSpan.Seconds()));
    }
    return TwoDigits(timeSpan.Seconds());
}

std::string DateTimeTools::GetRemainingTimeText(DateTime from, DateTime to) {
    TimeSpan span = to - from;
    // TwoDigits drops signs, so without this clamp an overdue span would read as time still left.
    if (span < TimeSpan::Zero) {
        span = TimeSpan::Zero;
    }
    const std::int64_t days = WholeDays(span);
    const std::string prefix = days > 0 ? Counted(days, "day") + " " : "";
    return prefix + HoursMinutesSeconds(span);
}

} // namespace Quillmoor::Fablegrove::Common
