#pragma once

#include "platform/core/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Core {

// A value is either server/UTC time or a plain calendar value. Device-local time (Now) is a plain calendar
// value too: only what the player's own clock shows reads it.
enum class DateTimeKind { Unspecified, Utc };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point in the proleptic Gregorian calendar, in 100 ns ticks since 0001-01-01T00:00:00, plus its kind.
// Comparisons look at the ticks only, so a Utc and an Unspecified value with the same ticks are equal.
class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    static const DateTime UnixEpoch; // 1970-01-01T00:00:00Z

    constexpr DateTime() noexcept = default;
    // Out-of-range ticks or components are an ArgumentOutOfRangeException.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified) {
        return DateTime(ticks, kind);
    }
    // The system clock as UTC.
    static DateTime UtcNow();
    // The system clock in the device's time zone (the C library's, TZ included), as Unspecified.
    static DateTime Now();
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) noexcept;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    constexpr DateTimeKind Kind() const noexcept { return _kind; }
    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    int Hour() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const noexcept { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }
    Platform::Core::DayOfWeek DayOfWeek() const noexcept;
    int DayOfYear() const noexcept;
    // Midnight of the same day, same kind.
    DateTime Date() const noexcept;
    TimeSpan TimeOfDay() const noexcept { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // Results outside MinValue..MaxValue are an ArgumentOutOfRangeException. The double forms round to the
    // nearest tick.
    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // Keeps the time of day; the day is clamped to the length of the target month (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    friend TimeSpan operator-(DateTime a, DateTime b) noexcept { return TimeSpan(a._ticks - b._ticks); }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b);
    DateTime& operator+=(TimeSpan value) { return *this = *this + value; }
    DateTime& operator-=(TimeSpan value) { return *this = *this - value; }

    friend constexpr bool operator==(DateTime a, DateTime b) noexcept { return a._ticks == b._ticks; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) noexcept { return a._ticks <=> b._ticks; }

    // Unix time counts from 1970-01-01; a value before it gives a negative count (rounded towards the past).
    // The value is taken as UTC whatever its kind.
    std::int64_t ToUnixTimeMilliseconds() const noexcept;
    std::int64_t ToUnixTimeSeconds() const noexcept;
    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);

    // ISO 8601: "2020-01-02T03:04:05", fraction only when nonzero with trailing zeros trimmed, "Z" when Utc.
    std::string ToIsoString() const;
    std::string ToString() const { return ToIsoString(); }
    // Custom format letters: yyyy yy MM M dd d HH H hh h mm m ss s f..fffffff F..FFFFFFF tt K, MMM/MMMM and
    // ddd/dddd as English names; \x escapes, '...' and "..." are literals, anything else is copied. A format of
    // one letter is a standard one: o O s u d D t T g G f F M m y Y r R (invariant forms).
    // An unknown standard letter is an ArgumentException.
    std::string ToString(std::string_view format) const;

    // Accepts "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fffffff]]" (space for T allowed) and a suffix "Z", "+hh:mm",
    // "-hh:mm" or "+hhmm". Z gives Utc; an offset is converted to UTC and gives Utc; no suffix gives Unspecified.
    // Fraction digits beyond the seventh are truncated.
    static bool TryParseIso(std::string_view text, DateTime& result);
    // As TryParseIso; a rejected text is an ArgumentException.
    static DateTime ParseIso(std::string_view text);

private:
    struct Civil {
        int year;
        int month;
        int day;
    };
    Civil ToCivil() const noexcept;

    struct Unchecked {};
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, Unchecked) noexcept : _ticks(ticks), _kind(kind) {}

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{MinTicks, DateTimeKind::Unspecified, Unchecked{}};
inline constexpr DateTime DateTime::MaxValue{MaxTicks, DateTimeKind::Unspecified, Unchecked{}};
inline constexpr DateTime DateTime::UnixEpoch{UnixEpochTicks, DateTimeKind::Utc, Unchecked{}};

} // namespace Platform::Core
