#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove::Common {

// Time texts the game shows, logs and sends. Their shapes are part of what the player sees and of what
// analytics receives, so they are fixed here and nowhere else.
class DateTimeTools {
public:
    static constexpr std::string_view MillisecondsFormat = "0.000";
    static constexpr std::string_view DateTimeIsoFormat = "yyyy-MM-dd\\THH:mm:ss.fff\\Z";
    static constexpr Platform::Core::TimeSpan OneSecond{Platform::Core::TimeSpan::TicksPerSecond};

    // Seconds with exactly three decimals, 2.5 -> "2.500" (the load-time figures).
    static std::string ToMillisecondsString(double value);

    // UTC 1970-01-01 plus `timestamp` seconds, rounded to the nearest millisecond. A result outside the
    // calendar is logged to the console and gives DateTime::MaxValue, so a bad server value cannot crash.
    static Platform::Core::DateTime ConvertFromUnixTimestamp(double timestamp);

    // Whole seconds since 1970-01-01 UTC, rounded down; the kind of `date` is ignored.
    static double ConvertToUnixTimestamp(Platform::Core::DateTime date);

    // The current UTC time as ToIsoTimeStamp writes it.
    static std::string GetIsoTimeStamp();

    // "2024-03-05T07:08:09.123Z", written as is whatever the kind.
    static std::string ToIsoTimeStamp(Platform::Core::DateTime timeStamp);

    // Reads exactly what ToIsoTimeStamp writes; the result is Unspecified (the Z is only a letter here).
    // Any other shape is an ArgumentException.
    static Platform::Core::DateTime ParseFromIso(std::string_view isoDateTimeString);

    // "1 day 2 hours 5 seconds": whole days, then the hour, minute and second components, each only when
    // above zero. A zero span gives "".
    static std::string GetHumanReadableText(Platform::Core::TimeSpan timeSpan);

    // Countdown: "02:05:09" while there are hours (days not shown), else "5:07" (total minutes) when
    // `alwaysShowMinutes` or there are minutes, else "09".
    static std::string GetTimerText(Platform::Core::TimeSpan timeSpan, bool alwaysShowMinutes = false);

    // "2 days 03:04:05" or "00:10:00"; a `to` before `from` counts as no time left.
    static std::string GetRemainingTimeText(Platform::Core::DateTime from, Platform::Core::DateTime to);
};

} // namespace Quillmoor::Fablegrove::Common
