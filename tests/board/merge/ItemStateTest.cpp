/*
 * Checks how an item on the board keeps its charges, how it is copied and created, and how it is
 * written to and read from JSON. Charges are not ticked by a timer: reading them at a given moment
 * works out what was earned since the last charge time and stores the result in the item. The copy
 * constructor relies on the same reading, so it changes its source as well. Times are counted from
 * the fixture's Start, which stands for now.
 */
#include "board/merge/ItemState.h"

#include "tests/board/merge/MergeModelFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {
namespace {

using Platform::Core::DateTime;
using Testing::MergeModelFixture;

// Entries with charges: three a minute, none without regeneration, a limitless one, and one that earns
// 1024 charges a second.
constexpr const char* ChargedCatalogue = R"({
  "items": [
    {"id": "pouch", "type": "item", "chargeTime": 60, "chargesMax": 3},
    {"id": "stone", "type": "item", "chargeTime": 0, "chargesMax": 3},
    {"id": "well", "type": "item", "chargeTime": 60},
    {"id": "spring", "type": "item", "chargeTime": 0.0009765625, "chargesMax": 2000000000},
    {"id": "wood_1", "type": "item"}
  ],
  "itemGroups": []
})";

class ItemStateTest : public MergeModelFixture {
protected:
    ItemStateTest() { Configure(ChargedCatalogue); }

    // The lookup's result is dropped, so the id must be one from ChargedCatalogue; the tests pass
    // no others.
    std::shared_ptr<const IItemConfig> ConfigOf(const std::string& id) const {
        std::shared_ptr<const IItemConfig> config;
        model->TryGetItemConfig(id, config);
        return config;
    }

    // An item of `id` with its entry, `charges` left and the charge counted from `secondsAgo` before now.
    std::shared_ptr<ItemState> Charged(const std::string& id, std::int32_t charges, std::optional<double> secondsAgo) {
        // Sets the entry and the counters directly, so a test can build states such as charges not
        // set or a last charge in the future (negative secondsAgo). Without secondsAgo the time
        // stays unset.
        auto item = Item(id);
        item->SetConfig(ConfigOf(id));
        item->SetChargesLeft(charges);
        if (secondsAgo) {
            item->SetLastChargeTime(Start.AddSeconds(-*secondsAgo));
        }
        return item;
    }
};

TEST_F(ItemStateTest, ChargesRegenerateWhenRead) {
    struct Case {
        const char* name;
        const char* id;
        std::int32_t charges;
        std::optional<double> secondsAgo; // none: never charged
        std::int32_t expectedCharges;
        std::optional<double> expectedSecondsAgo; // none: unset
    };
    // In the first row 150 s at 60 s a charge earn 2 and leave 30 s running. For well, 400 s are
    // six charges and 40 s, but without a limit the count ends at -1. For spring, 2,592,000 s
    // times 1024 is 2,654,208,000, above the 32-bit maximum, so the sum has to be capped at
    // 2,000,000,000 before it is narrowed.
    const std::vector<Case> cases = {
        {"two charges earned, half of the next carries over", "pouch", 0, 150, 2, 30},
        {"one second short of a charge", "pouch", 1, 59, 1, 59},
        {"exactly one charge", "pouch", 1, 60, 2, 0},
        {"capped at the limit", "pouch", 2, 600, 3, 0},
        {"a full item restarts its timer", "pouch", 3, 500, 3, 0},
        {"the clock behind the charge time", "pouch", 1, -20, 1, -20},
        {"never charged starts now", "pouch", 1, std::nullopt, 1, 0},
        {"charges not set fill up and start now", "pouch", -1, 400, 3, 0},
        {"no regeneration clears the time", "stone", 1, 400, 1, std::nullopt},
        {"no limit ends at not set", "well", 5, 400, -1, 40},
        {"charges beyond 32 bits fill the item", "spring", 1, 30 * 86400, 2000000000, 0},
    };
    for (const auto& c : cases) {
        const auto item = Charged(c.id, c.charges, c.secondsAgo);
        const ChargeState state = item->GetChargeState(Start);
        EXPECT_EQ(state.ChargesLeft, c.expectedCharges) << c.name;
        // A default DateTime is how the item marks a time that is not set.
        const DateTime expectedTime = c.expectedSecondsAgo ? Start.AddSeconds(-*c.expectedSecondsAgo) : DateTime();
        EXPECT_EQ(state.LastChargeTime, expectedTime) << c.name;
        // Reading stores the regenerated count, so the getter must agree with the returned state
        // afterwards.
        EXPECT_EQ(item->ChargesLeft(), state.ChargesLeft) << c.name << ": the read changes the item";
    }

    // Without an entry nothing regenerates and the time is cleared.
    auto loose = Item("pouch");
    // Built by Item alone, so no entry tells it a charge time or a limit; the single charge stays.
    loose->SetChargesLeft(1);
    loose->SetLastChargeTime(Start.AddSeconds(-400));
    EXPECT_EQ(loose->GetChargeState(Start), (ChargeState{1, DateTime()}));
}

