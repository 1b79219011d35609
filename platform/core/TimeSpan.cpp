/*
 * Implements a duration as one signed 64-bit tick count, with checked construction, arithmetic and
 * text conversion. Factories and component constructors compute in floating point and narrow to an
 * integer only after a range check, while sums and differences use checked integer arithmetic.
 * Results out of range throw std::overflow_error, except in TryParse, which reports them as false.
 * ToString and TryParse share one text form, and Parse only turns a rejection into an exception.
 */
#include "platform/core/TimeSpan.h"

#include "platform/core/Exceptions.h"

#include <cmath>
#include <stdexcept>

namespace Platform::Core {

namespace {

[[noreturn]] void ThrowOverflow() {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
}

TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
    if (std::isnan(value)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "value");
    }
    // Rounding comes before the range check, so the value tested is the one converted. 1.5
    // milliseconds gives 1.5 * 10,000 = 15,000 ticks; an infinity stays infinite and is caught
    // below.
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(ticks < 9223372036854775808.0) || ticks < -9223372036854775808.0) {
        ThrowOverflow();
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

std::int64_t CheckedTicks(long double ticks) {
    // Written as a negated "less than" so that NaN also counts as overflow: every comparison with
    // NaN is false. Zero ticks divided by 0.0 arrive here that way.
    if (!(ticks < 9223372036854775808.0L) || ticks < -9223372036854775808.0L) {
        ThrowOverflow();
    }
    return static_cast<std::int64_t>(ticks);
}

// Reads 1 or more digits into `value`; false on no digits or overflow.
bool ReadNumber(std::string_view text, std::size_t& pos, std::int64_t& value, std::size_t maxDigits) {
    // On return `pos` stands on the first character not consumed, where the caller goes on. The
    // digit limits passed in are at most 8, so `value` cannot overflow.
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // One digit too many rejects the number instead of leaving the surplus for the next field.
        if (pos - start >= maxDigits) {
            return false;
        }
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

} // namespace

// Parts are summed as long double before the check, so large parts of opposite sign may cancel.
// (1, -30, 0) gives 30 minutes.
TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : _ticks(CheckedTicks(static_cast<long double>(hours) * TicksPerHour +
                          static_cast<long double>(minutes) * TicksPerMinute +
                          static_cast<long double>(seconds) * TicksPerSecond)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : _ticks(CheckedTicks(
          static_cast<long double>(days) * TicksPerDay + static_cast<long double>(hours) * TicksPerHour +
          static_cast<long double>(minutes) * TicksPerMinute + static_cast<long double>(seconds) * TicksPerSecond +
          static_cast<long double>(milliseconds) * TicksPerMillisecond)) {}

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return FromUnits(value, TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return FromUnits(value, TicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return FromUnits(value, TicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double value) {
    return FromUnits(value, TicksPerHour);
}
TimeSpan TimeSpan::FromDays(double value) {
    return FromUnits(value, TicksPerDay);
}

TimeSpan TimeSpan::Duration() const {
    // Leaves the MinValue case to unary minus, which throws.
    return _ticks < 0 ? -*this : *this;
}

TimeSpan TimeSpan::operator-() const {
    // The lowest value is -2^63 and the highest 2^63 - 1, so this one has no positive counterpart.
    if (_ticks == INT64_MIN) {
        ThrowOverflow();
    }
    return TimeSpan(-_ticks);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    std::int64_t sum = 0;
    // Signed overflow is undefined in C++, so the builtin has to detect it instead of a test on
    // the finished sum.
    if (__builtin_add_overflow(a._ticks, b._ticks, &sum)) {
        ThrowOverflow();
    }
    return TimeSpan(sum);
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a._ticks, b._ticks, &difference)) {
        ThrowOverflow();
    }
    return TimeSpan(difference);
}

TimeSpan operator*(TimeSpan a, double factor) {
    if (std::isnan(factor)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "factor");
    }
    // Halves round away from zero: 5 ticks times 0.5 is 2.5 and becomes 3. An infinite product
    // ends as an overflow.
    return TimeSpan(CheckedTicks(std::round(static_cast<long double>(a._ticks) * factor)));
}

TimeSpan operator/(TimeSpan a, double divisor) {
    if (std::isnan(divisor)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.", "divisor");
    }
    // A divisor of zero is not tested separately: the infinite or NaN quotient fails the range
    // check and throws the overflow error.
    return TimeSpan(CheckedTicks(std::round(static_cast<long double>(a._ticks) / divisor)));
}

std::string TimeSpan::ToString() const {
    // Unsigned magnitude so MinValue prints instead of overflowing on negation.
    const std::uint64_t magnitude =
        _ticks < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(_ticks) : static_cast<std::uint64_t>(_ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t rest = magnitude % TicksPerDay;
    // `rest` is below one day, so hours need no modulo, while minutes and seconds do. For -1.5
    // days the magnitude splits into 1 day and 12 hours, giving "-1.12:00:00".
    const unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
    const unsigned minutes = static_cast<unsigned>(rest / TicksPerMinute % 60);
    const unsigned seconds = static_cast<unsigned>(rest / TicksPerSecond % 60);
    const unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);

    std::string text;
    if (_ticks < 0) {
        text += '-';
    }
    if (days != 0) {
        text += std::to_string(days);
        text += '.';
    }
    char buffer[7];
    const auto two = [&](unsigned value) {
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    };
    two(hours);
    text += ':';
    two(minutes);
    text += ':';
    two(seconds);
    if (fraction != 0) {
        text += '.';
        unsigned digits = fraction;
        // Filled from the last digit backwards so that leading zeros are kept: one millisecond is
        // 10,000 ticks and prints as ".0010000".
        for (int i = 6; i >= 0; --i) {
            buffer[i] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        text.append(buffer, 7);
    }
    return text;
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    std::size_t pos = 0;
    // The sign is only remembered here and applied to the finished total, so it covers days, time
    // and fraction alike.
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative) {
        ++pos;
    }
    std::int64_t first = 0;
    // What this number means depends on what follows: the end of the text or a '.' makes it days,
    // a ':' makes it hours. Eight digits leave room for any day count in range.
    if (!ReadNumber(text, pos, first, 8)) {
        return false;
    }
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t fraction = 0;
    if (pos == text.size()) {
        // A bare number is whole days, so "24" is accepted as 24 days while "24:00" fails the hour
        // limit below.
        days = first;
    } else {
        if (text[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(text, pos, hours, 2)) {
                return false;
            }
        } else {
            hours = first;
        }
        // Hours need minutes after them, so "1.02" is rejected.
        if (pos >= text.size() || text[pos] != ':') {
            return false;
        }
        ++pos;
        if (!ReadNumber(text, pos, minutes, 2)) {
            return false;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, seconds, 2)) {
                return false;
            }
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                const std::size_t start = pos;
                if (!ReadNumber(text, pos, fraction, 7)) {
                    return false;
                }
                // Scales a short fraction to ticks: the "5" in "04.5" is one digit, gets six zeros
                // and becomes 5,000,000 ticks, half a second.
                for (std::size_t digits = pos - start; digits < 7; ++digits) {
                    fraction *= 10;
                }
            }
        }
        // Rejects trailing text as well as parts beyond their clock range; a larger hour count has
        // to be written with days.
        if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59) {
            return false;
        }
    }
    const long double ticks =
        static_cast<long double>(days) * TicksPerDay +
        static_cast<long double>(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction);
    // Negating before the range check lets the magnitude 2^63 through when it is negative, so the
    // text of MinValue can be read back.
    const long double signedTicks = negative ? -ticks : ticks;
    if (!(signedTicks < 9223372036854775808.0L) || signedTicks < -9223372036854775808.0L) {
        return false;
    }
    // `result` is written only on success; a rejected text leaves the caller's value alone.
    result = TimeSpan(static_cast<std::int64_t>(signedTicks));
    return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan result;
    if (!TryParse(text, result)) {
        throw ArgumentException("String '" + std::string(text) + "' was not recognized as a valid TimeSpan.", "text");
    }
    return result;
}

} // namespace Platform::Core
