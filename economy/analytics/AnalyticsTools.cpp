/*
 * Writes purchases, rewards and quests into analytics properties, or copies them into plain
 * records for JSON. The property writers share one AnalyticsProperties object and build on the
 * framework's delta, paid and indexed-key helpers, so a price and a reward written to the same
 * object meet in the same delta keys. The ToObject functions touch no properties: they build new
 * records that hold no reference to the live quest or reward. A missing reward adds nothing as
 * properties and gives null as a record.
 */
#include "economy/analytics/AnalyticsTools.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "economy/reward/RewardExtensions.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "platform/json/JsonBinding.h"

#include <array>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Analytics::QuestGoalObject);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Analytics::QuestObject);
FG_JSON_INSTANTIATE(std::vector<Quillmoor::Fablegrove::Analytics::QuestObject>);

namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools {

using Balance::CurrencyType;

void AddPriceToAnalytics(AnalyticsProperties& properties, const Purchase::Product* product) {
    if (Purchase::ProductExtensions::IsVirtualCurrency(product)) {
        AddToAnalyticsAsPaid(properties, product);
    }
}

void AddTransactionToAnalytics(AnalyticsProperties& properties, const Purchase::IProduct* product) {
    if (product) {
        properties.insert_or_assign(AnalyticsDataKeys::StoreProductId, AnalyticsValue(product->StoreSpecificId()));
    }
}

// Each list is tested for presence, not for content, so an empty currency list is copied as an
// empty list while an absent one stays absent. Items are left out.
std::shared_ptr<Reward::RewardData> ToObject(const Reward::IRewardData* reward) {
    if (!reward) {
        return nullptr;
    }
    auto copy = std::make_shared<Reward::RewardData>();
    if (const auto& currency = reward->Currency()) {
        Reward::IRewardData::CurrencyList list;
        for (const auto& value : *currency) {
            list.emplace_back(value.Type(), value.Value());
        }
        copy->SetCurrency(std::move(list));
    }
    if (const auto& unlocks = reward->GameUnlock()) {
        Reward::IRewardData::GameUnlockList list;
        for (const auto& unlock : *unlocks) {
            // Each unlock is built anew from its id, minutes and tries, so the copy shares no
            // unlock objects with the source reward.
            list.push_back(
                Games::GameUnlockReward::Create(unlock.GameId(), unlock.TempUnlockMinutes(), unlock.TempUnlockTries()));
        }
        copy->SetGameUnlock(std::move(list));
    }
    return copy;
}

QuestObject ToObject(const Quest::IQuest& quest) {
    QuestObject object;
    object.Id = quest.Id();
    for (const auto& goal : quest.Goals()) {
        if (goal) {
            // The braces fill QuestGoalObject by position, so this order must follow its field
            // order: Progress, Id, Count. A null goal is skipped, which can leave fewer records
            // than the quest has goals.
            object.Goals.push_back({goal->Progress(), goal->Id(), goal->Count()});
        }
    }
    object.Reward = ToObject(quest.Reward().get());
    return object;
}

void AddToAnalytics(AnalyticsProperties& properties, const Reward::IRewardData* reward) {
    if (!Reward::RewardExtensions::Exists(reward)) {
        return;
    }
    if (reward->HasCurrency()) {
        // Only the currencies named here are reported, in this order; an amount of another type in
        // the reward is passed over.
        static constexpr std::array order{CurrencyType::Hard, CurrencyType::Star, CurrencyType::Energy,
                                          CurrencyType::Token, CurrencyType::Dust};
        for (const auto type : order) {
            std::int64_t sum = 0;
            for (const auto& value : *reward->Currency()) {
                if (value.Type() == type) {
                    sum = Balance::CurrencyArithmetic::Add(sum, value.Value());
                }
            }
            // Runs once per listed type even when nothing matched. Amounts of Hard 10, Star 2 and
            // Hard 5 give the deltas Hard 15 and Star 2, then 0 for Energy, Token and Dust.
            AddDeltaToAnalytics(properties, type, sum);
        }
    }
    if (reward->HasGameUnlock()) {
        AddToAnalytics(properties, *reward->GameUnlock(),
                       [](AnalyticsProperties& to, const Games::GameUnlockReward& unlock, std::int32_t i) {
                           to.insert_or_assign(FormatProperty(AnalyticsDataKeys::CasualUnlocked, i),
                                               AnalyticsValue(unlock.GameId()));
                           // A permanent unlock writes just its game id. A temporary one of 30
                           // minutes and 0 tries adds the minutes key and no tries key.
                           if (!unlock.IsTempUnlocked()) {
                               return;
                           }
                           if (unlock.TempUnlockMinutes() > 0) {
                               to.insert_or_assign(FormatProperty(AnalyticsDataKeys::UnlockMinutes, i),
                                                   AnalyticsValue(unlock.TempUnlockMinutes()));
                           }
                           if (unlock.TempUnlockTries() > 0) {
                               to.insert_or_assign(FormatProperty(AnalyticsDataKeys::UnlockTries, i),
                                                   AnalyticsValue(unlock.TempUnlockTries()));
                           }
                       });
    }
}

} // namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools
