/*
 * Pins how AnalyticsTools edits an ordered property list, comparing the compact JSON text from
 * ToJson so that key order, value types and null entries are checked together. Currencies go
 * through GetDataKey-style keys to a null balance and a signed delta, sequences become numbered
 * keys, and groups of entries are copied or removed by key prefix. Each test builds its own
 * properties, so no state is shared between them.
 */
#include "framework/analytics/AnalyticsTools.h"

#include "framework/balance/CurrencyValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Analytics {
namespace {

using Balance::CurrencyType;
using Balance::CurrencyValue;

TEST(AnalyticsToolsTest, FilterPropertiesKeepsTheOtherEntriesInTheirOrder) {
    const AnalyticsProperties properties{{"b", 1}, {"TZ", "+01:00"}, {"a", "x"}, {"UserId", "p-1"}, {"c", true}};
    // Names to drop that are not in the list, such as Missing, are ignored, and an empty list of
    // names leaves all five entries.
    const auto filtered = AnalyticsTools::FilterProperties(properties, {"TZ", "UserId", "Missing"});
    EXPECT_EQ(ToJson(filtered).dump(), R"({"b":1,"a":"x","c":true})");
    EXPECT_EQ(ToJson(AnalyticsTools::FilterProperties(properties, {})).dump(), ToJson(properties).dump());
}

TEST(AnalyticsToolsTest, ACurrencyIsItsBalanceKeyWithoutAValueAndASignedDelta) {
    struct Case {
        CurrencyType type;
        std::int64_t value;
        bool paid;
        const char* expected;
    };
    // Paying negates the delta, so 7 becomes -7, and 3000000000 shows that the delta is not cut to
    // 32 bits. A zero amount or an unknown type leaves the properties untouched, without even the
    // null balance entry.
    const Case cases[] = {
        {CurrencyType::Energy, 7, false, R"({"Energy":null,"EnergyDelta":7})"},
        {CurrencyType::Energy, 7, true, R"({"Energy":null,"EnergyDelta":-7})"},
        {CurrencyType::Dust, 3000000000LL, true, R"({"Dust":null,"DustDelta":-3000000000})"},
        {CurrencyType::Energy, 0, false, "{}"},
        {static_cast<CurrencyType>(9), 5, false, "{}"},
    };
    for (const auto& c : cases) {
        AnalyticsProperties properties;
        const CurrencyValue value(c.type, c.value);
        c.paid ? AnalyticsTools::AddToAnalyticsAsPaid(properties, &value)
               : AnalyticsTools::AddToAnalyticsAsGranted(properties, &value);
        EXPECT_EQ(ToJson(properties).dump(), c.expected) << static_cast<int>(c.type) << " " << c.value;
        EXPECT_FALSE(properties.contains("Energy") && properties.at("Energy").HasValue())
            << "the balance is left to the live statistic";
    }
    AnalyticsProperties properties;
    AnalyticsTools::AddToAnalyticsAsGranted(properties, nullptr);
    EXPECT_TRUE(properties.empty());

    // An earlier delta is replaced, not added to.
    const CurrencyValue paid(CurrencyType::Hard, 50);
    const CurrencyValue granted(CurrencyType::Hard, 20);
    AnalyticsTools::AddToAnalyticsAsPaid(properties, &paid);
    AnalyticsTools::AddToAnalyticsAsGranted(properties, &granted);
    // Adding the two up would give -50 + 20 = -30; the later call leaves 20.
    EXPECT_EQ(ToJson(properties).dump(), R"({"Hard":null,"HardDelta":20})");
}

TEST(AnalyticsToolsTest, TheDataKeysOfTheFiveCurrenciesAndNoneForAnythingElse) {
    EXPECT_STREQ(AnalyticsTools::GetDataKey(CurrencyType::Energy), "Energy");
    EXPECT_STREQ(AnalyticsTools::GetDataKey(CurrencyType::Hard), "Hard");
    EXPECT_STREQ(AnalyticsTools::GetDataKey(CurrencyType::Star), "Star");
    EXPECT_STREQ(AnalyticsTools::GetDataKey(CurrencyType::Token), "Token");
    EXPECT_STREQ(AnalyticsTools::GetDataKey(CurrencyType::Dust), "Dust");
    // The lookup itself throws for an unknown type, whereas the paid and granted calls take type 9
    // without throwing.
    EXPECT_THROW(AnalyticsTools::GetDataKey(static_cast<CurrencyType>(5)), std::out_of_range);
}

TEST(AnalyticsToolsTest, IndexedKeysStartAtOneAndFollowTheSequence) {
    EXPECT_EQ(AnalyticsTools::FormatProperty("Item", 10), "Item10");
    AnalyticsProperties properties;
    AnalyticsTools::AddToAnalytics(properties, "Item", std::vector<std::string>{"bomb", "key"});
    // An empty sequence writes no key at all, not even a null Count.
    AnalyticsTools::AddToAnalytics(properties, "Count", std::vector<int>{});
    EXPECT_EQ(ToJson(properties).dump(), R"({"Item1":"bomb","Item2":"key"})");
}

TEST(AnalyticsToolsTest, EntriesAreCopiedAndRemovedByTheirKeysPrefix) {
    const AnalyticsProperties from{{"Item1", "bomb"}, {"Level", 3}, {"ItemCount", 2}};
    AnalyticsProperties to{{"Item1", "old"}, {"Other", 1}};
    AnalyticsTools::AddToAnalytics(to, "Item", from);
    // Item1 takes the new value but keeps its first place, ItemCount is appended because only the
    // prefix is compared, and Level does not match.
    EXPECT_EQ(ToJson(to).dump(), R"({"Item1":"bomb","Other":1,"ItemCount":2})");
    AnalyticsTools::AddToAnalytics(to, "", from);
    EXPECT_EQ(to.size(), 3u) << "an empty prefix copies nothing";

    AnalyticsTools::RemoveFromAnalytics(to, "Item");
    EXPECT_EQ(ToJson(to).dump(), R"({"Other":1})");
}

} // namespace
} // namespace Quillmoor::Fablegrove::Analytics
