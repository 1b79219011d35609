// The field keeper's reweighting on a real board model: the lineups, the conditions and the effects.
#include "economy/fieldkeeper/FieldKeeperRecords.h"
#include "economy/fieldkeeper/FieldKeeperService.h"
#include "economy/quest/IQuestModel.h"
#include "tests/economy/merge/BoardServicesFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace Quillmoor::Fablegrove::FieldKeeper::Testing {
namespace {

using Merge::ItemModifier;

// Completion is derived from the two numbers, so {3, 1} is an open goal that still wants two items
// and {2, 2} a completed one.
class FakeGoal final : public Quest::IGoal {
public:
    FakeGoal(std::string id, int count, int progress) : _id(std::move(id)), _count(count), _progress(progress) {}
    const std::string& Id() const override { return _id; }
    std::int32_t Count() const override { return _count; }
    std::int32_t Progress() const override { return _progress; }
    bool IsCompleted() const override { return _progress >= _count; }

private:
    std::string _id;
    int _count;
    int _progress;
};

// A quest that is nothing but its goals: it stays uncompleted even when all of them are done, and
// it has no reward. The goals are public so that a test can fill them in after construction.
class FakeQuest final : public Quest::IQuest {
public:
    std::int32_t Id() const override { return 1; }
    std::int32_t ParentProgress() const override { return 0; }
    Platform::Core::ReadOnlyList<const Quest::IGoal> Goals() const override { return goals; }
    std::shared_ptr<const Reward::RewardData> Reward() const override { return nullptr; }
    bool IsCompleted() const override { return false; }
    bool IsCandidate(const std::string&) const override { return false; }
    std::vector<std::shared_ptr<FakeGoal>> goals;
};

// Quests() returns an optional that holds a value even when no quest was added, so a reader gets
// an empty list here and not nullopt.
class FakeQuests final : public Quest::IQuestModel {
public:
    bool Exists() const override { return true; }
    std::optional<Platform::Core::ReadOnlyList<const Quest::IQuest>> Quests() const override { return quests; }
    bool IsCandidate(const std::string&) const override { return false; }
    std::vector<std::shared_ptr<FakeQuest>> quests;
};

class FieldKeeperTest : public Merge::Testing::BoardServicesTest {
protected:
    // Takes the whole JSON array with its brackets and wraps it in an object under "rules". Each
    // call hands the keeper a new configuration, so a test can go through several rule sets on one
    // board.
    void Rules(const std::string& rules) {
        keeper->SetFieldKeeperConfig(
            std::make_shared<FieldKeeperConfig>(Platform::Json::Deserialize<FieldKeeperConfig>(R"({"rules":)" + rules + "}")));
    }
    // The weights the rules give variants of these ids and weights at `location`.
    std::vector<std::int32_t> Weights(FieldKeeperLocation location, const std::vector<std::pair<const char*, int>>& variants,
                                      const Merge::IItemState* source = nullptr) {
        // Builds the drop list as JSON text: {"flower_1", 7} becomes
        // [{"weight":7,"dropState":{"id":"flower_1"}}]. The text starts as the one character "[",
        // so a size above 1 means that an entry is already there and a comma is due.
        std::string json = "[";
        for (const auto& [id, weight] : variants) {
            json += (json.size() > 1 ? "," : "");
            json += R"({"weight":)" + std::to_string(weight) + R"(,"dropState":{"id":")" + id + R"("}})";
        }
        // The parsed variants go into the member first and the list is filled from there, so they
        // outlive the call. The next call replaces them.
        held = Platform::Json::Deserialize<Merge::ItemDropVariantList>(json + "]");
        DropVariantList list(held.begin(), held.end());
        std::vector<std::int32_t> weights;
        // The weights are read from the list the keeper returns, in its order, and not from
        // `held`.
        for (const auto& variant : keeper->ApplyKeeperToLocation(location, list, source)) {
            weights.push_back(variant->Weight());
        }
        return weights;
    }
    Merge::ItemDropVariantList held;
};

// A tier weighs twice the one before it: 1, 2, 4. Flower therefore has three items of tier 1, the
// locked one among them, and one of tier 2, 3 + 2 = 5, while stone_3 alone gives 4. Bubble and
// blocker would have added 4 each. The bramble is on no chain, so the sum stays 5 + 4 = 9.
TEST_F(FieldKeeperTest, TheFieldLineupWeighsTheMergeableItemsOfEveryChainByTheirTier) {
    Place(0, "flower_1");
    Place(1, "flower_1");
    Place(2, "flower_2");
    Place(3, "stone_3");
    Place(4, "flower_1", ItemModifier::Locked);
    Place(5, "flower_3", ItemModifier::Bubble);
    Place(6, "flower_3", ItemModifier::Blocker);
    Place(7, "bramble");
    // A factor of 100 leaves the weight as it is; the rule and the pass below serve only to run
    // the keeper over the board before its lineup weights are read.
    Rules(R"([{"effect": {"type": "AdjustWeightByFactor", "weightFactor": 100}}])");
    Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 1}});
    EXPECT_EQ(keeper->GetFieldLineupWeight("flower"), 1 + 1 + 2 + 1) << "the locked item counts, bubble and blocker not";
    EXPECT_EQ(keeper->GetFieldLineupWeight("stone"), 4);
    EXPECT_EQ(keeper->FieldLineupWeightsSum(), 9);
    EXPECT_EQ(keeper->GetFieldLineupWeight("none"), 0);
}

TEST_F(FieldKeeperTest, TheLineupFactorIsTheChainsShareOfTheOthersOrTheLargestValueWhenTheyWeighLessThanOne) {
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    // The factor is weight * 100 / (sum - weight), truncated: 1 of 4 gives 100 / 3 = 33 and 3 of 4
    // gives 300 / 1 = 300. For 4 of 4 and 0 of 0 the others weigh 0, for 5 of 4 they weigh -1;
    // these cases yield the largest value instead of a division.
    const std::vector<std::tuple<int, int, int>> cases = {
        {4, 8, 100}, {1, 4, 33}, {3, 4, 300}, {4, 4, Max}, {0, 0, Max}, {5, 4, Max}};
    for (const auto& [weight, sum, factor] : cases) {
        EXPECT_EQ(ALineupCondition::Factor(weight, sum), factor) << weight << " of " << sum;
    }
}

// Both ends of a lineup range are inclusive, for the weight as for the factor: 4 to 4 matches a
// weight of 4, and 100 to 100 a factor of 100. A bound left out does not restrict. The two quest
// cases sit on either side of the largest value, 2147483647, which an upper bound one lower
// already shuts out.
TEST_F(FieldKeeperTest, LineupConditionsTestTheChainsWeightAndFactor) {
    Place(0, "flower_1");
    Place(1, "flower_1");
    Place(2, "flower_2");
    Place(3, "stone_3");
    // flower weighs 4 of 8: w = 4, f = 4 * 100 / 4 = 100; stone likewise. Without quests the quest lineup
    // is empty: w = 0 and f is the largest value.
    const std::vector<std::tuple<const char*, bool>> cases = {
        {R"({"type": "FieldLineup", "groupId": "flower", "from": 4, "to": 4})", true},
        {R"({"type": "FieldLineup", "groupId": "flower", "from": 5})", false},
        {R"({"type": "FieldLineup", "fromFactor": 100, "toFactor": 100})", true},
        {R"({"type": "FieldLineup", "toFactor": 99})", false},
        {R"({"type": "fieldlineup", "groupId": "stone", "to": 3})", false},
        {R"({"type": "QuestLineup", "groupId": "flower", "toFactor": 2147483646})", false},
        {R"({"type": "QuestLineup", "groupId": "flower", "fromFactor": 2147483647})", true},
    };
    for (const auto& [condition, matches] : cases) {
        SCOPED_TRACE(condition);
        Rules(std::string(R"([{"condition": )") + condition +
              R"(, "effect": {"type": "AdjustWeightByFactor", "weightFactor": 50}}])");
        // A matching condition halves the weight, 100 * 50 / 100 = 50; otherwise the rule leaves
        // 100.
        EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 100}}), std::vector<int>{matches ? 50 : 100});
    }
}

// A goal adds what is still missing times the weight of its tier. For flower_3 that is 3 - 1 = 2
// items of weight 1 << 2 = 4, so 8, and since the other three goals add nothing, 8 is also the
// sum.
TEST_F(FieldKeeperTest, TheQuestLineupWeighsWhatTheQuestsStillWant) {
    auto quests = std::make_shared<FakeQuests>();
    auto quest = std::make_shared<FakeQuest>();
    quest->goals = {std::make_shared<FakeGoal>("flower_3", 3, 1), std::make_shared<FakeGoal>("stone_2", 2, 2),
                    std::make_shared<FakeGoal>("bramble", 5, 0), std::make_shared<FakeGoal>("unknown", 5, 0)};
    quests->quests = {quest};
    // A service of its own, because the quests are passed in at construction; it shares the board
    // model and the balance with the fixture.
    FieldKeeperService own(quests, model, balance);
    // The one rule is empty, with neither condition nor effect, yet the rule list is not. As in
    // the field lineup test, the keeper makes a pass over a drop before the weights are read.
    own.SetFieldKeeperConfig(
        std::make_shared<FieldKeeperConfig>(Platform::Json::Deserialize<FieldKeeperConfig>(R"({"rules":[{}]})")));
    const auto variants = Platform::Json::Deserialize<Merge::ItemDropVariantList>(R"([{"weight":1}])");
    own.ApplyToMachineDrop(DropVariantList(variants.begin(), variants.end()));
    EXPECT_EQ(own.GetQuestLineupWeight("flower"), (3 - 1) << 2);
    EXPECT_EQ(own.GetQuestLineupWeight("stone"), 0) << "a completed goal adds nothing";
    EXPECT_EQ(own.QuestLineupWeightsSum(), 8) << "items off every chain or the catalogue add nothing";
}

// Effects compound in rule order, each a 32-bit product divided by 100 and truncated toward zero.
TEST_F(FieldKeeperTest, FactorsTruncateAndCompoundInRuleOrder) {
    // 7 * 50 / 100 is 3.5 and becomes 3; with -50 it becomes -3, not -4, and a negative weight is
    // not raised to 0. Order matters because every step truncates: 3 is halved to 1 and then
    // doubled to 2, where a single combined factor of 100 would have kept 3. The plain
    // FieldKeeperEffect changes nothing, and a rule for another location is passed over, or its
    // factor 0 would have given 0.
    const std::vector<std::tuple<const char*, int, int>> cases = {
        {R"([{"effect": {"type": "AdjustWeightByFactor", "weightFactor": 50}}])", 7, 3},
        {R"([{"effect": {"type": "AdjustWeightByFactor", "weightFactor": -50}}])", 7, -3},
        {R"([{"effect": {"type": "AdjustWeightByFactor", "weightFactor": 200}},
             {"effect": {"type": "AdjustWeightByFactor", "weightFactor": 50}}])", 100, 100},
        {R"([{"effect": {"type": "AdjustWeightByFactor", "weightFactor": 50}},
             {"effect": {"type": "AdjustWeightByFactor", "weightFactor": 200}}])", 3, 2},
        {R"([{"effect": {"type": "FieldKeeperEffect"}}])", 7, 7},
        {R"([{"locationFilter": "bubbleActivate", "effect": {"type": "AdjustWeightByFactor", "weightFactor": 0}}])", 7, 7},
    };
    for (const auto& [rules, weight, adjusted] : cases) {
        SCOPED_TRACE(rules);
        Rules(rules);
        EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", weight}}), std::vector<int>{adjusted});
    }
}

// Balance and item count are both exactly 10, so the bounds show their difference: "to": 10 fails
// for the currency and holds for the count. The lower bound of the currency is inclusive, as 10 to
// 11 matches. A count without an item filter does not match, even though its range would allow 10.
TEST_F(FieldKeeperTest, CurrencyBoundsExcludeTheirTopAndCountBoundsIncludeIt) {
    Balance::BalanceState ten;
    ten.CurrencyStates[Balance::CurrencyType::Hard].SetValue(10);
    balance->UpdateBalanceState(ten, true);
    for (std::int32_t cell = 0; cell < 10; ++cell) {
        Place(cell, "stone_1");
    }
    const std::vector<std::tuple<const char*, int>> cases = {
        {R"({"type": "CurrencyBalance", "currencyType": "hard", "to": 10})", 100},
        {R"({"type": "CurrencyBalance", "currencyType": "hard", "from": 10, "to": 11})", 50},
        {R"({"type": "FieldCount", "itemFilter": {"id": "stone_1"}, "to": 10})", 50},
        {R"({"type": "FieldCount", "itemFilter": {"groupId": "stone", "gradeTo": 0}, "from": 11})", 100},
        {R"({"type": "FieldCount", "to": 10})", 100},
    };
    for (const auto& [condition, weight] : cases) {
        SCOPED_TRACE(condition);
        Rules(std::string(R"([{"condition": )") + condition +
              R"(, "effect": {"type": "AdjustWeightByFactor", "weightFactor": 50}}])");
        EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 100}}), std::vector<int>{weight});
    }
}

TEST_F(FieldKeeperTest, FiltersNeedTheirItemsAndARuleWithoutConditionTestsNone) {
    Place(0, "flower_2");
    // The item on the board serves as the source of the merge drop below.
    const auto merged = (*model->Field())[0];
    // Closes the rule object and the array that the lambda below opens with "[{", so each rule
    // text is just the middle part, without braces or trailing comma.
    const char* halve = R"(, "effect": {"type": "AdjustWeightByFactor", "weightFactor": 50}}])";
    const auto rules = [&](const char* rule) { Rules(std::string("[{") + rule + halve); };

    // The plain condition type adds no test of its own, which leaves the source filter to decide.
    // It fails when there is no source and passes for the flower_2 handed in at the merge.
    rules(R"("sourceFilter": {"groupId": "flower"}, "condition": {"type": "FieldKeeperCondition"})");
    EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 100}}), std::vector<int>{100})
        << "no source item at the drop machine";
    EXPECT_EQ(Weights(FieldKeeperLocation::MergeExtraDrop, {{"flower_1", 100}}, merged.get()), std::vector<int>{50});

    // An empty condition object still counts as a condition, so the variant filter is applied:
    // flower_1 is below the grade and the tonic is not let through, which leaves flower_3 as the
    // one halved.
    rules(R"("dropVariantFilter": {"type": "item", "gradeFrom": 1}, "condition": {})");
    EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 100}, {"flower_3", 100}, {"tonic", 100}}),
              (std::vector<int>{100, 50, 100}));

    // Without a condition the source filter is ignored, though there is no source here at all. The
    // location filter does not depend on a condition: the bubbleActivate case of the factor test
    // has none and is still held back.
    rules(R"("locationFilter": "mergeExtraDrop", "sourceFilter": {"id": "nothing"})");
    EXPECT_EQ(Weights(FieldKeeperLocation::MergeExtraDrop, {{"flower_1", 100}, {"tonic", 100}}),
              (std::vector<int>{50, 50}))
        << "no condition: the filters are not tested";
}

TEST_F(FieldKeeperTest, AConditionOfAnUnknownTypeIsLoggedAndItsRuleSkipped) {
    Rules(R"([{"condition": {"type": "MoonPhase"}, "effect": {"type": "AdjustWeightByFactor", "weightFactor": 0}},
              {"effect": {"type": "AdjustWeightByFactor", "weightFactor": 50}}])");
    // The rule keeps its place in the list and is only marked, so indices stay as configured. Its
    // factor 0 is not applied, while the next rule still is: 100 becomes 50, not 0.
    EXPECT_TRUE(keeper->Config()->Rules[0]->IsSkipped());
    EXPECT_EQ(log.Count("MoonPhase"), 1u);
    EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 100}}), std::vector<int>{50});
}

TEST_F(FieldKeeperTest, RulesWriteBackWithTheirTypeNames) {
    // Reading is lenient: the key "Type" with a capital, type names in lower case and the currency
    // as a number. Writing always gives one form, with the key "type", the registered spelling and
    // the currency by name.
    const auto config = Platform::Json::Deserialize<FieldKeeperConfig>(
        R"({"rules":[{"condition":{"Type":"currencybalance","currencyType":1,"to":5},
                     "effect":{"type":"adjustweightbyfactor","weightFactor":30}}]})");
    const auto written = Platform::Json::ToJson(config);
    EXPECT_EQ(written["rules"][0]["condition"]["type"], "CurrencyBalance");
    EXPECT_EQ(written["rules"][0]["condition"]["currencyType"], "hard");
    EXPECT_EQ(written["rules"][0]["effect"]["type"], "AdjustWeightByFactor");
    EXPECT_EQ(written["rules"][0]["effect"]["weightFactor"], 30);
}

// The weight 7 passes through unchanged before this test sets rules and again with an empty rule
// array. The last case turns it round: there is a rule, but no variants for it to work on.
TEST_F(FieldKeeperTest, WithoutRulesOrVariantsTheListComesBackAsItIs) {
    EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 7}}), std::vector<int>{7});
    Rules("[]");
    EXPECT_EQ(Weights(FieldKeeperLocation::DropMachine, {{"flower_1", 7}}), std::vector<int>{7});
    Rules(R"([{"effect": {"type": "AdjustWeightByFactor", "weightFactor": 0}}])");
    EXPECT_TRUE(keeper->ApplyToMachineDrop({}).empty());
}

} // namespace
} // namespace Quillmoor::Fablegrove::FieldKeeper::Testing
