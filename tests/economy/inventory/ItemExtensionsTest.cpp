/*
 * Checks the item helpers on plain values, with no service or engine behind them: summing repeated
 * ids into one entry each, and telling boosters from other items by their configuration. Results
 * are flattened to id and count pairs, so one comparison covers ids, counts and order.
 */
#include "board/merge/ItemExtensions.h"

#include "tests/economy/inventory/InventoryFakes.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {
namespace {

using Inventory::Testing::FakeItemConfig;
using Inventory::Testing::Items;

using Entries = std::vector<std::pair<std::string, int>>;

// Dereferences each entry, so the lists passed in must hold no null; a merged result meets that
// even when its input had one.
Entries EntriesOf(const std::vector<std::shared_ptr<ItemValue>>& items) {
    Entries entries;
    for (const auto& item : items) {
        entries.emplace_back(item->Id(), item->Count());
    }
    return entries;
}

TEST(ItemExtensionsTest, MergeDistinctSumsCountsPerIdInOrderOfFirstOccurrence) {
    // The largest 32-bit count. Max + 5 does not fit, and the expected Max shows that the sum is
    // capped instead of wrapping to a negative number.
    constexpr int Max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ItemValue>> input;
        Entries expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"distinct ids keep their order", Items({{"b", 1}, {"a", 2}}), {{"b", 1}, {"a", 2}}},
        {"repeats are summed into the first place",
         Items({{"a", 1}, {"b", 2}, {"a", 3}, {"c", 1}, {"b", 5}}),
         {{"a", 4}, {"b", 7}, {"c", 1}}},
        {"a huge sum stays at the limit", Items({{"a", Max}, {"a", 5}}), {{"a", Max}}},
    };
    // In the repeats case a gives 1 + 3 = 4 and b gives 2 + 5 = 7, while c keeps its 1. Each id
    // stays where it first appeared.
    for (const auto& c : cases) {
        EXPECT_EQ(EntriesOf(ItemExtensions::MergeDistinct(c.input)), c.expected) << c.name;
    }

    auto withNull = Items({{"a", 1}});
    // The null sits between two entries of the same id: it is skipped, and the sum goes on behind
    // it to 1 + 2 = 3.
    withNull.push_back(nullptr);
    withNull.push_back(std::make_shared<ItemValue>("a", 2));
    EXPECT_EQ(EntriesOf(ItemExtensions::MergeDistinct(withNull)), (Entries{{"a", 3}}));

    // The inputs are not changed: the result holds new values.
    auto input = Items({{"a", 1}, {"a", 1}});
    auto merged = ItemExtensions::MergeDistinct(input);
    // Compares pointers. If the first input were reused as the total, its own count would have
    // grown to 2.
    EXPECT_NE(merged[0], input[0]);
    EXPECT_EQ(input[0]->Count(), 1);

    const std::vector<ItemValue> values = {ItemValue("x", 2), ItemValue("x", 3)};
    EXPECT_EQ(EntriesOf(ItemExtensions::MergeDistinct(values)), (Entries{{"x", 5}}));
}

TEST(ItemExtensionsTest, MergeDistinctOfAnAbsentSequenceNamesTheSource) {
    // The typed pointer selects the overload for a sequence that may be absent. An absent sequence
    // is an error, unlike an empty one, which gives an empty result.
    const std::vector<ItemValue>* absent = nullptr;
    try {
        ItemExtensions::MergeDistinct(absent);
        FAIL() << "expected an argument error";
    } catch (const Platform::Core::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "source");
    }
}

TEST(ItemExtensionsTest, IsBoosterNeedsAConfigurationOfTheBoosterType) {
    // An item without a configuration counts as no booster and raises no error.
    EXPECT_FALSE(ItemExtensions::IsBooster(nullptr));
    EXPECT_FALSE(ItemExtensions::IsBooster(std::make_shared<const FakeItemConfig>("log", ItemType::Default)));
    EXPECT_TRUE(ItemExtensions::IsBooster(std::make_shared<const FakeItemConfig>("bomb", ItemType::Booster)));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge
