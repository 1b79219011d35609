/*
 * Checks the helper functions over item values and board items: summing counts per id, the
 * yes-or-no questions about an item's modifier and catalogue entry, and finding the id one tier
 * lower. The summing tests use plain values and need no model. The others run on a fixture that
 * loads a small catalogue, where Entry attaches the catalogue entry and the inherited Item leaves
 * it out; the difference decides which predicates throw. Most cases sit in tables whose rows name
 * themselves in the failure message.
 */
#include "board/merge/ItemExtensions.h"

#include "tests/board/merge/MergeModelFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {
namespace {

using Testing::MergeModelFixture;
using Testing::SmallCatalogue;

using Entries = std::vector<std::pair<std::string, int>>;

// Repeated ids stay as separate elements in the given order, which is what the merge tests feed
// on.
std::vector<std::shared_ptr<ItemValue>> Items(std::initializer_list<std::pair<const char*, int>> entries) {
    std::vector<std::shared_ptr<ItemValue>> items;
    for (const auto& [id, count] : entries) {
        items.push_back(std::make_shared<ItemValue>(id, count));
    }
    return items;
}

// Turns pointers into plain pairs so that EXPECT_EQ compares ids and counts, not addresses. A null
// element would be dereferenced, so it suits merged results.
Entries EntriesOf(const std::vector<std::shared_ptr<ItemValue>>& items) {
    Entries entries;
    for (const auto& item : items) {
        entries.emplace_back(item->Id(), item->Count());
    }
    return entries;
}

TEST(ItemExtensionsTest, MergeDistinctSumsCountsPerIdInOrderOfFirstOccurrence) {
    constexpr int Max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ItemValue>> input;
        Entries expected;
    };
    // In the third row a becomes 1 + 3 = 4 and b becomes 2 + 5 = 7, while c stays last because it
    // was first seen last. In the fourth, adding 5 to the largest 32-bit value has to saturate,
    // not wrap to a negative count.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"distinct ids keep their order", Items({{"b", 1}, {"a", 2}}), {{"b", 1}, {"a", 2}}},
        {"repeats are summed into the first place",
         Items({{"a", 1}, {"b", 2}, {"a", 3}, {"c", 1}, {"b", 5}}),
         {{"a", 4}, {"b", 7}, {"c", 1}}},
        {"a huge sum stays at the limit", Items({{"a", Max}, {"a", 5}}), {{"a", Max}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntriesOf(ItemExtensions::MergeDistinct(c.input)), c.expected) << c.name;
    }

    // A null between two values is skipped and does not split the sum: 1 + 2 = 3.
    auto withNull = Items({{"a", 1}});
    withNull.push_back(nullptr);
    withNull.push_back(std::make_shared<ItemValue>("a", 2));
    EXPECT_EQ(EntriesOf(ItemExtensions::MergeDistinct(withNull)), (Entries{{"a", 3}}));

    // The inputs are not changed: the result holds new values.
    auto input = Items({{"a", 1}, {"a", 1}});
    auto merged = ItemExtensions::MergeDistinct(input);
    // Compares addresses: even the first value of an id must be copied before counts are added to
    // it, or the caller's own item would change.
    EXPECT_NE(merged[0], input[0]);
    EXPECT_EQ(input[0]->Count(), 1);

    // The same rule for a sequence of values instead of shared pointers.
    const std::vector<ItemValue> values = {ItemValue("x", 2), ItemValue("x", 3)};
    EXPECT_EQ(EntriesOf(ItemExtensions::MergeDistinct(values)), (Entries{{"x", 5}}));
}

TEST(ItemExtensionsTest, MergeDistinctOfAnAbsentSequenceNamesTheSource) {
    // A typed null pointer stands for a missing sequence, as opposed to an empty one; a bare
    // nullptr would not tell the call its element type.
    const std::vector<ItemValue>* absent = nullptr;
    try {
        ItemExtensions::MergeDistinct(absent);
        // Reached when nothing was thrown. FAIL returns from the test, so the Merge half runs once
        // this half has passed.
        FAIL() << "expected an argument error";
    } catch (const Platform::Core::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "source");
    }
    try {
        ItemExtensions::Merge(absent);
        FAIL() << "expected an argument error from Merge";
    } catch (const Platform::Core::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "source");
    }
}

