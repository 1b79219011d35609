/*
 * Pins down the arithmetic, calendar and text forms of TimeSpan and DateTime, mostly with tables
 * of inputs and expected results. Both types count ticks of 100 nanoseconds: a TimeSpan is a
 * signed length, and a DateTime counts from the start of year 1 and carries a kind beside the
 * ticks. Equality of DateTime looks at the ticks alone, so tests that care about the kind check it
 * separately. Text is tested in both directions, by formatting a value and by parsing it back. The
 * edges of each range matter most here, since a sum or conversion that leaves them must throw and
 * not wrap.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TimeSpan.h"
#include "tests/support/ScopedEnv.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using Platform::Core::ArgumentException;
using Platform::Core::ArgumentOutOfRangeException;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::DayOfWeek;
using Platform::Core::TimeSpan;

constexpr DateTimeKind Utc = DateTimeKind::Utc;
constexpr DateTimeKind Unspecified = DateTimeKind::Unspecified;

// ---- TimeSpan

TEST(TimeSpan, ToStringUsesTheConstantForm) {
    struct Case {
        TimeSpan value;
        const char* expected;
    };
    // Days appear only when there are any, and a fraction is written with all seven digits or left
    // out. So 25 hours become 1.01:00:00 and a single tick ends in .0000001. The sign stands once,
    // in front of the whole text.
    const Case cases[] = {
        {TimeSpan::Zero, "00:00:00"},
        {TimeSpan::FromSeconds(10), "00:00:10"},
        {TimeSpan(1, 2, 3, 4, 500), "1.02:03:04.5000000"},
        {TimeSpan::FromTicks(1), "00:00:00.0000001"},
        {TimeSpan::FromSeconds(-1.5), "-00:00:01.5000000"},
        {TimeSpan(-3, 0, 0, 0), "-3.00:00:00"},
        {TimeSpan(25, 0, 0), "1.01:00:00"},
        {TimeSpan::MaxValue, "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue, "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.expected);
        TimeSpan parsed;
        // MinValue is the hard case on the way back: its magnitude is one tick larger than
        // MaxValue, so it cannot be parsed as a positive 64-bit count and negated afterwards.
        ASSERT_TRUE(TimeSpan::TryParse(c.expected, parsed)) << c.expected;
        EXPECT_EQ(parsed, c.value) << c.expected;
    }
}

TEST(TimeSpan, FactoriesRoundToTheNearestTick) {
    struct Case {
        const char* name;
        TimeSpan value;
        std::int64_t ticks;
    };
    // One millisecond is 10,000 ticks, so 0.00005 ms is exactly half a tick. Halves move away from
    // zero on both sides, to 1 and -1, while 0.4 tick falls to 0. Rounding also hides that 0.1 has
    // no exact binary form, which truncation could turn into one tick too few.
    const Case cases[] = {
        {"1.5 ms", TimeSpan::FromMilliseconds(1.5), 15'000},
        {"0.1 s is not 0.0999999", TimeSpan::FromSeconds(0.1), 1'000'000},
        {"0.3 s", TimeSpan::FromSeconds(0.3), 3'000'000},
        {"0.4 tick", TimeSpan::FromMilliseconds(0.00004), 0},
        {"0.5 tick rounds away from zero", TimeSpan::FromMilliseconds(0.00005), 1},
        {"-0.5 tick", TimeSpan::FromMilliseconds(-0.00005), -1},
        {"1.5 min", TimeSpan::FromMinutes(1.5), 900'000'000},
        {"2 h", TimeSpan::FromHours(2), 72'000'000'000},
        {"1.5 days", TimeSpan::FromDays(1.5), 1'296'000'000'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.Ticks(), c.ticks) << c.name;
    }
    // A value that is not a number is a bad argument, while one that is too large for the tick
    // count is an overflow. Callers can tell the two apart by exception type.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(-1e20), std::overflow_error);
}

TEST(TimeSpan, ComponentsAndTotalsCarryTheSign) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    // Total values express the whole span in one unit, so the day counts as 24 hours and gives 26
    // together with the 2 hours.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26.0 + 3.0 / 60 + 4.0 / 3600 + 0.005 / 3600);
    // One day, two hours, three minutes and four seconds are 86,400 + 7,200 + 180 + 4 = 93,784
    // seconds, and the 5 ms come on top.
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 93'784'005.0);

    const TimeSpan negative = -span;
    // Every component takes the sign of the span, so the parts of a negative span still add up to
    // its total.
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Milliseconds(), -5);
    EXPECT_DOUBLE_EQ(negative.TotalSeconds(), -93'784.005);
    EXPECT_EQ(negative.Duration(), span);
}

TEST(TimeSpan, ArithmeticAndOverflow) {
    const TimeSpan a = TimeSpan::FromSeconds(90);
    const TimeSpan b = TimeSpan::FromSeconds(30);
    EXPECT_EQ(a + b, TimeSpan::FromMinutes(2));
    EXPECT_EQ(a - b, TimeSpan::FromMinutes(1));
    EXPECT_EQ(b - a, -TimeSpan::FromMinutes(1));
    EXPECT_EQ(a * 1.5, TimeSpan::FromSeconds(135));
    EXPECT_EQ(a / 4.0, TimeSpan::FromSeconds(22.5));
    // Dividing by another span gives a plain number, 90 s / 30 s = 3, whereas dividing by a number
    // gives a span again.
    EXPECT_DOUBLE_EQ(a / b, 3.0);
    EXPECT_LT(b, a);
    EXPECT_GT(TimeSpan::Zero, -b);

    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan::FromTicks(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan::FromTicks(1), std::overflow_error);
    // The negative range reaches one tick further than the positive one, so the lowest value has
    // no counterpart to negate to.
    EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
    EXPECT_THROW(TimeSpan::MaxValue * 2.0, std::overflow_error);
    EXPECT_THROW(a * std::nan(""), ArgumentException);
}

TEST(TimeSpan, ParseAcceptsShortFormsAndRejectsGarbage) {
    struct Case {
        const char* text;
        std::int64_t ticks;
    };
    // A lone number counts days, not seconds. Two fields are hours and minutes, so 01:30 is 90
    // minutes, and a dot before the hours separates the days.
    const Case accepted[] = {
        {"5", 5 * TimeSpan::TicksPerDay},
        {"-2", -2 * TimeSpan::TicksPerDay},
        {"01:30", 90 * TimeSpan::TicksPerMinute},
        {"1:02:03", TimeSpan(1, 2, 3).Ticks()},
        {"00:00:00.5", 5'000'000},
        {"2.00:00:01.0000001", 2 * TimeSpan::TicksPerDay + TimeSpan::TicksPerSecond + 1},
    };
    for (const Case& c : accepted) {
        TimeSpan parsed;
        ASSERT_TRUE(TimeSpan::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.Ticks(), c.ticks) << c.text;
    }
    // Fields do not carry over: 24 hours or 60 minutes are refused, not turned into the next
    // larger unit. Eight fraction digits are finer than a tick, 99999999 days exceed the range
    // that ends near 10675199, and neither a plus sign nor a trailing blank is skipped.
    for (const char* text : {"", "-", "abc", "24:00:00", "00:60:00", "00:00:60", "1.", "00:00:00.", "00:00:00.12345678",
                             "00:00:00 ", "1.2.3", "99999999.00:00:00", "+1"}) {
        TimeSpan parsed;
        EXPECT_FALSE(TimeSpan::TryParse(text, parsed)) << text;
    }
    EXPECT_THROW(TimeSpan::Parse("x"), ArgumentException);
}

// ---- DateTime: calendar

TEST(DateTime, ConstructsFromComponentsAndReadsThemBack) {
    const DateTime value(2020, 1, 2, 3, 4, 5, 123, Utc);
    // The expected number is written out, so a mistake shared by the constructor and the getters
    // cannot cancel itself out.
    EXPECT_EQ(value.Ticks(), 637'135'310'451'230'000);
    EXPECT_EQ(value.Kind(), Utc);
    EXPECT_EQ(value.Year(), 2020);
    EXPECT_EQ(value.Month(), 1);
    EXPECT_EQ(value.Day(), 2);
    EXPECT_EQ(value.Hour(), 3);
    EXPECT_EQ(value.Minute(), 4);
    EXPECT_EQ(value.Second(), 5);
    EXPECT_EQ(value.Millisecond(), 123);
    EXPECT_EQ(value.DayOfYear(), 2);
    // The date literal has no kind, which equality ignores; the next line makes sure that cutting
    // off the time keeps Utc.
    EXPECT_EQ(value.Date(), DateTime(2020, 1, 2));
    EXPECT_EQ(value.Date().Kind(), Utc);
    EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 3, 4, 5, 123));

    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // The last representable moment is one tick before year 10000 would begin, so a full day would
    // already be too much.
    EXPECT_EQ(DateTime(9999, 12, 31).AddTicks(TimeSpan::TicksPerDay - 1), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MaxValue.Year(), 9999);
    EXPECT_EQ(DateTime::MaxValue.DayOfYear(), 365);
    EXPECT_EQ(DateTime::MinValue.Year(), 1);
    EXPECT_EQ(DateTime::MinValue.Month(), 1);
    EXPECT_EQ(DateTime::MinValue.Day(), 1);
}

TEST(DateTime, CalendarRulesMatchTheGregorianCalendar) {
    struct Case {
        int year, month, day;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // Day 60 appears for both March 1, 1900 and February 29, 2024. The year 1900 is not a leap
    // year, giving 31 + 28 + 1, while 2024 gives 31 + 29. The years 1600 and 2000 divide by 400
    // and therefore do have 366 days.
    const Case cases[] = {
        {1, 1, 1, DayOfWeek::Monday, 1},        {1600, 12, 31, DayOfWeek::Sunday, 366},
        {1900, 3, 1, DayOfWeek::Thursday, 60},  {2000, 1, 1, DayOfWeek::Saturday, 1},
        {2000, 12, 31, DayOfWeek::Sunday, 366}, {2024, 2, 29, DayOfWeek::Thursday, 60},
        {9999, 12, 31, DayOfWeek::Friday, 365},
    };
    for (const Case& c : cases) {
        const DateTime value(c.year, c.month, c.day);
        EXPECT_EQ(value.DayOfWeek(), c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(value.DayOfYear(), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(value.Year(), c.year);
        EXPECT_EQ(value.Month(), c.month);
        EXPECT_EQ(value.Day(), c.day);
    }

    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTripsThroughItsComponents) {
    // A full 400-year cycle catches off-by-one errors around leap days and century years.
    DateTime day(1999, 12, 31);
    // The weekday of the starting day is the base for the first comparison in the loop.
    int previousDayOfWeek = static_cast<int>(day.DayOfWeek());
    // Four centuries have 400 * 365 + 97 leap days = 146,097 days. The first step lands on January
    // 1, 2000, and the last on December 31, 2399.
    for (int i = 0; i < 146'097; ++i) {
        day = day.AddDays(1);
        const DateTime rebuilt(day.Year(), day.Month(), day.Day());
        // ASSERT stops at the first bad day, where EXPECT could report thousands of follow-up
        // failures.
        ASSERT_EQ(rebuilt, day) << day.ToIsoString();
        const int dayOfWeek = static_cast<int>(day.DayOfWeek());
        // The weekday must advance by one each day and wrap from 6 to 0, across month ends, leap
        // days and century years alike.
        ASSERT_EQ(dayOfWeek, (previousDayOfWeek + 1) % 7) << day.ToIsoString();
        previousDayOfWeek = dayOfWeek;
    }
    EXPECT_EQ(day, DateTime(2399, 12, 31));
}

TEST(DateTime, RejectsComponentsOutOfRange) {
    // Each construction is wrapped in a function so that it runs inside EXPECT_THROW and not while
    // the table is built. The entries sit just outside a limit, such as hour 24, second 60,
    // millisecond 1000 or one tick past MaxTicks. February 29, 2019 shows that the day limit
    // depends on the year.
    const std::function<void()> cases[] = {
        [] { DateTime(0, 1, 1); },
        [] { DateTime(10000, 1, 1); },
        [] { DateTime(2020, 0, 1); },
        [] { DateTime(2020, 13, 1); },
        [] { DateTime(2020, 2, 30); },
        [] { DateTime(2019, 2, 29); },
        [] { DateTime(2020, 1, 0); },
        [] { DateTime(2020, 1, 1, 24, 0, 0); },
        [] { DateTime(2020, 1, 1, 0, 60, 0); },
        [] { DateTime(2020, 1, 1, 0, 0, 60); },
        [] { DateTime(2020, 1, 1, 0, 0, 0, 1000); },
        [] { DateTime(2020, 1, 1, -1, 0, 0); },
        [] { DateTime(DateTime::MaxTicks + 1); },
        [] { DateTime(-1); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_THROW(cases[i](), ArgumentOutOfRangeException) << "case " << i;
    }
}

// ---- DateTime: arithmetic

TEST(DateTime, AddsAndSubtracts) {
    // One hour before the leap day of 2020, so small steps forward cross into it.
    const DateTime start(2020, 2, 28, 23, 0, 0, Utc);
    struct Case {
        const char* name;
        DateTime value;
        DateTime expected;
    };
    // Expected values are written without a kind because equality compares ticks only. Adding
    // months keeps the day where it can and otherwise takes the last day of the target month, so
    // January 31 plus one month is February 29, 2020. Months carry into years both ways: November
    // 2020 plus 14 is January 2022, and January 2020 minus 13 is December 2018.
    const Case cases[] = {
        {"ticks", start.AddTicks(1), DateTime(start.Ticks() + 1)},
        {"ms", start.AddMilliseconds(1.5), DateTime(start.Ticks() + 15'000)},
        {"seconds", start.AddSeconds(-0.25), DateTime(2020, 2, 28, 22, 59, 59, 750)},
        {"minutes", start.AddMinutes(90), DateTime(2020, 2, 29, 0, 30, 0)},
        {"hours into the leap day", start.AddHours(1), DateTime(2020, 2, 29)},
        {"days past the leap day", start.AddDays(2), DateTime(2020, 3, 1, 23, 0, 0)},
        {"fractional days", start.AddDays(0.5), DateTime(2020, 2, 29, 11, 0, 0)},
        {"timespan", start + TimeSpan(1, 0, 0, 0), DateTime(2020, 2, 29, 23, 0, 0)},
        {"minus timespan", start - TimeSpan(28, 0, 0, 0), DateTime(2020, 1, 31, 23, 0, 0)},
        {"month clamps the day", DateTime(2020, 1, 31).AddMonths(1), DateTime(2020, 2, 29)},
        {"month back clamps", DateTime(2021, 3, 31).AddMonths(-1), DateTime(2021, 2, 28)},
        {"months across years", DateTime(2020, 11, 15).AddMonths(14), DateTime(2022, 1, 15)},
        {"months back across years", DateTime(2020, 1, 15).AddMonths(-13), DateTime(2018, 12, 15)},
        {"year from a leap day", DateTime(2020, 2, 29, 12, 0, 0).AddYears(1), DateTime(2021, 2, 28, 12, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name << ": " << c.value.ToIsoString();
    }
    // The kind has to survive arithmetic, which the table above cannot show.
    EXPECT_EQ(start.AddDays(1).Kind(), Utc);
    // February 2020 has 29 days, and the difference changes sign when the operands are swapped.
    EXPECT_EQ(DateTime(2020, 3, 1) - DateTime(2020, 2, 1), TimeSpan(29, 0, 0, 0));
    EXPECT_EQ(DateTime(2020, 2, 1) - DateTime(2020, 3, 1), -TimeSpan(29, 0, 0, 0));
}

TEST(DateTime, ArithmeticOutsideTheRangeThrows) {
    // Leaving the calendar is reported as an argument out of range, also where the step itself is
    // absurd, such as 1e300 days or a number that is not one. Half a millisecond before MinValue
    // must fail as well, since it is 5,000 ticks and not rounded to nothing. Subtracting
    // TimeSpan::MinValue is covered because that value cannot simply be negated and added.
    const std::function<void()> cases[] = {
        [] { (void)DateTime::MaxValue.AddTicks(1); },
        [] { (void)DateTime::MinValue.AddTicks(-1); },
        [] { (void)DateTime::MinValue.AddMilliseconds(-0.5); },
        [] { (void)DateTime::MaxValue.AddDays(1e300); },
        [] { (void)DateTime::MaxValue.AddSeconds(std::nan("")); },
        [] { (void)(DateTime::MinValue - TimeSpan::FromTicks(1)); },
        [] { (void)(DateTime::MaxValue + TimeSpan::MaxValue); },
        [] { (void)(DateTime::MaxValue - TimeSpan::MinValue); },
        [] { (void)DateTime(9999, 12, 1).AddMonths(1); },
        [] { (void)DateTime(1, 1, 31).AddMonths(-1); },
        [] { (void)DateTime(2020, 1, 1).AddYears(8000); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_THROW(cases[i](), ArgumentOutOfRangeException) << "case " << i;
    }
}

// Kind is a label and takes no part in ordering, so a Utc value and an Unspecified one with equal
// ticks are equal, and one tick decides between them otherwise.
TEST(DateTime, ComparesByTicksIgnoringKind) {
    const DateTime utc(2020, 1, 1, 0, 0, 0, Utc);
    const DateTime plain(2020, 1, 1, 0, 0, 0, Unspecified);
    EXPECT_EQ(utc, plain);
    EXPECT_LT(plain, utc.AddTicks(1));
    EXPECT_GT(utc, plain.AddTicks(-1));
    EXPECT_EQ(DateTime::SpecifyKind(plain, Utc).Kind(), Utc);
    // A default-constructed value is the start of the calendar, not the Unix epoch and not the
    // current time.
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_EQ(DateTime(), DateTime::MinValue);
}

TEST(DateTime, UnixTimeCountsFrom1970RoundingTowardsThePast) {
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(0), DateTime::UnixEpoch);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(0).Kind(), Utc);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'577'923'200), DateTime(2020, 1, 2));
    EXPECT_EQ(DateTime(2020, 1, 2, 0, 0, 0, 250).ToUnixTimeMilliseconds(), 1'577'923'200'250);
    // The 250 ms are dropped when counting whole seconds.
    EXPECT_EQ(DateTime(2020, 1, 2, 0, 0, 0, 250).ToUnixTimeSeconds(), 1'577'923'200);
    // Half a millisecond before the epoch is in millisecond -1, not 0.
    EXPECT_EQ(DateTime::UnixEpoch.AddTicks(-5000).ToUnixTimeMilliseconds(), -1);
    // A single tick before 1970 already belongs to second -1. Plain integer division would cut
    // towards zero and give 0.
    EXPECT_EQ(DateTime::UnixEpoch.AddTicks(-1).ToUnixTimeSeconds(), -1);
    // The lowest date lies a whole number of milliseconds before the epoch, so it converts both
    // ways without loss, and one millisecond less is refused below.
    EXPECT_EQ(DateTime::MinValue.ToUnixTimeMilliseconds(), -62'135'596'800'000);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-62'135'596'800'000), DateTime::MinValue);
    // This is the last full second of year 9999. The next one, ending in 800, would start year
    // 10000 and has to throw, in seconds and in milliseconds.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(253'402'300'799), DateTime(9999, 12, 31, 23, 59, 59));
    EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(-62'135'596'800'001), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(253'402'300'800'000), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253'402'300'800), ArgumentOutOfRangeException);
}

TEST(DateTime, UtcNowReadsTheSystemClock) {
    // The clock is read before and after, so the value is bracketed without a tolerance that could
    // fail on a slow machine.
    const auto before = std::chrono::system_clock::now();
    const DateTime now = DateTime::UtcNow();
    const auto after = std::chrono::system_clock::now();
    EXPECT_EQ(now.Kind(), Utc);
    // Cutting to milliseconds matches what ToUnixTimeMilliseconds does for moments after 1970.
    // With both sides cut the same way, the order of the three readings is kept.
    const auto ms = [](auto point) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch()).count();
    };
    EXPECT_GE(now.ToUnixTimeMilliseconds(), ms(before));
    EXPECT_LE(now.ToUnixTimeMilliseconds(), ms(after));
}

TEST(DateTime, NowIsTheSystemClockInTheDevicesZone) {
    struct Case {
        const char* zone;
        TimeSpan offset;
    };
    // In this POSIX notation the sign counts hours west of Greenwich, so it is the reverse of the
    // usual offset: FGE-13 is 13 hours ahead of UTC and FGW+11 is 11 hours behind. The letters are
    // only a label.
    const Case cases[] = {
        {"UTC0", TimeSpan::Zero},
        {"FGE-13", TimeSpan::FromHours(13)},
        {"FGW+11", TimeSpan::FromHours(-11)},
        {"FGI-5:30", TimeSpan::FromMinutes(5 * 60 + 30)},
    };
    for (const auto& c : cases) {
        // The zone holds for one pass of the loop and must be set before Now() is called.
        Platform::Testing::ScopedTimeZone zone(c.zone);
        const DateTime before = DateTime::UtcNow();
        const DateTime now = DateTime::Now();
        const DateTime after = DateTime::UtcNow();
        EXPECT_EQ(now.Kind(), Unspecified) << c.zone;
        // Now() lies between the two UTC readings in real time. Its distance from the earlier one
        // is therefore at least the offset, and from the later one at most. Subtraction works on
        // ticks, so the different kinds do not disturb it.
        EXPECT_GE(now - before, c.offset) << c.zone;
        EXPECT_LE(now - after, c.offset) << c.zone;
    }
}

// ---- DateTime: text

TEST(DateTime, IsoTextTrimsTheFractionAndMarksUtc) {
    struct Case {
        DateTime value;
        const char* expected;
    };
    // Trailing zeros of the fraction are cut, so 100 ms become .1, while one tick needs all seven
    // digits. A Z is added only for Utc; other values get no marker.
    const Case cases[] = {
        {DateTime::MinValue, "0001-01-01T00:00:00"},
        {DateTime(2020, 1, 2, 3, 4, 5), "2020-01-02T03:04:05"},
        {DateTime(2020, 1, 2, 3, 4, 5, Utc), "2020-01-02T03:04:05Z"},
        {DateTime(2020, 1, 2, 3, 4, 5, 123), "2020-01-02T03:04:05.123"},
        {DateTime(2020, 1, 2, 3, 4, 5, 100, Utc), "2020-01-02T03:04:05.1Z"},
        {DateTime(2020, 1, 2, 3, 4, 5, Utc).AddTicks(1), "2020-01-02T03:04:05.0000001Z"},
        {DateTime::MaxValue, "9999-12-31T23:59:59.9999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToIsoString(), c.expected);
        EXPECT_EQ(c.value.ToString(), c.expected);
        const DateTime parsed = DateTime::ParseIso(c.expected);
        // Ticks and kind are compared one by one, because comparing the values directly would let
        // a lost Z pass.
        EXPECT_EQ(parsed.Ticks(), c.value.Ticks()) << c.expected;
        EXPECT_EQ(parsed.Kind(), c.value.Kind()) << c.expected;
    }
}

TEST(DateTime, ParsesIsoVariants) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Text with an offset is converted to UTC by subtracting it: 03:04:05-05:30 becomes 08:34:05,
    // and half past midnight at +01:00 falls on the last day of the previous year. Without an
    // offset or Z the time is taken as written and stays Unspecified. Fraction digits beyond the
    // seventh are cut and not rounded, so .123456789 gives 1,234,567 ticks and not 1,234,568.
    const Case cases[] = {
        {"2020-01-02", DateTime(2020, 1, 2), Unspecified},
        {"2020-01-02T03:04", DateTime(2020, 1, 2, 3, 4, 0), Unspecified},
        {"2020-01-02 03:04:05", DateTime(2020, 1, 2, 3, 4, 5), Unspecified},
        {"2020-01-02T03:04:05.5", DateTime(2020, 1, 2, 3, 4, 5, 500), Unspecified},
        {"2020-01-02T03:04:05.1234567Z", DateTime(2020, 1, 2, 3, 4, 5, Utc).AddTicks(1'234'567), Utc},
        {"2020-01-02T03:04:05.123456789Z", DateTime(2020, 1, 2, 3, 4, 5, Utc).AddTicks(1'234'567), Utc},
        {"2020-01-02T03:04:05+02:00", DateTime(2020, 1, 2, 1, 4, 5), Utc},
        {"2020-01-02T03:04:05-05:30", DateTime(2020, 1, 2, 8, 34, 5), Utc},
        {"2020-01-02T03:04:05+0100", DateTime(2020, 1, 2, 2, 4, 5), Utc},
        {"2020-01-01T00:30:00+01:00", DateTime(2019, 12, 31, 23, 30, 0), Utc},
        {"2024-02-29T23:59:59.9999999", DateTime(2024, 3, 1).AddTicks(-1), Unspecified},
    };
    for (const Case& c : cases) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParseIso(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text << " gave " << parsed.ToIsoString();
        EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
    }
}

TEST(DateTime, RejectsMalformedOrImpossibleIsoText) {
    // Digit counts are fixed, and nothing may stand before or after the text. Two entries are well
    // formed but leave the calendar once their offset is applied: the first moment of year 1 at
    // +00:01 and the last second of 9999 at -01:00. A Z or an offset belongs to a time, so a bare
    // date followed by Z is refused.
    for (const char* text : {"",
                             "garbage",
                             "2020",
                             "2020-1-02",
                             "2020-01-2",
                             "20200102",
                             "2020-13-01",
                             "2020-00-01",
                             "2020-02-30",
                             "2019-02-29",
                             "0000-01-01",
                             "2020-01-02T",
                             "2020-01-02T24:00:00",
                             "2020-01-02T03:60:00",
                             "2020-01-02T03:04:60",
                             "2020-01-02T03:04:05.",
                             "2020-01-02T03:04:05Zjunk",
                             "2020-01-02T03:04:05+2:00",
                             "2020-01-02T03:04:05+15:00",
                             "2020-01-02X03:04:05",
                             " 2020-01-02",
                             "2020-01-02 ",
                             "0001-01-01T00:00:00+00:01",
                             "9999-12-31T23:59:59-01:00",
                             "2020-01-02Z"}) {
        // The target starts with a date that none of the texts contain, so any write by a failed
        // parse shows up.
        DateTime parsed(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryParseIso(text, parsed)) << text;
        EXPECT_EQ(parsed, DateTime(2000, 1, 1)) << "a failed parse must leave the target alone: " << text;
    }
    EXPECT_THROW(DateTime::ParseIso("2020-02-30"), ArgumentException);
}

TEST(DateTime, CustomFormats) {
    // 120 ms plus 3,000 ticks make a fraction of .1203000, whose trailing zeros let the table tell
    // f from F.
    const DateTime value = DateTime(2020, 1, 2, 15, 4, 5, 120, Utc).AddTicks(3'000);
    const DateTime onTheSecond(2020, 1, 2, 3, 4, 5);
    struct Case {
        DateTime value;
        const char* format;
        const char* expected;
    };
    // Lowercase f writes a fixed number of digits and cuts the rest, so ff gives 12. Uppercase F
    // drops trailing zeros, and the dot before it too when nothing is left. A single letter
    // selects a standard form, so d prints a whole date, while %d prints just the day. Quotes and
    // backslashes pass text through unchanged, and K writes nothing for an Unspecified value.
    const Case cases[] = {
        {value, "yyyy-MM-dd\\THH:mm:ss.fff\\Z", "2020-01-02T15:04:05.120Z"},
        {value, "dd-HH:mm:ss", "02-15:04:05"},
        {value, "f ff fffffff", "1 12 1203000"},
        {value, "ss.FFFFFFF|ss.FFF", "05.1203|05.12"},
        {onTheSecond, "HH:mm:ss.FFF", "03:04:05"},
        {value, "y yy yyy yyyyy", "20 20 2020 02020"},
        {value, "M/d/yyyy h:m:s tt", "1/2/2020 3:4:5 PM"},
        {onTheSecond, "h t", "3 A"},
        {value, "MMM MMMM ddd dddd", "Jan January Thu Thursday"},
        {value, "'yyyy' \"MM\" \\d", "yyyy MM d"},
        {value, "'it''s'", "its"},
        {value, "%d", "2"},
        {value, "%K", "Z"},
        {onTheSecond, "yyyyK", "2020"},
        {value, "zzz", "+00:00"},
        {value, "o", "2020-01-02T15:04:05.1203000Z"},
        {onTheSecond, "s", "2020-01-02T03:04:05"},
        {value, "u", "2020-01-02 15:04:05Z"},
        {value, "d", "01/02/2020"},
        {value, "T", "15:04:05"},
        {value, "R", "Thu, 02 Jan 2020 15:04:05 GMT"},
        {value, "", "2020-01-02T15:04:05.1203Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.expected) << "format \"" << c.format << "\"";
    }
    // Refused are eight fraction digits where a tick allows seven, a quote that is never closed, a
    // backslash or percent sign with nothing after it, an unknown standard letter and a doubled
    // percent sign.
    for (const char* bad : {"ffffffff", "'open", "\\", "%", "q", "%%"}) {
        EXPECT_THROW((void)value.ToString(bad), ArgumentException) << "format \"" << bad << "\"";
    }
}

} // namespace
