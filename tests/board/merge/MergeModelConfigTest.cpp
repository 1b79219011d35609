/*
 * Feeds configurations as JSON to a real model and checks what it takes over, what it reports and
 * what it refuses. Bad single entries are logged and skipped, while a configuration without its
 * main lists, or with broken entries in them, throws and leaves the old state in place. An
 * accepted configuration replaces the catalogue and the rules, and drops the board, so a test must
 * configure first and apply a board second. The last test runs the shipped configuration through
 * the same model and checks that its chains and drops fit together.
 */
#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeModel.h"
#include "tests/board/merge/MergeModelFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {
namespace {

using Platform::Core::ConsoleLevel;
using Testing::MergeModelFixture;
using Testing::ReadAssetText;
using Testing::ReadMergeConfig;
using Testing::ShippedMergeConfigPath;
using Testing::SmallCatalogue;

using Ids = std::vector<std::string>;

class MergeModelConfigTest : public MergeModelFixture {
protected:
    // The lookup's answer is dropped and the pointer starts out null, so callers tell a missing
    // entry by the pointer.
    std::shared_ptr<const IItemConfig> ConfigOf(const std::string& id) const {
        std::shared_ptr<const IItemConfig> config;
        model->TryGetItemConfig(id, config);
        return config;
    }

    // A missing rule becomes the text "no rule", so that a result and its absence can be compared
    // in one expectation.
    std::string ResultOf(const std::string& recipe) const {
        std::shared_ptr<MergeRule> rule;
        return model->TryGetMergeRule(recipe, rule) ? rule->Result()->Id() : "no rule";
    }

    Ids CatalogueIds() const {
        Ids ids;
        for (const auto& item : model->Items()) {
            ids.push_back(item->Id());
        }
        return ids;
    }
};

// The input breaks one rule at a time around a small valid core: a merges to b on g, and b to c on
// h.
TEST_F(MergeModelConfigTest, BadEntriesAreSkippedWithAnErrorAndTheFirstOfDuplicatesWins) {
    const auto config = ReadMergeConfig(R"({
      "items": [{"id": "a", "name": "first"}, {"id": "b"}, {"id": "c"}, {"id": "a", "name": "second"}, {"id": "x"}],
      "itemGroups": [
        {"id": "g", "mergeRules": [
          {"recipe": "a", "result": {"id": "b"}}, null, {"recipe": ""}, {"recipe": "x"},
          {"recipe": "a", "result": {"id": "c"}}]},
        {"id": "h", "mergeRules": [{"recipe": "b", "result": {"id": "c"}}]}
      ]
    })");
    model->UpdateConfig(config);
    // In g, the null rule and the one with an empty recipe give the same error, hence 2. The rule
    // for x has no result, and the second rule for a is a duplicate. Chain h starts from b, which
    // g already holds, and the second item "a" repeats an id.
    const std::vector<std::pair<std::string, std::size_t>> errors = {
        {"Invalid config, merge rule for group g is not set", 2},
        {"Invalid config, no result for merge rule for group g for x", 1},
        {"Invalid config, duplicate merge rule for group g for a", 1},
        {"Invalid config, duplicate group h for b", 1},
        {"Invalid config, duplicate item config for a", 1},
    };
    for (const auto& [error, count] : errors) {
        EXPECT_EQ(log.Count(ConsoleLevel::Error, error), count) << error;
    }
    // The counts above add up to 2 + 1 + 1 + 1 + 1 = 6, so a further error of whatever text would
    // show here.
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 6u) << "nothing else";

    EXPECT_EQ(ResultOf("a"), "b");
    // The "duplicate group" error concerns the chain b belongs to; the rule of h for b is still
    // taken.
    EXPECT_EQ(ResultOf("b"), "c");
    EXPECT_EQ(ResultOf("x"), "no rule");
    EXPECT_EQ(CatalogueIds(), (Ids{"a", "b", "c", "x"}));
    EXPECT_EQ(ConfigOf("a")->Name(), "first");
    // Index 3 is the second "a" in the list as it was read, which the model's own catalogue leaves
    // out.
    EXPECT_EQ((*config->ItemConfigs())[3]->Group()->Id(), "g") << "the duplicate entry still gets its chain";

    // b stays on g, the chain it was first found on, and keeps its tier there; c is on h.
    struct Tier {
        const char* id;
        std::string group;
        std::int32_t grade;
    };
    // On g the order is a, b, so they get tiers 0 and 1. On h it is b, c, so c gets 1. The rule
    // for x was skipped, which leaves x without a chain and with the tier -1.
    for (const Tier& t : std::vector<Tier>{{"a", "g", 0}, {"b", "g", 1}, {"c", "h", 1}, {"x", "", -1}}) {
        const auto entry = ConfigOf(t.id);
        EXPECT_EQ(entry->Group() ? entry->Group()->Id() : "", t.group) << t.id;
        EXPECT_EQ(entry->Grade(), t.grade) << t.id;
    }
}

TEST_F(MergeModelConfigTest, ARuleWhoseResultTheCatalogueLacksIsNoRule) {
    Configure(R"({"items":[{"id":"y"}],"itemGroups":[{"id":"g","mergeRules":[{"recipe":"y","result":{"id":"zz"}}]}]})");
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Invalid config, no item config zz for the result of merge rule for "
                                             "group g for y"),
              1u);
    EXPECT_EQ(ResultOf("y"), "no rule");

    // Two of them on the board do not merge, so a merge never empties both cells for a result it cannot place.
    auto map = std::make_shared<FieldStateMap>(FieldStateMap{{0, Item("y")}, {1, Item("y")}});
    model->UpdateState(map, 36, 6);
    std::shared_ptr<MergeRule> rule;
    // Both flags start as true, so the false expected below has to be written by the call.
    bool notMovable = true;
    bool notMergeable = true;
    EXPECT_FALSE(model->CanBeMerged((*map)[0].get(), (*map)[1].get(), rule, notMovable, notMergeable));
    EXPECT_FALSE(notMovable);
    EXPECT_FALSE(notMergeable) << "both are on a chain; there is just no rule";
    EXPECT_EQ(rule, nullptr);
}

// One good configuration and board are set up once, and the refused ones then come one after
// another. The checks at the end hold only if none of them changed a part of the state before it
// threw.
TEST_F(MergeModelConfigTest, AConfigurationWithoutCatalogueOrChainsIsRefusedAndChangesNothing) {
    Configure(SmallCatalogue);
    auto map = std::make_shared<FieldStateMap>(FieldStateMap{{0, Item("wood_1")}});
    model->UpdateState(map, 36, 6);
    int updates = 0;
    const auto subscription = model->ItemConfigsUpdated.Subscribe([&] { ++updates; });

    // In order: no items, no chains, a null item after a valid one, a null chain, and a chain
    // without its merge rules. An empty list of rules is a different case from a missing one.
    const std::vector<const char*> refused = {
        R"({"itemGroups":[]})",
        R"({"items":[]})",
        R"({"items":[{"id":"a"},null],"itemGroups":[]})",
        R"({"items":[],"itemGroups":[null]})",
        R"({"items":[],"itemGroups":[{"id":"g"}]})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(Configure(text), Platform::Core::InvalidOperationException) << text;
    }
    EXPECT_THROW(model->UpdateConfig(nullptr), Platform::Core::ArgumentNullException);
    EXPECT_EQ(updates, 0);
    EXPECT_NE(ConfigOf("wood_1"), nullptr);
    EXPECT_EQ(ResultOf("wood_1"), "wood_2");
    ASSERT_TRUE(model->Field().has_value());
    // The count is still 1, so the refusals also left the items on the board counted.
    EXPECT_EQ(model->GetAvailableCount("wood_1"), 1);
}

// The second configuration has the same text as the first: the board goes even when the catalogue
// stays equal, because the items on it were tied to the entries of the old one.
TEST_F(MergeModelConfigTest, ANewConfigurationDropsTheBoardUntilTheNextOne) {
    Configure(SmallCatalogue);
    model->UpdateState(std::make_shared<FieldStateMap>(FieldStateMap{{0, Item("wood_1")}}), 36, 6);
    ASSERT_EQ(model->FreeCellsCount(), 35);
    int updates = 0;
    // The board is read inside the handler because a listener may ask the model at once; it must
    // find the new state there, not the old board.
    const auto subscription = model->ItemConfigsUpdated.Subscribe([&] {
        ++updates;
        EXPECT_FALSE(model->Field().has_value()) << "raised after the change";
    });

    Configure(SmallCatalogue);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(model->Field().has_value());
    EXPECT_TRUE(model->ItemsAvailableCount().empty());
    // Without a board there are no cells, so the answer is 0 and not the 36 of the former size.
    EXPECT_EQ(model->FreeCellsCount(), 0);
    // Asking by index without a board gives false instead of an exception.
    EXPECT_EQ(model->CanBeMerged(0, 1), false);
}

TEST_F(MergeModelConfigTest, BlockerPricesByLevelAndBubbleDropsFromTheIdTheChainOrTheConfiguration) {
    Configure(R"({
      "items": [{"id": "a1"}, {"id": "a2"}, {"id": "b1"}, {"id": "b2"}, {"id": "c1"}, {"id": "c2"}, {"id": "z"}],
      "itemGroups": [
        {"id": "a", "mergeRules": [{"recipe": "a1", "result": {"id": "a2"}}],
         "bubbleDropVariants": {"a1": [{"weight": 1, "dropState": {"id": "a1"}}]},
         "defaultBubbleDropVariants": [{"weight": 1, "dropState": {"id": "a2"}}]},
        {"id": "b", "mergeRules": [{"recipe": "b1", "result": {"id": "b2"}}]},
        {"id": "c", "mergeRules": [{"recipe": "c1", "result": {"id": "c2"}}], "defaultBubbleDropVariants": []}
      ],
      "defaultBubbleTimeToActivate": 90,
      "defaultBubbleDropVariants": [{"weight": 0, "dropState": {"id": "c1"}}, {"weight": 2, "dropState": {"id": "z"}}],
      "blockerUnlockPrice": [{"type": "hard", "value": 5}, {"type": "star", "value": 10}]
    })");
    // The level is an index into the price list: 0 gives the price of 5, 1 the star price, and
    // both -1 and 2 lie outside the two entries and give null.
    EXPECT_EQ(model->GetUnlockPriceForBlocker(-1), nullptr);
    ASSERT_NE(model->GetUnlockPriceForBlocker(1), nullptr);
    EXPECT_EQ(model->GetUnlockPriceForBlocker(0)->Value(), 5);
    EXPECT_EQ(model->GetUnlockPriceForBlocker(1)->Type(), Balance::CurrencyType::Star);
    EXPECT_EQ(model->GetUnlockPriceForBlocker(2), nullptr);
    EXPECT_EQ(model->DefaultBubbleTimeToActivate(), 90.f);

    struct Case {
        const char* id;
        const char* firstDrop; // of the list chosen; "" for an empty list
    };
    // The first list that exists wins, from the id to the chain to the configuration. a1 has its
    // own list, and a2 takes the default of chain a. Chain b has no default and z has no chain, so
    // both take the configuration's list. Chain c has an empty default, which counts as a list, so
    // c2 gets no drops instead of the configuration's. The zero-weight c1 is still first in the
    // list; weights matter only when one is drawn.
    for (const Case& c : std::vector<Case>{{"a1", "a1"}, {"a2", "a2"}, {"b1", "c1"}, {"z", "c1"}, {"c2", ""}}) {
        const ItemDropVariantList* drops = model->GetBubbleDrop(c.id);
        ASSERT_NE(drops, nullptr) << c.id;
        EXPECT_EQ(drops->empty() ? "" : drops->front()->DropState()->Id(), c.firstDrop) << c.id;
    }

    // The weighted pick draws over the positive weights only.
    std::vector<std::pair<int, int>> draws;
    // The weights 0 and 2 add up to 2, so one number is drawn from 0 up to but not including 2.
    // The answer 1 lands on z, as c1 takes up no part of that range.
    const auto drawn = model->GetBubbleDrop("b1", [&](std::int32_t min, std::int32_t max) {
        draws.emplace_back(min, max);
        return 1;
    });
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Id(), "z");
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(model->GetBubbleDrop("c2", [](std::int32_t, std::int32_t) { return 0; }), nullptr);

    // This configuration has no bubble drops at any level, so the list itself is null, unlike the
    // empty list that c2 got above.
    Configure(SmallCatalogue);
    EXPECT_EQ(model->GetBubbleDrop("wood_1"), nullptr) << "nobody says";
    EXPECT_EQ(model->GetBubbleDrop("wood_1", [](std::int32_t, std::int32_t) { return 0; }), nullptr);
}

