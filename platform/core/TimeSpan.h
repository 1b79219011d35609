#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Core {

// A signed duration in 100 ns ticks, the resolution the server and the save files use.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(std::int64_t ticks) noexcept : _ticks(ticks) {}
    // Component constructors; the parts may be negative or exceed their usual range, like the usual runtime's.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(std::int64_t ticks) noexcept { return TimeSpan(ticks); }
    // Rounded to the nearest tick. NaN is an ArgumentException, a value beyond the range a std::overflow_error.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr std::int64_t Ticks() const noexcept { return _ticks; }
    // Components carry the sign of the whole span.
    constexpr int Days() const noexcept { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const noexcept { return static_cast<int>((_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const noexcept { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const noexcept { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const noexcept { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }

    constexpr double TotalDays() const noexcept { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const noexcept { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const noexcept { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const noexcept { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const noexcept { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // Absolute value; MinValue has none and throws std::overflow_error.
    TimeSpan Duration() const;

    TimeSpan operator-() const;
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    friend TimeSpan operator*(TimeSpan a, double factor);
    friend TimeSpan operator*(double factor, TimeSpan a) { return a * factor; }
    friend TimeSpan operator/(TimeSpan a, double divisor);
    friend double operator/(TimeSpan a, TimeSpan b) noexcept {
        return static_cast<double>(a._ticks) / static_cast<double>(b._ticks);
    }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    friend constexpr bool operator==(TimeSpan, TimeSpan) noexcept = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) noexcept = default;

    // "[-][d.]hh:mm:ss[.fffffff]", e.g. "00:00:10" or "-1.02:03:04.5000000".
    std::string ToString() const;

    // Accepts what ToString writes, plus "[-]d" (whole days) and "hh:mm" without seconds; 1 to 7 fraction digits.
    static bool TryParse(std::string_view text, TimeSpan& result);
    // As TryParse; a text it rejects is an ArgumentException.
    static TimeSpan Parse(std::string_view text);

private:
    std::int64_t _ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

} // namespace Platform::Core
