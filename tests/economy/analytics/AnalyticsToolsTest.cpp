/*
 * Checks how economy data is flattened into ordered analytics properties and how quests become
 * plain records for serialization. Several tests pass one AnalyticsProperties through more than
 * one call, because later calls build on the keys already there. Results are mostly compared as
 * dumped JSON text, so the order of the keys matters as much as their values. Null and empty input
 * must leave the properties untouched.
 */
#include "economy/analytics/AnalyticsTools.h"

#include "board/merge/ItemState.h"
#include "board/merge/ItemValue.h"
#include "platform/json/JsonBinding.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace Quillmoor::Fablegrove::Analytics {
namespace {

using Balance::CurrencyType;
using Balance::CurrencyValue;

// Builds a reward from currency amounts alone; its other two parts are absent rather than empty
// lists.
Reward::RewardData Currencies(std::vector<CurrencyValue> values) {
    return Reward::RewardData(std::move(values), std::nullopt, std::nullopt);
}

TEST(EconomyAnalyticsToolsTest, ARewardSumsItsAmountsPerCurrencyOntoTheDeltaAlreadyThere) {
    // A price written as spent nets out with a reward in the same currency.
    Purchase::Product product;
    product.SetPriceType(Purchase::ProductPriceType::Virtual);
    product.SetCurrencyType(CurrencyType::Hard);
    product.SetPriceValue(50);
    AnalyticsProperties properties;
    AnalyticsTools::AddPriceToAnalytics(properties, &product);
    const auto reward = Currencies({{CurrencyType::Energy, 5}, {CurrencyType::Hard, 20}, {CurrencyType::Energy, 10}});
    AnalyticsTools::AddToAnalytics(properties, &reward);
    // The price goes in as -50 and the reward's 20 is added to it, giving -30. The two Energy
    // entries become one delta, 5 + 10 = 15. The price already wrote Hard first, so the key order
    // needs the second case below.
    EXPECT_EQ(ToJson(properties).dump(), R"({"Hard":null,"HardDelta":-30,"Energy":null,"EnergyDelta":15})");

    // Hard, Star, Energy, Token, Dust is the order of the keys, whatever the reward's order.
    AnalyticsProperties ordered;
    // Dust is listed first, so keys written in the reward's own order would fail. Star appears as
    // 1 and -1: its sum is 0, and neither Star nor StarDelta may show up.
    const auto all = Currencies({{CurrencyType::Dust, 1}, {CurrencyType::Token, 1}, {CurrencyType::Energy, 1},
                                 {CurrencyType::Star, 1}, {CurrencyType::Hard, 1}, {CurrencyType::Star, -1}});
    AnalyticsTools::AddToAnalytics(ordered, &all);
    EXPECT_EQ(ToJson(ordered).dump(),
              R"({"Hard":null,"HardDelta":1,"Energy":null,"EnergyDelta":1,"Token":null,"TokenDelta":1,)"
              R"("Dust":null,"DustDelta":1})")
        << "a currency that sums to 0 is left out";
}

TEST(EconomyAnalyticsToolsTest, GameUnlocksAreIndexedAndOnlyTheirTemporaryPartsAboveZeroAreWritten) {
    // Create takes the minutes and then the tries of a temporary unlock. An unlock with both at 0
    // still uses up its number, so test becomes CasualUnlocked3 with nothing beside it.
    const Reward::RewardData reward(std::nullopt,
                                    Reward::IRewardData::GameUnlockList{Games::GameUnlockReward::Create("potions", 30, 0),
                                                                        Games::GameUnlockReward::Create("orangery", 0, 2),
                                                                        Games::GameUnlockReward::Create("test", 0, 0)},
                                    std::nullopt);
    AnalyticsProperties properties;
    AnalyticsTools::AddToAnalytics(properties, &reward);
    EXPECT_EQ(ToJson(properties).dump(), R"({"CasualUnlocked1":"potions","UnlockMinutes1":30,)"
                                         R"("CasualUnlocked2":"orangery","UnlockTries2":2,"CasualUnlocked3":"test"})");

    // A currency list that is present but empty adds no keys, and neither does a null reward. The
    // cast gives the null the pointer type of a reward.
    const Reward::RewardData empty(Reward::IRewardData::CurrencyList{}, std::nullopt, std::nullopt);
    AnalyticsProperties none;
    AnalyticsTools::AddToAnalytics(none, &empty);
    AnalyticsTools::AddToAnalytics(none, static_cast<const Reward::IRewardData*>(nullptr));
    EXPECT_TRUE(none.empty());
}

TEST(EconomyAnalyticsToolsTest, ProductsAddTheirPriceOnlyForGameCurrencyAndTheirAppStoreId) {
    // No price type is set, and the default does not count as game currency, so the 4.99 stays out
    // of the properties.
    Purchase::Product real;
    real.SetId("gems");
    real.SetPriceValue(4.99);
    real.SetStoreSpecificIds(std::map<std::string, std::string>{{Purchase::Product::AppStoreName, "store.gems"}});
    Purchase::Product virtualPack;
    virtualPack.SetId("energy");
    virtualPack.SetPriceType(Purchase::ProductPriceType::Virtual);
    // A fraction of a currency unit is rounded up before it is written as spent: 12.2 becomes 13
    // and shows as -13.
    virtualPack.SetPriceValue(12.2);
    virtualPack.SetCurrencyType(CurrencyType::Hard);

    AnalyticsProperties properties;
    AnalyticsTools::AddPriceToAnalytics(properties, &real);
    AnalyticsTools::AddPriceToAnalytics(properties, nullptr);
    AnalyticsTools::AddTransactionToAnalytics(properties, nullptr);
    EXPECT_TRUE(properties.empty());
    AnalyticsTools::AddTransactionToAnalytics(properties, &real);
    AnalyticsTools::AddPriceToAnalytics(properties, &virtualPack);
    EXPECT_EQ(ToJson(properties).dump(), R"({"StoreProductId":"store.gems","Hard":null,"HardDelta":-13})");

    AnalyticsProperties plain;
    AnalyticsTools::AddTransactionToAnalytics(plain, &virtualPack);
    EXPECT_EQ(plain.at("StoreProductId").ToText(), "energy") << "without an app-store entry: the product's own id";
}

TEST(EconomyAnalyticsToolsTest, BoardItemsAndItemValuesAreIndexedPairsOfKeys) {
    std::vector<std::shared_ptr<Merge::ItemState>> items;
    for (const auto modifier : {Merge::ItemModifier::None, Merge::ItemModifier::Bubble}) {
        auto item = std::make_shared<Merge::ItemState>();
        item->SetId(modifier == Merge::ItemModifier::None ? "flower_1" : "flower_2");
        item->SetModifier(modifier);
        items.push_back(item);
    }
    AnalyticsProperties properties;
    // The two names are key prefixes, and the position counted from 1 is appended to both.
    // Numbering starts over with the next call, so the boosters begin at 1 although two items were
    // written before them.
    AnalyticsTools::AddToAnalytics(properties, items, "Item", "Modifier");
    const std::vector<Merge::ItemValue> values{{"bomb", 2}, {"key", 1}};
    AnalyticsTools::AddToAnalytics(properties, values, "Booster", "Count");
    EXPECT_EQ(ToJson(properties).dump(), R"({"Item1":"flower_1","Modifier1":"None","Item2":"flower_2",)"
                                         R"("Modifier2":"Bubble","Booster1":"bomb","Count1":2,"Booster2":"key",)"
                                         R"("Count2":1})");
}

class FakeGoal final : public Quest::IGoal {
public:
    FakeGoal(std::string id, std::int32_t count, std::int32_t progress) : _id(std::move(id)), _count(count), _progress(progress) {}
    const std::string& Id() const override { return _id; }
    std::int32_t Count() const override { return _count; }
    std::int32_t Progress() const override { return _progress; }
    bool IsCompleted() const override { return _progress >= _count; }

private:
    std::string _id;
    std::int32_t _count;
    std::int32_t _progress;
};

// A quest whose fields the test fills in directly and the interface reads back. A null reward
// means a quest without one.
class FakeQuest final : public Quest::IQuest {
public:
    std::int32_t id = 0;
    std::vector<std::shared_ptr<FakeGoal>> goals;
    std::shared_ptr<const Reward::RewardData> reward;

    std::int32_t Id() const override { return id; }
    std::int32_t ParentProgress() const override { return 0; }
    Platform::Core::ReadOnlyList<const Quest::IGoal> Goals() const override { return goals; }
    std::shared_ptr<const Reward::RewardData> Reward() const override { return reward; }
    bool IsCompleted() const override { return false; }
    bool IsCandidate(const std::string&) const override { return false; }
};

TEST(EconomyAnalyticsToolsTest, QuestsBecomePlainRecordsWithTheirGoalsAndACopyOfTheirRewardWithoutItems) {
    auto first = std::make_shared<FakeQuest>();
    first->id = 7;
    first->goals = {std::make_shared<FakeGoal>("flower_3", 2, 1), std::make_shared<FakeGoal>("tree_1", 1, 0)};
    // The parsed reward has an item in it, so its absence from the record below shows that the
    // copy dropped it.
    first->reward = std::make_shared<const Reward::RewardData>(Platform::Json::Deserialize<Reward::RewardData>(
        R"({"currency":[{"type":"star","value":3}],"items":[{"id":"bomb","count":1}]})"));
    auto second = std::make_shared<FakeQuest>();
    second->id = 8;
    const std::vector<std::shared_ptr<const Quest::IQuest>> quests{first, second};

    const auto objects = AnalyticsTools::ToObject(quests);
    // The second quest shows two kinds of nothing: its empty goals are still written as an empty
    // array, while its null reward leaves out the key altogether.
    EXPECT_EQ(Platform::Json::Serialize(objects),
              R"([{"id":7,"goals":[{"progress":1,"id":"flower_3","count":2},{"progress":0,"id":"tree_1","count":1}],)"
              R"("reward":{"currency":[{"type":"star","value":3}]}},{"id":8,"goals":[]}])");
    EXPECT_EQ(AnalyticsTools::ToObject(static_cast<const Reward::IRewardData*>(nullptr)), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Analytics
