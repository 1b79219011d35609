/*
 * Checks the texts made from time spans, the ISO time stamp in both directions, and the conversion
 * to and from Unix seconds. Most tests run a table of cases through one function and print the
 * input when a case fails. The tables pin down the edges: zero and negative spans, cut or rounded
 * fractions, times without a kind, and the first and last moments of the calendar. ISO input of a
 * wrong shape throws, while an impossible Unix timestamp is logged and gives the largest time.
 */
#include "framework/common/extensions/DateTimeTools.h"

#include "platform/core/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Platform::Core::ConsoleLevel;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::TimeSpan;
using Quillmoor::Fablegrove::Common::DateTimeTools;

TEST(DateTimeToolsTest, TimerTextShowsHoursOrTotalMinutesOrSeconds) {
    struct Case {
        TimeSpan span;
        bool alwaysShowMinutes;
        const char* expected;
    };
    // The form depends on the hours part of the span, not on its total hours. One day, 5 minutes
    // and 7 seconds has an hours part of 0, so it shows total minutes: 24 * 60 + 5 = 1445, giving
    // "1445:07". One day and 2 hours has an hours part of 2 and gives "02:00:00", without the day.
    // The flag only matters below one minute, where 45 seconds becomes "0:45" instead of "45".
    for (const auto& c : {Case{TimeSpan::Zero, false, "00"}, Case{TimeSpan(0, 0, 9), false, "09"},
                          Case{TimeSpan(0, 0, 59), false, "59"}, Case{TimeSpan(0, 1, 5), false, "1:05"},
                          Case{TimeSpan(0, 5, 7), false, "5:07"}, Case{TimeSpan(1, 0, 3), false, "01:00:03"},
                          Case{TimeSpan(2, 5, 9), false, "02:05:09"}, Case{TimeSpan(1, 2, 0, 0), false, "02:00:00"},
                          Case{TimeSpan(1, 0, 5, 7), false, "1445:07"}, Case{TimeSpan(0, 0, 45), true, "0:45"},
                          Case{TimeSpan(0, 0, 42), true, "0:42"}, Case{TimeSpan::Zero, true, "0:00"},
                          Case{TimeSpan(1, 0, 3), true, "01:00:03"}}) {
        EXPECT_EQ(DateTimeTools::GetTimerText(c.span, c.alwaysShowMinutes), c.expected) << c.span.ToString();
    }
}

TEST(DateTimeToolsTest, RemainingTimeTextPrefixesWholeDays) {
    const DateTime from(2024, 3, 5, 12, 0, 0, DateTimeKind::Utc);
    struct Case {
        TimeSpan left;
        const char* expected;
    };
    // The day prefix appears from one whole day on, in the singular for exactly 1. A target that
    // already lies in the past counts as zero instead of giving a negative text.
    for (const auto& c : {Case{TimeSpan(2, 3, 4, 5), "2 days 03:04:05"}, Case{TimeSpan(0, 10, 0), "00:10:00"},
                          Case{TimeSpan(1, 0, 0, 0), "1 day 00:00:00"}, Case{TimeSpan::Zero, "00:00:00"},
                          Case{TimeSpan(0, 0, -30), "00:00:00"}, Case{TimeSpan(-3, 0, 0, 0), "00:00:00"}}) {
        EXPECT_EQ(DateTimeTools::GetRemainingTimeText(from, from + c.left), c.expected) << c.left.ToString();
    }
}

TEST(DateTimeToolsTest, HumanReadableTextNamesOnlyNonZeroParts) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    // Parts that are zero are left out even in the middle: 1 day, 2 hours, 0 minutes and 5 seconds
    // skips the minutes. Below one whole second nothing is left to name, so 999 ms gives an empty
    // text, as do zero and negative spans.
    for (const auto& c :
         {Case{TimeSpan(1, 2, 0, 5), "1 day 2 hours 5 seconds"}, Case{TimeSpan(0, 1, 1, 1), "1 hour 1 minute 1 second"},
          Case{TimeSpan(3, 0, 0, 0), "3 days"}, Case{TimeSpan(0, 0, 59), "59 seconds"},
          Case{TimeSpan(0, 2, 0), "2 minutes"}, Case{TimeSpan(0, 0, 0, 0, 999), ""}, Case{TimeSpan::Zero, ""},
          Case{TimeSpan(0, 0, -5), ""}}) {
        EXPECT_EQ(DateTimeTools::GetHumanReadableText(c.span), c.expected) << c.span.ToString();
    }
}

TEST(DateTimeToolsTest, IsoTimeStampIsWrittenAsIsAndReadBackUnspecified) {
    const DateTime utc(2024, 3, 5, 7, 8, 9, 123, DateTimeKind::Utc);
    EXPECT_EQ(DateTimeTools::ToIsoTimeStamp(utc), "2024-03-05T07:08:09.123Z");
    // The Z is written whatever the kind is, and the time is not converted first, so both kinds
    // give the same text.
    EXPECT_EQ(DateTimeTools::ToIsoTimeStamp(DateTime::SpecifyKind(utc, DateTimeKind::Unspecified)),
              "2024-03-05T07:08:09.123Z");
    EXPECT_EQ(DateTimeTools::ToIsoTimeStamp(DateTime(1, 1, 1)), "0001-01-01T00:00:00.000Z");
    // Sub-millisecond ticks are cut, not rounded.
    EXPECT_EQ(DateTimeTools::ToIsoTimeStamp(utc.AddTicks(9999)), "2024-03-05T07:08:09.123Z");

    const DateTime parsed = DateTimeTools::ParseFromIso("2024-03-05T07:08:09.123Z");
    EXPECT_EQ(parsed, utc);
    // Comparing two times ignores their kind, as the check above passes with different ones, so
    // the kind needs a check of its own.
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(DateTimeTools::ParseFromIso("2024-02-29T23:59:59.999Z"), DateTime(2024, 2, 29, 23, 59, 59, 999));
}

TEST(DateTimeToolsTest, ParseFromIsoRejectsEveryOtherShape) {
    // The first rows break the shape: missing or extra digits, spaces, an offset in place of Z,
    // lower-case letters. The last five have the right shape but name no real time, such as 29
    // February in 2023 or hour 24.
    for (const char* text : {"", "2024-03-05T07:08:09Z", "2024-03-05T07:08:09.123", "2024-03-05T07:08:09.1234Z",
                             "2024-03-05T07:08:09.12Z", "2024-3-05T07:08:09.123Z", " 2024-03-05T07:08:09.123Z",
                             "2024-03-05T07:08:09.123Z ", "2024-03-05 07:08:09.123Z", "2024-03-05T07:08:09.123+00:00",
                             "2024-03-05t07:08:09.123z", "2023-02-29T00:00:00.000Z", "2024-13-01T00:00:00.000Z",
                             "2024-03-05T24:00:00.000Z", "2024-03-05T07:60:00.000Z", "0000-01-01T00:00:00.000Z"}) {
        EXPECT_THROW(DateTimeTools::ParseFromIso(text), Platform::Core::ArgumentException) << text;
    }
}

TEST(DateTimeToolsTest, CurrentIsoTimeStampIsTheUtcClock) {
    // The stamp is taken between two readings of the clock, so it can be checked without knowing
    // the time. Cutting loses less than a full millisecond, which is why the lower bound can be
    // strict.
    const DateTime before = DateTime::UtcNow();
    const DateTime stamped = DateTimeTools::ParseFromIso(DateTimeTools::GetIsoTimeStamp());
    const DateTime after = DateTime::UtcNow();
    // The stamp is cut to the millisecond, so it may lie up to one millisecond before `before`.
    EXPECT_LT(before - TimeSpan::FromMilliseconds(1), stamped);
    EXPECT_LE(stamped, after);
}

TEST(DateTimeToolsTest, ToUnixTimestampCountsWholeSecondsRoundedDown) {
    struct Case {
        DateTime date;
        double expected;
    };
    // Rounding goes down, not towards zero: 1.9 s gives 1, but half a second before the epoch
    // gives -1. A time of unspecified kind is counted as UTC, so it gives the same 1 as the UTC
    // case.
    for (const auto& c : {Case{DateTime(1970, 1, 1, 0, 0, 1, 900, DateTimeKind::Utc), 1.0},
                          Case{DateTime::UnixEpoch, 0.0}, Case{DateTime(1970, 1, 1, 0, 0, 1, 900), 1.0},
                          Case{DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc), -1.0},
                          Case{DateTime(2024, 3, 5, 0, 0, 0, DateTimeKind::Utc), 1709596800.0},
                          Case{DateTime::MaxValue, 253402300799.0}}) {
        EXPECT_EQ(DateTimeTools::ConvertToUnixTimestamp(c.date), c.expected) << c.date.ToIsoString();
    }
}

TEST(DateTimeToolsTest, FromUnixTimestampRoundsToTheMillisecond) {
    Platform::Testing::LogCapture log;
    struct Case {
        double timestamp;
        DateTime expected;
    };
    // 1.2344 s is 1234.4 ms and becomes 1234. 0.0625 is exact in binary, so 62.5 ms is a true tie;
    // it goes away from zero, to 63 ms, and on the negative side to -63 ms, which is 59.937 of the
    // second before. The last case is the earliest time still accepted.
    for (const auto& c :
         {Case{0.0, DateTime::UnixEpoch}, Case{1709596800.0, DateTime(2024, 3, 5, DateTimeKind::Utc)},
          Case{1.2344, DateTime(1970, 1, 1, 0, 0, 1, 234)}, Case{0.0625, DateTime(1970, 1, 1, 0, 0, 0, 63)},
          Case{-0.0625, DateTime(1969, 12, 31, 23, 59, 59, 937)}, Case{-62135596800.0, DateTime::MinValue}}) {
        const DateTime result = DateTimeTools::ConvertFromUnixTimestamp(c.timestamp);
        EXPECT_EQ(result, c.expected) << c.timestamp;
        EXPECT_EQ(result.Kind(), DateTimeKind::Utc) << c.timestamp;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DateTimeToolsTest, FromUnixTimestampOutsideTheCalendarLogsAndGivesTheLargestTime) {
    // 253402300800 is one second above the largest whole timestamp, and -62135596801 one second
    // below the smallest. Converting 1e300, infinity or NaN to an integer is undefined in C++, so
    // the range has to be checked while the value is still a double.
    for (const double timestamp :
         {1e12, -1e11, 253402300800.0, -62135596801.0, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        // A new capture for each value, so that the expected count of one belongs to that value
        // alone.
        Platform::Testing::LogCapture log;
        EXPECT_EQ(DateTimeTools::ConvertFromUnixTimestamp(timestamp), DateTime::MaxValue) << timestamp;
        EXPECT_EQ(log.Count(ConsoleLevel::Error, "Invalid timestamp: "), 1u) << timestamp;
    }
    Platform::Testing::LogCapture log;
    DateTimeTools::ConvertFromUnixTimestamp(1e12);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    // The number has to be written out in full digits, not as 1e+12.
    EXPECT_EQ(log.Lines()[0].second.rfind("Invalid timestamp: 1000000000000, ", 0), 0u) << log.Lines()[0].second;
}

TEST(DateTimeToolsTest, MillisecondsStringHasThreeDecimals) {
    // The decimals are padded with zeros and, unlike in the ISO stamp, rounded: 12.3456 gives
    // 12.346.
    EXPECT_EQ(DateTimeTools::ToMillisecondsString(2.5), "2.500");
    EXPECT_EQ(DateTimeTools::ToMillisecondsString(0.0), "0.000");
    EXPECT_EQ(DateTimeTools::ToMillisecondsString(12.3456), "12.346");
}
