/*
 * Checks the static helpers that sum currency amounts and that classify values and states. Null is
 * an input with a defined result: Merge and MergeDistinct refuse it with an argument error, while
 * the yes-or-no checks answer false. Error messages are compared word for word, so a changed
 * wording fails here.
 */
#include "economy/balance/BalanceExtensions.h"

#include "economy/balance/CurrencyState.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/core/Exceptions.h"
#include "tests/economy/balance/BalanceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Balance::Testing {
namespace {

using Values = std::vector<CurrencyValue>;

// Returns the message of an argument error, or a fixed text when nothing is thrown, so a missing
// error shows up as a failed comparison. Other exception types are not caught here and fail the
// test themselves.
template <class F>
std::string ArgumentError(F&& call) {
    try {
        call();
    } catch (const Platform::Core::ArgumentException& error) {
        return error.what();
    }
    return "no argument error";
}

TEST(BalanceExtensionsTest, MergeSumsOneCurrency) {
    const Values energy{{CurrencyType::Energy, 5}, {CurrencyType::Energy, -2}, {CurrencyType::Energy, 10}};
    EXPECT_EQ(BalanceExtensions::Merge(energy), CurrencyValue(CurrencyType::Energy, 13));
    const Values single{{CurrencyType::Dust, 7}};
    EXPECT_EQ(BalanceExtensions::Merge(&single), CurrencyValue(CurrencyType::Dust, 7));
    // Huge grants stop at the end of the range rather than turning into a debt.
    const Values huge{{CurrencyType::Hard, std::numeric_limits<std::int64_t>::max()}, {CurrencyType::Hard, 1}};
    EXPECT_EQ(BalanceExtensions::Merge(huge).Value(), std::numeric_limits<std::int64_t>::max());
}

TEST(BalanceExtensionsTest, MergeRefusesAbsentEmptyAndMixedLists) {
    EXPECT_EQ(ArgumentError([] { BalanceExtensions::Merge(nullptr); }), "Value cannot be null. (Parameter 'source')");
    EXPECT_EQ(ArgumentError([] { BalanceExtensions::Merge(Values{}); }), "Empty source");
    // Star occurs twice but is named once in the message, and the types appear in the order in
    // which the list first shows them.
    const Values mixed{
        {CurrencyType::Star, 1}, {CurrencyType::Hard, 2}, {CurrencyType::Star, 3}, {CurrencyType::Dust, 4}};
    EXPECT_EQ(ArgumentError([&] { BalanceExtensions::Merge(mixed); }),
              "Failed to merge currencies with different types: Star,Hard,Dust");
}

TEST(BalanceExtensionsTest, MergeDistinctSumsPerCurrencyInOrderOfFirstOccurrence) {
    const Values values{{CurrencyType::Star, 1},
                        {CurrencyType::Hard, 2},
                        {CurrencyType::Star, 3},
                        {CurrencyType::Energy, 4},
                        {CurrencyType::Hard, 5}};
    // Star gives 1 + 3 = 4 and Hard 2 + 5 = 7, both at the place of their first entry. Unlike with
    // Merge, an empty list is accepted and gives an empty result.
    EXPECT_EQ(BalanceExtensions::MergeDistinct(values),
              (Values{{CurrencyType::Star, 4}, {CurrencyType::Hard, 7}, {CurrencyType::Energy, 4}}));
    EXPECT_TRUE(BalanceExtensions::MergeDistinct(Values{}).empty());
    EXPECT_EQ(ArgumentError([] { BalanceExtensions::MergeDistinct(nullptr); }),
              "Value cannot be null. (Parameter 'source')");
}

TEST(BalanceExtensionsTest, ValidValuesArePresentAndPositive) {
    const CurrencyValue positive(CurrencyType::Token, 1);
    const CurrencyValue zero(CurrencyType::Token, 0);
    const CurrencyValue negative(CurrencyType::Token, -1);
    EXPECT_TRUE(BalanceExtensions::IsValid(&positive));
    EXPECT_FALSE(BalanceExtensions::IsValid(&zero));
    EXPECT_FALSE(BalanceExtensions::IsValid(&negative));
    EXPECT_FALSE(BalanceExtensions::IsValid(nullptr));
}

TEST(BalanceExtensionsTest, ChargeableAndCappedStates) {
    struct Case {
        const char* name;
        std::shared_ptr<CurrencyConfig> config;
        bool chargeable;
        bool capped;
    };
    // The two answers are independent. Chargeable follows from a charge time above 0, whatever the
    // cap, and capped from a cap above 0, whatever the charge time. So -1 and 0 both mean no cap,
    // and a state that does not refill can still be capped at 50.
    const Case cases[] = {
        {"no configuration", nullptr, false, false},
        {"does not refill", std::make_shared<CurrencyConfig>(Config(0, 50)), false, true},
        {"refills without a cap", std::make_shared<CurrencyConfig>(Config(TwoMinutes, -1)), true, false},
        {"refills up to 0", std::make_shared<CurrencyConfig>(Config(TwoMinutes, 0)), true, false},
        {"refills up to 50", std::make_shared<CurrencyConfig>(Config(TwoMinutes, 50)), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyState state;
        state.SetConfig(c.config);
        EXPECT_EQ(BalanceExtensions::IsChargable(&state), c.chargeable);
        EXPECT_EQ(BalanceExtensions::HasMaxCap(&state), c.capped);
    }
    EXPECT_FALSE(BalanceExtensions::IsChargable(nullptr));
    EXPECT_FALSE(BalanceExtensions::HasMaxCap(nullptr));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Balance::Testing