TEST(ItemExtensionsTest, MergeSumsTheCountsOfOneIdAndRefusesAnythingElse) {
    const ItemValue merged = ItemExtensions::Merge(Items({{"a", 2}, {"a", 3}}));
    EXPECT_EQ(merged.Id(), "a");
    EXPECT_EQ(merged.Count(), 5);

    // Turns the outcome into text, so a call that wrongly succeeds shows up as "no error" in the
    // comparison.
    const auto message = [](const std::vector<std::shared_ptr<ItemValue>>& values) {
        try {
            ItemExtensions::Merge(values);
        } catch (const Platform::Core::ArgumentException& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message({}), "Empty source");
    // a occurs twice in the input but is named once; the ids are listed in order of first
    // occurrence.
    EXPECT_EQ(message(Items({{"a", 1}, {"b", 1}, {"a", 1}, {"c", 1}})),
              "Failed to merge items with different ids: a,b,c");
}

class ItemPredicatesTest : public MergeModelFixture {
protected:
    ItemPredicatesTest() { Configure(SmallCatalogue); }

    // An item of the catalogue, its entry attached as the board attaches it.
    std::shared_ptr<ItemState> Entry(const std::string& id, ItemModifier modifier = ItemModifier::None) {
        auto item = Item(id, modifier);
        // Without this step the item has an id but no entry, the state the next but one test
        // relies on.
        model->InitItem(*item);
        return item;
    }
};

TEST_F(ItemPredicatesTest, EveryPredicateOverModifiersAndEntryTypes) {
    using M = ItemModifier;
    struct Case {
        const char* id; // null: an empty cell
        // The string below has eleven places, one per predicate in the order listed. "G.L....P..I"
        // thus reads as mergeable, locked, can be purified and has info.
        ItemModifier modifier;
        // mergeable, movable, locked, displaceable, opens by time, opens by a merge nearby, multiplied,
        // purified, usable, applicable, has info
        std::string expected;
    };
    const std::vector<Case> cases = {
        {nullptr, M::None, "-..D......."},        {"wood_1", M::None, "GM.D..X...I"},
        {"wood_1", M::Locked, "G.L....P..I"},     {"wood_1", M::Bubble, ".MLDT.....I"},
        {"wood_1", M::Blocker, "..L..B.P..I"},    {"bramble", M::None, ".M.D..X...I"},
        {"bramble", M::Blocker, "..L..B.P..I"},   {"chest", M::None, ".M.D....U.."},
        {"chest", M::Locked, "..L.....U.."},      {"coffee", M::None, ".M.D....U.."},
        {"potions", M::Bubble, ".MLDT...U.."},    {"multiplier", M::None, ".M.D.....AI"},
        {"multiplier", M::Locked, "..L.......I"},
    };
    for (const auto& c : cases) {
        // The shared pointer keeps the item alive for this pass, while the predicates take the raw
        // pointer.
        const auto item = c.id ? Entry(c.id, c.modifier) : nullptr;
        const IItemState* i = item.get();
        std::string got;
        // An empty cell gives '-' where an item that cannot merge gives a dot, so the null row
        // stands apart.
        got += ItemExtensions::IsMergeable(i) ? 'G' : (i ? '.' : '-');
        got += ItemExtensions::IsMovable(i) ? 'M' : '.';
        got += ItemExtensions::IsLocked(i) ? 'L' : '.';
        got += ItemExtensions::IsDisplaceable(i) ? 'D' : '.';
        got += ItemExtensions::CanBeActivatedByTime(i) ? 'T' : '.';
        got += ItemExtensions::CanBeActivatedByMergeNearby(i) ? 'B' : '.';
        got += ItemExtensions::CanBeMultiplied(i) ? 'X' : '.';
        got += ItemExtensions::CanBePurified(i) ? 'P' : '.';
        got += ItemExtensions::IsUsable(i) ? 'U' : '.';
        got += ItemExtensions::IsApplicable(i) ? 'A' : '.';
        got += ItemExtensions::HasInfo(i) ? 'I' : '.';
        // Comparing the whole string shows every predicate that differs in one failure.
        EXPECT_EQ(got, c.expected) << (c.id ? c.id : "empty cell") << " " << Platform::Json::EnumToString(c.modifier);
    }
}

TEST_F(ItemPredicatesTest, ThePredicatesThatReadTheEntryNeedOneOnceTheModifierPasses) {
    // Neither item has its entry attached. The plain one gets past the modifier check and then
    // needs the entry; the bubble is turned away before that.
    const auto plain = Item("wood_1");
    const auto bubble = Item("wood_1", ItemModifier::Bubble);
    EXPECT_THROW(ItemExtensions::IsMergeable(plain.get()), Platform::Core::InvalidOperationException);
    EXPECT_THROW(ItemExtensions::CanBeMultiplied(plain.get()), Platform::Core::InvalidOperationException);
    EXPECT_THROW(ItemExtensions::HasInfo(plain.get()), Platform::Core::InvalidOperationException);
    EXPECT_FALSE(ItemExtensions::IsMergeable(bubble.get())) << "the modifier decides before the entry is read";
    // These answer false for a plain item without an entry instead of throwing.
    EXPECT_FALSE(ItemExtensions::CanBePurified(plain.get()));
    EXPECT_FALSE(ItemExtensions::IsUsable(plain.get()));
    EXPECT_FALSE(ItemExtensions::IsApplicable(plain.get()));
    EXPECT_TRUE(ItemExtensions::IsMovable(plain.get()));

    // A null entry is an error for these two type checks, whereas the next three answer false.
    EXPECT_THROW(ItemExtensions::IsItem(nullptr), Platform::Core::ArgumentNullException);
    EXPECT_THROW(ItemExtensions::IsGameBonusLevel(nullptr), Platform::Core::ArgumentNullException);
    EXPECT_FALSE(ItemExtensions::IsLootbox(nullptr));
    EXPECT_FALSE(ItemExtensions::IsConsumable(nullptr));
    EXPECT_FALSE(ItemExtensions::IsBooster(nullptr));
    EXPECT_TRUE(ItemExtensions::IsGameBonusLevel(Entry("potions")->GetConfig().get()));
    EXPECT_TRUE(ItemExtensions::IsBooster(Entry("multiplier")->GetConfig()));
}

TEST_F(ItemPredicatesTest, SeparatingNamesTheIdOneTierBelow) {
    struct Case {
        const char* id;
        ItemModifier modifier;
        std::optional<std::string> previous;
    };
    const std::vector<Case> cases = {
        {"wood_3", ItemModifier::None, "wood_2"},         {"wood_2", ItemModifier::None, "wood_1"},
        {"wood_1", ItemModifier::None, std::nullopt},   // the first tier
        {"bramble", ItemModifier::None, std::nullopt},  // on no chain: grade -1
        {"wood_3", ItemModifier::Locked, std::nullopt}, // not plain
        {"multiplier", ItemModifier::None, std::nullopt},
    };
    for (const auto& c : cases) {
        // The out parameter starts with a leftover value, so a call that returns false without
        // clearing it fails the comparison below.
        std::optional<std::string> previous = "stale";
        EXPECT_EQ(ItemExtensions::CanBeSeparated(Entry(c.id, c.modifier).get(), previous), c.previous.has_value())
            << c.id;
        EXPECT_EQ(previous, c.previous) << c.id;
    }
    std::optional<std::string> previous = "stale";
    EXPECT_FALSE(ItemExtensions::CanBeSeparated(nullptr, previous));
    EXPECT_EQ(previous, std::nullopt);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge
