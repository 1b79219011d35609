/*
 * Pins the exact text produced for in-game amounts, real money, fixed decimals and ordinals. Each
 * test walks a table of inputs and expected strings, with most attention to rounding ties, signs
 * and the ends of the 64-bit range. The formatters differ in how they treat a minus sign: currency
 * drops it, while money, fixed decimals and ordinals keep it.
 */
#include "framework/common/extensions/NumericFormatExtensions.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using Quillmoor::Fablegrove::Common::NumericFormatExtensions;

TEST(NumericFormatExtensionsTest, CurrencyGroupsDigitsAndDropsTheSign) {
    struct Case {
        std::int64_t amount;
        const char* expected;
    };
    // The smallest 64-bit value has a magnitude one above the largest, so it cannot be negated as
    // a signed number; its digits must still come out right.
    for (const auto& c : {Case{0, "0"}, Case{1, "1"}, Case{999, "999"}, Case{1000, "1,000"}, Case{100000, "100,000"},
                          Case{1234567, "1,234,567"}, Case{-1, "1"}, Case{-1500, "1,500"},
                          Case{std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
                          Case{std::numeric_limits<std::int64_t>::min(), "9,223,372,036,854,775,808"}}) {
        EXPECT_EQ(NumericFormatExtensions::InGameCurrencyFormat(c.amount), c.expected) << c.amount;
    }
}

TEST(NumericFormatExtensionsTest, MoneyHasTwoDecimalsRoundedFromFifteenDigits) {
    struct Case {
        double amount;
        const char* expected;
    };
    // 1.005 is stored as 1.00499999..., but at fifteen digits it is a half and rounds up.
    for (const auto& c :
         {Case{4.99, "$4.99"}, Case{0.0, "$0.00"}, Case{10.0, "$10.00"}, Case{1234.5, "$1234.50"}, Case{1.005, "$1.01"},
          Case{0.994, "$0.99"}, Case{9.999, "$10.00"}, Case{-4.99, "$-4.99"}, Case{-0.001, "$0.00"}}) {
        EXPECT_EQ(NumericFormatExtensions::RealMoneyFormat(c.amount), c.expected) << c.amount;
    }
}

TEST(NumericFormatExtensionsTest, FixedFormatRoundsHalfAwayFromZeroAtEveryMagnitude) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // With no decimals 0.5 gives "1", where rounding to even would give "0", and the point is left
    // out. 999.9996 carries into a new digit, and 1e20 is too large for a 64-bit integer, so the
    // digits cannot come from a cast to one.
    for (const auto& c :
         {Case{2.5, 3, "2.500"}, Case{0.0, 3, "0.000"}, Case{-0.0, 3, "0.000"}, Case{2.0005, 3, "2.001"},
          Case{0.0004, 3, "0.000"}, Case{0.0005, 3, "0.001"}, Case{0.00005, 3, "0.000"}, Case{999.9996, 3, "1000.000"},
          Case{12.3456789, 3, "12.346"}, Case{-12.3456789, 3, "-12.346"}, Case{1e20, 3, "100000000000000000000.000"},
          Case{0.5, 0, "1"}, Case{1.5, 0, "2"}}) {
        EXPECT_EQ(NumericFormatExtensions::ToFixed(c.value, c.decimals), c.expected) << c.value;
    }
    // Values that are not finite get a word, and the number of decimals has no effect.
    EXPECT_EQ(NumericFormatExtensions::ToFixed(std::nan(""), 3), "NaN");
    EXPECT_EQ(NumericFormatExtensions::ToFixed(-std::numeric_limits<double>::infinity(), 3), "-Infinity");
}

TEST(NumericFormatExtensionsTest, OrdinalsTakeTheEnglishSuffix) {
    struct Case {
        std::int64_t number;
        const char* expected;
    };
    // The last two digits are looked at before the last one: 111 ends in 11 and takes "th", while
    // 101 and 21 take "st". Negative numbers take "th" whatever their digits, as -1 and -22 show.
    for (const auto& c : {Case{0, "0th"}, Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"},
                          Case{11, "11th"}, Case{12, "12th"}, Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"},
                          Case{23, "23rd"}, Case{101, "101st"}, Case{111, "111th"}, Case{112, "112th"},
                          Case{113, "113th"}, Case{1012, "1012th"}, Case{-1, "-1th"}, Case{-22, "-22th"},
                          // Beyond single precision: the teens rule must still see the real tens digit.
                          Case{1000000011, "1000000011th"}, Case{1000000021, "1000000021st"},
                          Case{std::numeric_limits<std::int64_t>::max(), "9223372036854775807th"},
                          Case{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808th"}}) {
        EXPECT_EQ(NumericFormatExtensions::Ordinal(c.number), c.expected) << c.number;
    }
    EXPECT_EQ(NumericFormatExtensions::Ordinal(std::int32_t{22}), "22nd");
}
