/*
 * Implements calendar arithmetic, clock reading, Unix time conversion, formatting and ISO parsing
 * on a single count of 100 ns ticks since 0001-01-01. DaysFromCivil turns a date into a day
 * number, and ToCivil turns ticks back into year, month and day. Operations whose result can leave
 * the supported range check it and throw, or return false in TryParseIso; code that has already
 * proved its range uses the Unchecked constructor. Valid ticks are never negative, so plain
 * division and remainder split them into day number and time of day.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Platform::Core {

namespace {

constexpr std::int64_t DaysTo1970 = 719'162; // from 0001-01-01

constexpr std::array<const char*, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> MonthNames = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};

// Days since 0001-01-01 of a proleptic Gregorian date (after H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) noexcept {
    // Years are counted from March, so January and February belong to the previous year and a leap
    // day falls at the very end.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April
    // (m = 1), 61 for May (m = 2).
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years or 146097 days. 719468 is the distance from 0000-03-01 to 1970-01-01, so
    // adding DaysTo1970 moves the origin to 0001-01-01: that date has dayOfEra 306 and yields 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468 + DaysTo1970;
}

[[noreturn]] void ThrowUnrepresentable() {
    throw ArgumentOutOfRangeException("value",
                                      "The added or subtracted value results in an un-representable DateTime.");
}

std::int64_t CheckedAdd(std::int64_t ticks, std::int64_t delta) {
    std::int64_t sum = 0;
    // The overflow test comes first, because a wrapped sum could land inside the valid range.
    if (__builtin_add_overflow(ticks, delta, &sum) || sum < DateTime::MinTicks || sum > DateTime::MaxTicks) {
        ThrowUnrepresentable();
    }
    return sum;
}

// Converts a fractional amount of some unit to whole ticks, halves going away from zero.
// Infinities fail the range test below; NaN is caught separately.
std::int64_t RoundedTicks(double value, std::int64_t ticksPerUnit) {
    if (std::isnan(value)) {
        throw ArgumentOutOfRangeException("value", "Value must not be NaN.");
    }
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // MaxTicks is not exact as a double and rounds up by one, so this test only guarantees that
    // the cast fits in 64 bits. The exact limit is enforced by CheckedAdd once the ticks are
    // added.
    if (!(ticks <= static_cast<double>(DateTime::MaxTicks)) || ticks < -static_cast<double>(DateTime::MaxTicks)) {
        ThrowUnrepresentable();
    }
    return static_cast<std::int64_t>(ticks);
}

std::int64_t DateTicks(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        throw ArgumentOutOfRangeException("year",
                                          "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    // Year and month must be validated before this point, since DaysInMonth indexes by month and
    // throws exceptions of its own.
    if (day < 1 || day > DateTime::DaysInMonth(year, month)) {
        throw ArgumentOutOfRangeException("day",
                                          "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TimeSpan::TicksPerDay;
}

std::int64_t TimeTicks(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException("hour",
                                          "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeException("millisecond", "Valid values are between 0 and 999, inclusive.");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

// The width is a minimum: short values get leading zeros, longer ones are written whole, so 2020
// at width 3 stays "2020". Callers pass non-negative values.
void AppendPadded(std::string& out, std::int64_t value, int width) {
    const std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()); i < width; ++i) {
        out += '0';
    }
    out += digits;
}

[[noreturn]] void ThrowBadFormat() {
    throw ArgumentException("Input string was not in a correct format.", "format");
}

// Every pattern returned is longer than one character, which ends the recursion in ToString after
// one step. The views refer to string literals and so stay valid. 'U' shares the pattern of 'F',
// and the "GMT" and "Z" in 'r' and 'u' are quoted literals written whatever the kind.
std::string_view StandardPattern(char letter) {
    switch (letter) {
    case 'd':
        return "MM/dd/yyyy";
    case 'D':
        return "dddd, dd MMMM yyyy";
    case 'f':
        return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
    case 'U':
        return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
        return "MM/dd/yyyy HH:mm";
    case 'G':
        return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M':
        return "MMMM dd";
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
        return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y':
        return "yyyy MMMM";
    default:
        ThrowBadFormat();
    }
}

// Reads exactly `count` digits.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    if (pos + static_cast<std::size_t>(count) > text.size()) {
        return false;
    }
    value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    return true;
}

// Returns false at or past the end, so the parser can test and step with pos++ without checking
// the length first.
bool At(std::string_view text, std::size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < MinTicks || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException("ticks",
                                          "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

// No range check is needed on the sum: DateTicks accepts only years 1 to 9999, and a time of day
// cannot push the last day past MaxTicks.
DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, 0)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, millisecond)), _kind(kind) {}

DateTime DateTime::UtcNow() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

// Adds the zone's current offset to the UTC ticks instead of rebuilding the value from the tm
// fields, which keeps the fraction below one second.
DateTime DateTime::Now() {
    const DateTime utc = UtcNow();
    // Read the zone again on every call: the device may have moved to another one meanwhile.
    tzset();
    // tm_gmtoff holds the seconds east of UTC for this very instant, daylight saving included; a
    // zone two hours ahead gives 7200.
    const auto seconds = static_cast<std::time_t>(utc.ToUnixTimeSeconds());
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return SpecifyKind(utc, DateTimeKind::Unspecified);
    }
    return DateTime(utc.Ticks() + static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond,
                    DateTimeKind::Unspecified);
}

// Relabels a copy of the value; the ticks are not converted between zones.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) noexcept {
    value._kind = kind;
    return value;
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("year", "Year must be between 1 and 9999.");
    }
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeException("month", "Month must be between one and twelve.");
    }
    static constexpr std::array<int, 12> Lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year is examined only for February, through IsLeapYear, so the callers here check the
    // year range themselves.
    return month == 2 && IsLeapYear(year) ? 29 : Lengths[static_cast<std::size_t>(month - 1)];
}

// Inverse of DaysFromCivil. For 2000-02-29 the era is 4 and dayOfEra 146096, giving yearOfEra 399,
// dayOfYear 365 and mp 11, hence day 29, month 2 and year 399 + 1600 + 1 = 2000.
DateTime::Civil DateTime::ToCivil() const noexcept {
    // H. Hinnant's civil_from_days, shifted to our epoch.
    const std::int64_t z = _ticks / TimeSpan::TicksPerDay - DaysTo1970 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 cannot run into the next
    // year. The last term covers the final day of the era, which exists only because every 400th
    // year is a leap year.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

int DateTime::Year() const noexcept {
    return ToCivil().year;
}
int DateTime::Month() const noexcept {
    return ToCivil().month;
}
int DateTime::Day() const noexcept {
    return ToCivil().day;
}

// The result doubles as the index into DayNames, so enum and table must both start at Sunday. Day
// 719162, which is 1970-01-01, gives 719163 % 7 = 4, Thursday.
DayOfWeek DateTime::DayOfWeek() const noexcept {
    // 0001-01-01 was a Monday.
    return static_cast<Platform::Core::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const noexcept {
    const Civil civil = ToCivil();
    return static_cast<int>(_ticks / TimeSpan::TicksPerDay - DaysFromCivil(civil.year, 1, 1)) + 1;
}

DateTime DateTime::Date() const noexcept {
    return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind, Unchecked{});
}

// The shared range check for Add, the double-based methods and both TimeSpan operators; the kind
// carries over to the result.
DateTime DateTime::AddTicks(std::int64_t ticks) const {
    return DateTime(CheckedAdd(_ticks, ticks), _kind, Unchecked{});
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMinutes(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerHour));
}
// A day here is a fixed 24 hours: 0.5 adds 432,000,000,000 ticks.
DateTime DateTime::AddDays(double value) const {
    return AddTicks(RoundedTicks(value, TimeSpan::TicksPerDay));
}

// Works on a running month number counted from year 0. For 2020-01-31 plus 1 that is 2020 * 12 + 0
// + 1 = 24241, which splits into year 2020 and month 2, and the day is clamped to 29.
DateTime DateTime::AddMonths(int months) const {
    const Civil civil = ToCivil();
    const std::int64_t total = static_cast<std::int64_t>(civil.year) * 12 + (civil.month - 1) + months;
    // Rounds down for negative totals too, so month stays within 1 to 12 before the year is
    // judged.
    const std::int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = static_cast<int>(total - year * 12) + 1;
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("months",
                                          "The added or subtracted value results in an un-representable DateTime.");
    }
    const int day = std::min(civil.day, DaysInMonth(static_cast<int>(year), month));
    return DateTime(DateTicks(static_cast<int>(year), month, day) + _ticks % TimeSpan::TicksPerDay, _kind, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
    // Keeps years * 12 well inside int; the precise limit is checked in AddMonths. Feb 29 lands on
    // Feb 28 when the target year is not a leap year.
    if (years < -10000 || years > 10000) {
        throw ArgumentOutOfRangeException("years",
                                          "The added or subtracted value results in an un-representable DateTime.");
    }
    return AddMonths(years * 12);
}

DateTime operator-(DateTime a, TimeSpan b) {
    // The lowest 64-bit value has no positive counterpart, so negating it would overflow.
    if (b.Ticks() == INT64_MIN) {
        ThrowUnrepresentable();
    }
    return a.AddTicks(-b.Ticks());
}

// Both operands are divided before subtracting, which rounds towards the past: one tick before the
// epoch gives -1, whereas dividing the difference would give 0.
std::int64_t DateTime::ToUnixTimeMilliseconds() const noexcept {
    return _ticks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

std::int64_t DateTime::ToUnixTimeSeconds() const noexcept {
    return _ticks / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t Min = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t Max = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    // The bounds also keep the multiplication below from overflowing and justify the Unchecked
    // constructor.
    if (milliseconds < Min || milliseconds > Max) {
        throw ArgumentOutOfRangeException("milliseconds",
                                          "Valid values are between -62135596800000 and 253402300799999, inclusive.");
    }
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc, Unchecked{});
}

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    constexpr std::int64_t Min = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr std::int64_t Max = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (seconds < Min || seconds > Max) {
        throw ArgumentOutOfRangeException("seconds",
                                          "Valid values are between -62135596800 and 253402300799, inclusive.");
    }
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc, Unchecked{});
}

std::string DateTime::ToIsoString() const {
    const Civil civil = ToCivil();
    std::string text;
    // 28 is the longest form: 19 characters up to the seconds, a dot, seven digits and "Z".
    text.reserve(28);
    AppendPadded(text, civil.year, 4);
    text += '-';
    AppendPadded(text, civil.month, 2);
    text += '-';
    AppendPadded(text, civil.day, 2);
    text += 'T';
    AppendPadded(text, Hour(), 2);
    text += ':';
    AppendPadded(text, Minute(), 2);
    text += ':';
    AppendPadded(text, Second(), 2);
    std::int64_t fraction = _ticks % TimeSpan::TicksPerSecond;
    if (fraction != 0) {
        int digits = 7;
        // Ends because fraction is nonzero. 5,000,000 ticks become ".5"; 1,200 ticks become 12
        // with five digits left, written as ".00012".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += '.';
        AppendPadded(text, fraction, digits);
    }
    if (_kind == DateTimeKind::Utc) {
        text += 'Z';
    }
    return text;
}

// Walks the format one run of equal letters at a time, where the run length selects the width or
// the name form. Quotes, backslash and percent replace run with the number of characters they
// consume, so i always moves on.
std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) {
        return ToIsoString();
    }
    if (format.size() == 1) {
        return ToString(StandardPattern(format[0]));
    }

    const Civil civil = ToCivil();
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char letter = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == letter) {
            ++run;
        }
        const int count = static_cast<int>(run);
        switch (letter) {
        case 'y':
            // One or two letters show the year within its century: 2005 gives "5" for y and "05"
            // for yy.
            if (count <= 2) {
                AppendPadded(out, civil.year % 100, count);
            } else {
                AppendPadded(out, civil.year, count);
            }
            break;
        case 'M':
            if (count <= 2) {
                AppendPadded(out, civil.month, count);
            } else {
                const std::string_view name = MonthNames[static_cast<std::size_t>(civil.month - 1)];
                out += count == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'd':
            if (count <= 2) {
                AppendPadded(out, civil.day, count);
            } else {
                const std::string_view name = DayNames[static_cast<std::size_t>(DayOfWeek())];
                out += count == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'H':
            AppendPadded(out, Hour(), std::min(count, 2));
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            AppendPadded(out, Hour() % 12 == 0 ? 12 : Hour() % 12, std::min(count, 2));
            break;
        case 'm':
            AppendPadded(out, Minute(), std::min(count, 2));
            break;
        case 's':
            AppendPadded(out, Second(), std::min(count, 2));
            break;
        case 't':
            out += count == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
            break;
        case 'f':
        case 'F': {
            if (count > 7) {
                ThrowBadFormat();
            }
            std::int64_t fraction = _ticks % TimeSpan::TicksPerSecond;
            // Cuts the seven tick digits down to the requested count without rounding: 1234567
            // under fff gives 123.
            for (int d = count; d < 7; ++d) {
                fraction /= 10;
            }
            int digits = count;
            if (letter == 'F') {
                // Trims trailing zeros for F: 1200000 under FFF becomes 120, then 12 with two
                // digits.
                while (digits > 0 && fraction % 10 == 0) {
                    fraction /= 10;
                    --digits;
                }
                if (digits == 0) {
                    // Nothing to show: drop the separator that introduced the fraction as well.
                    if (!out.empty() && out.back() == '.') {
                        out.pop_back();
                    }
                    // Leaves the switch only; run still covers the F letters, so they are
                    // consumed.
                    break;
                }
            }
            AppendPadded(out, fraction, digits);
            break;
        }
        case 'K':
            if (_kind == DateTimeKind::Utc) {
                out += 'Z';
            }
            break;
        case 'z':
            // Values carry no zone: the offset is always that of UTC.
            out += count == 1 ? "+0" : count == 2 ? "+00" : "+00:00";
            break;
        case 'g':
            out += "A.D.";
            break;
        case '\'':
        case '"': {
            std::size_t j = i + 1;
            // Copies up to the matching quote, so the other quote character can appear inside. A
            // backslash makes the next character literal, even a closing quote.
            while (j < format.size() && format[j] != letter) {
                if (format[j] == '\\' && j + 1 < format.size()) {
                    ++j;
                }
                out += format[j];
                ++j;
            }
            if (j >= format.size()) {
                ThrowBadFormat();
            }
            // Spans the text and both quotes, 3 for 'T', and replaces the counted run, which may
            // have included adjacent quotes.
            run = j - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size()) {
                ThrowBadFormat();
            }
            out += format[i + 1];
            run = 2;
            break;
        case '%':
            // "%d" is the custom one-letter format d rather than the standard format.
            if (i + 1 >= format.size() || format[i + 1] == '%') {
                ThrowBadFormat();
            }
            run = 1;
            break;
        default:
            out.append(run, letter);
            break;
        }
        i += run;
    }
    return out;
}

// Reads from left to right with pos as the only cursor. Each rejection returns before result is
// assigned, so the caller's value survives a failure.
bool DateTime::TryParseIso(std::string_view text, DateTime& result) {
    std::size_t pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadDigits(text, pos, 4, year) || !At(text, pos++, '-') || !ReadDigits(text, pos, 2, month) ||
        !At(text, pos++, '-') || !ReadDigits(text, pos, 2, day)) {
        return false;
    }
    // The order matters: DaysInMonth throws on a bad month or on February of year 0, and this
    // method must report those as false. Four digits already cap the year at 9999.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    std::int64_t ticks =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TimeSpan::TicksPerDay;
    if (pos == text.size()) {
        result = DateTime(ticks, DateTimeKind::Unspecified, Unchecked{});
        return true;
    }

    if (!At(text, pos, 'T') && !At(text, pos, 't') && !At(text, pos, ' ')) {
        return false;
    }
    ++pos;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ReadDigits(text, pos, 2, hour) || !At(text, pos++, ':') || !ReadDigits(text, pos, 2, minute)) {
        return false;
    }
    std::int64_t fraction = 0;
    if (At(text, pos, ':')) {
        ++pos;
        if (!ReadDigits(text, pos, 2, second)) {
            return false;
        }
        if (At(text, pos, '.') || At(text, pos, ',')) {
            ++pos;
            int digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Later digits are still consumed and counted, but no longer change the value.
                if (digits < 7) {
                    fraction = fraction * 10 + (text[pos] - '0');
                }
                ++digits;
                ++pos;
            }
            if (digits == 0) {
                return false;
            }
            // Scales a short fraction to ticks: ".5" becomes 5,000,000.
            for (; digits < 7; ++digits) {
                fraction *= 10;
            }
        }
    }
    // Hour 24 and second 60 are rejected.
    if (hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    ticks += hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             fraction;

    DateTimeKind kind = DateTimeKind::Unspecified;
    if (At(text, pos, 'Z') || At(text, pos, 'z')) {
        kind = DateTimeKind::Utc;
        ++pos;
    } else if (At(text, pos, '+') || At(text, pos, '-')) {
        const bool negative = text[pos] == '-';
        ++pos;
        int offsetHours = 0;
        int offsetMinutes = 0;
        if (!ReadDigits(text, pos, 2, offsetHours)) {
            return false;
        }
        if (At(text, pos, ':')) {
            ++pos;
        }
        // The minutes are required, so "+01" alone is rejected.
        if (!ReadDigits(text, pos, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59) {
            return false;
        }
        const std::int64_t offset = offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute;
        // UTC is the written time minus its offset: 2020-01-01T00:30+01:00 becomes
        // 2019-12-31T23:30Z. This can cross either end of the calendar, hence the check that
        // follows.
        ticks -= negative ? -offset : offset;
        if (ticks < MinTicks || ticks > MaxTicks) {
            return false;
        }
        kind = DateTimeKind::Utc;
    }
    // Leftover text, trailing spaces included, rejects the whole input.
    if (pos != text.size()) {
        return false;
    }
    result = DateTime(ticks, kind, Unchecked{});
    return true;
}

DateTime DateTime::ParseIso(std::string_view text) {
    DateTime result;
    if (!TryParseIso(text, result)) {
        throw ArgumentException("String '" + std::string(text) + "' was not recognized as a valid DateTime.", "text");
    }
    return result;
}

} // namespace Platform::Core