TEST_F(ItemStateTest, ABoardCopyTakesTheChargesAsReadAndStartsABubbleTimer) {
    struct Case {
        ItemModifier modifier;
        std::optional<double> activatedSecondsAgo;
        std::optional<double> expectedSecondsAgo; // none: unset
    };
    // A bubble without an activation time gets the moment of copying, and one that has a time
    // keeps it. For other modifiers the time is dropped, even though the source had one.
    const std::vector<Case> cases = {
        {ItemModifier::Bubble, std::nullopt, 0}, // the timer starts with the copy
        {ItemModifier::Bubble, 90, 90},
        {ItemModifier::None, 90, std::nullopt},
        {ItemModifier::Locked, 90, std::nullopt},
    };
    for (const auto& c : cases) {
        // 0 charges and 150 s give 2 charges with 30 s carried over, which both the copy and the
        // source must show below.
        auto source = Charged("pouch", 0, 150);
        source->SetModifier(c.modifier);
        source->SetModifierLevel(2);
        source->SetTimeToActivate(12.5f);
        if (c.activatedSecondsAgo) {
            source->SetActivationTime(Start.AddSeconds(-*c.activatedSecondsAgo));
        }
        const ItemState copy(*source, Start);
        const auto name = Platform::Json::EnumToString(c.modifier);
        EXPECT_EQ(copy.Id(), "pouch") << name;
        EXPECT_EQ(copy.Modifier(), c.modifier) << name;
        EXPECT_EQ(copy.ModifierLevel(), 2) << name;
        EXPECT_EQ(copy.ChargesLeft(), 2) << name;
        EXPECT_EQ(copy.LastChargeTime(), Start.AddSeconds(-30)) << name;
        EXPECT_EQ(source->ChargesLeft(), 2) << name << ": the source regenerated too";
        EXPECT_EQ(copy.ActivationTime(), c.expectedSecondsAgo ? Start.AddSeconds(-*c.expectedSecondsAgo) : DateTime())
            << name;
        EXPECT_EQ(copy.TimeToActivate(), 12.5f) << name;
        // Compares pointers: the copy shares the entry and does not duplicate it.
        EXPECT_EQ(copy.GetConfig(), source->GetConfig()) << name;
    }
}

TEST_F(ItemStateTest, AFreshItemOfAnEntryHasItsFullCharges) {
    // Built from the entry alone, with no clock passed in, so the charges start at the limit and
    // the charge time stays unset.
    const ItemState charged(ConfigOf("pouch"));
    EXPECT_EQ(charged.Id(), "pouch");
    EXPECT_EQ(charged.ChargesLeft(), 3);
    EXPECT_EQ(charged.Modifier(), ItemModifier::None);
    EXPECT_EQ(charged.LastChargeTime(), DateTime());
    EXPECT_EQ(ItemState(ConfigOf("wood_1")).ChargesLeft(), -1) << "the entry has no charges";
}

TEST(ItemStateJsonTest, WrittenWithEveryFieldAndReadWithDefaults) {
    // The text is compared whole, so field order, the names of enum values and the form of unset
    // times are all part of what is checked.
    EXPECT_EQ(Platform::Json::Serialize(ItemState()),
              R"({"id":"","modifier":"none","modifierLevel":0,"chargesLeft":-1,)"
              R"("lastChargeTime":"0001-01-01T00:00:00","activationTime":"0001-01-01T00:00:00","timeToActivate":0.0})");

    ItemState bubble;
    bubble.SetId("fruit_3");
    bubble.SetModifier(ItemModifier::Bubble);
    // The UTC kind is what puts the Z at the end of the written time; the unset time above it has
    // none.
    bubble.SetActivationTime(DateTime(2024, 5, 1, 9, 30, 0, Platform::Core::DateTimeKind::Utc));
    bubble.SetTimeToActivate(1.5f);
    EXPECT_EQ(
        Platform::Json::Serialize(bubble),
        R"({"id":"fruit_3","modifier":"bubble","modifierLevel":0,"chargesLeft":-1,)"
        R"("lastChargeTime":"0001-01-01T00:00:00","activationTime":"2024-05-01T09:30:00Z","timeToActivate":1.5})");

    // Field names match regardless of case here: ID and ModifierLevel reach the fields that are
    // written as id and modifierLevel.
    const auto read = Platform::Json::Deserialize<ItemState>(R"({"ID":"wood_1","modifier":3,"ModifierLevel":2})");
    EXPECT_EQ(read.Id(), "wood_1");
    EXPECT_EQ(read.Modifier(), ItemModifier::Blocker) << "numbers name the modifier too";
    EXPECT_EQ(read.ModifierLevel(), 2);
    EXPECT_EQ(read.ChargesLeft(), -1) << "absent charges are not set";
    // The entry is not part of the JSON, so an item that has just been read has none until one is
    // attached.
    EXPECT_EQ(read.GetConfig(), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge
