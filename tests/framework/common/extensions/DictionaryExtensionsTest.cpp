/*
 * Checks map comparison and conditional writes on several map types. Equal must give the same
 * answer whatever the insertion order or container type, and must tell an empty optional from a
 * zero. SetOrRemoveIfNull either stores a value or erases the key, and the tests apply it
 * repeatedly to one map so that each step builds on the state left by the one before.
 */
#include "framework/analytics/AnalyticsValue.h"
#include "framework/common/extensions/DictionaryExtensions.h"

#include "platform/core/OrderedMap.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

using Platform::Core::OrderedMap;
using Quillmoor::Fablegrove::Common::DictionaryExtensions;

TEST(DictionaryExtensionsTest, EqualComparesKeysAndValuesWhateverTheOrder) {
    using Map = OrderedMap<std::string, int>;
    struct Case {
        Map first;
        Map second;
        bool equal;
    };
    // The last two rows differ only in which side has the extra key. Looking up the first map's
    // keys in the second would accept {a:1} against {a:1, b:2}, so the sizes have to count as
    // well.
    for (const auto& c :
         {Case{{{"a", 1}, {"b", 2}}, {{"b", 2}, {"a", 1}}, true}, Case{{}, {}, true},
          Case{{{"a", 1}, {"b", 2}}, {{"a", 1}, {"b", 3}}, false},
          Case{{{"a", 1}, {"b", 2}}, {{"a", 1}, {"c", 2}}, false}, Case{{{"a", 1}}, {{"a", 1}, {"b", 2}}, false},
          Case{{{"a", 1}, {"b", 2}}, {{"a", 1}}, false}}) {
        EXPECT_EQ(DictionaryExtensions::Equal(c.first, c.second), c.equal);
    }
}

TEST(DictionaryExtensionsTest, EqualTreatsEmptyValuesAsEqualOnlyToEachOther) {
    using Map = std::map<std::string, std::optional<int>>;
    EXPECT_TRUE(DictionaryExtensions::Equal(Map{{"a", std::nullopt}}, Map{{"a", std::nullopt}}));
    // Both directions are tried, since a missing value must not be read as 0 on either side.
    EXPECT_FALSE(DictionaryExtensions::Equal(Map{{"a", std::nullopt}}, Map{{"a", 0}}));
    EXPECT_FALSE(DictionaryExtensions::Equal(Map{{"a", 0}}, Map{{"a", std::nullopt}}));

    // A hashed map against a sorted one: the comparison cannot rely on both sides iterating in the
    // same order.
    const std::unordered_map<std::string, std::optional<int>> other{{"a", 0}};
    EXPECT_TRUE(DictionaryExtensions::Equal(Map{{"a", 0}}, other));
}

TEST(DictionaryExtensionsTest, SetOrRemoveIfNullKeepsOnlyPresentValues) {
    OrderedMap<std::string, double> statistics{{"stars", 3.0}, {"coins", 10.0}};

    // An existing key is overwritten here, and the next call adds a key that was absent.
    DictionaryExtensions::SetOrRemoveIfNull(statistics, "stars", 4.0);
    DictionaryExtensions::SetOrRemoveIfNull(statistics, "gems", 1.0);
    EXPECT_EQ(statistics, (OrderedMap<std::string, double>{{"stars", 4.0}, {"coins", 10.0}, {"gems", 1.0}}));

    DictionaryExtensions::SetOrRemoveIfNull(statistics, "coins", std::nullopt);
    EXPECT_EQ(statistics, (OrderedMap<std::string, double>{{"stars", 4.0}, {"gems", 1.0}}));

    // Removing an absent key is allowed and leaves the map as it was.
    DictionaryExtensions::SetOrRemoveIfNull(statistics, "missing", std::nullopt);
    EXPECT_EQ(statistics, (OrderedMap<std::string, double>{{"stars", 4.0}, {"gems", 1.0}}));
}

TEST(DictionaryExtensionsTest, SetOrRemoveIfNullTreatsAnEmptyAnalyticsValueAsNone) {
    Quillmoor::Fablegrove::Analytics::AnalyticsProperties stats;
    stats["Stars"] = 3;
    stats["Level"] = 1;

    // A default-constructed value erases the key rather than being stored under it as an empty
    // entry.
    DictionaryExtensions::SetOrRemoveIfNull(stats, "Stars", Quillmoor::Fablegrove::Analytics::AnalyticsValue());
    DictionaryExtensions::SetOrRemoveIfNull(stats, "Missing", Quillmoor::Fablegrove::Analytics::AnalyticsValue());
    DictionaryExtensions::SetOrRemoveIfNull(stats, "Level", Quillmoor::Fablegrove::Analytics::AnalyticsValue(2));

    EXPECT_FALSE(stats.contains("Stars"));
    EXPECT_FALSE(stats.contains("Missing"));
    // Must hold before the next line, because operator[] would insert an entry for a missing key.
    ASSERT_TRUE(stats.contains("Level"));
    EXPECT_EQ(std::get<std::int64_t>(stats["Level"].Raw()), 2);
}