// Checks the shipped data as a whole, so a change to that asset may need the ranges and counts
// below to change with it.
TEST_F(MergeModelConfigTest, TheShippedConfigurationIsAPlayableCatalogue) {
    const auto config = ReadMergeConfig(ReadAssetText(ShippedMergeConfigPath));
    model->UpdateConfig(config);
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);

    // Every chain runs its tiers in order, and every tier is a catalogue item of that chain.
    ASSERT_TRUE(config->ItemGroups().has_value());
    EXPECT_GE(config->ItemGroups()->size(), 4u);
    for (const auto& group : *config->ItemGroups()) {
        // The merge sequence is the chain's ids in tier order; the position in it is compared with
        // the tier the model gave the entry.
        const auto& sequence = group->MergeSequence();
        EXPECT_GE(sequence.size(), 5u) << group->Id();
        EXPECT_LE(sequence.size(), 8u) << group->Id();
        for (std::size_t tier = 0; tier < sequence.size(); ++tier) {
            const auto entry = ConfigOf(sequence[tier]);
            ASSERT_NE(entry, nullptr) << sequence[tier];
            EXPECT_EQ(entry->Grade(), static_cast<std::int32_t>(tier)) << sequence[tier];
            EXPECT_EQ(entry->Group()->Id(), group->Id()) << sequence[tier];
            // The last tier has nothing to merge into, so it must have no rule; the others must
            // lead to the next id.
            EXPECT_EQ(ResultOf(sequence[tier]), tier + 1 < sequence.size() ? sequence[tier + 1] : "no rule");
        }
    }

    // Everything that can drop is in the catalogue: extra drops, bubble contents, generator drops.
    std::set<std::string> drops;
    // A null list counts as empty. The conditional makes a temporary list, which the range-for
    // keeps alive for the whole loop. Variants without a drop state are passed over, since they
    // name no item.
    const auto collect = [&](const ItemDropVariantList* variants) {
        for (const auto& variant : variants ? *variants : ItemDropVariantList{}) {
            if (variant->DropState()) {
                drops.insert(variant->DropState()->Id());
            }
        }
    };
    int generators = 0;
    int boosters = 0;
    for (const auto& item : model->Items()) {
        collect(model->GetBubbleDrop(item->Id()));
        for (const auto& variant : item->DropVariants()) {
            drops.insert(variant->DropState()->Id());
        }
        // An entry counts as a generator if it holds charges, regains them over time and has
        // something to drop; lacking one of the three is enough to leave it out.
        if (item->ChargesMax() > 0 && item->ChargeTime() > 0 && !item->DropVariants().empty()) {
            ++generators;
        }
        boosters += ItemExtensions::IsBooster(item.get()) ? 1 : 0;
        std::shared_ptr<MergeRule> rule;
        if (model->TryGetMergeRule(item->Id(), rule)) {
            for (const auto& variant : rule->ExtraDropVariants()) {
                if (variant->DropState()) {
                    drops.insert(variant->DropState()->Id());
                    // An extra drop is put on the board by a merge, and a blocker there would take
                    // up a cell that the player has to pay to open.
                    EXPECT_NE(variant->DropState()->Modifier(), ItemModifier::Blocker);
                }
            }
        }
    }
    // The ids were gathered in a set, so an id that drops from many places is looked up once and
    // fails once.
    for (const auto& id : drops) {
        EXPECT_NE(ConfigOf(id), nullptr) << id;
    }
    EXPECT_EQ(generators, 2);
    EXPECT_EQ(boosters, 2);
    EXPECT_GT(model->DefaultBubbleTimeToActivate(), 0.f);
    EXPECT_NE(model->GetUnlockPriceForBlocker(0), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge
