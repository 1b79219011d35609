/*
 * Turns quests and rewards into analytics data. Quests are first copied into small local records
 * whose field bindings fix the shape of the JSON, and the finished list is serialized in one go,
 * so later changes to the quests do not reach the returned value. Reward properties are not built
 * here but handed to the shared analytics tools.
 */
#include "quests/quest/QuestAnalytics.h"

#include "economy/analytics/AnalyticsTools.h"
#include "framework/balance/CurrencyType.h"
#include "platform/json/JsonBinding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;
using Balance::CurrencyType;

namespace {

// ToObject fills this by position, so the order progress, id, count has to match there. Progress
// and Count have the same type, and swapping them would still compile.
struct GoalObject {
    std::int32_t Progress = 0;
    std::string Id;
    std::int32_t Count = 0;
    FG_JSON_FIELDS(GoalObject, FG_FIELD(Progress), FG_FIELD(Id), FG_FIELD(Count))
};

struct CurrencyObject {
    CurrencyType Type = CurrencyType::Energy;
    std::int64_t Value = 0;
    FG_JSON_FIELDS(CurrencyObject, FG_FIELD(Type), FG_FIELD(Value))
};

struct GameUnlockObject {
    std::string GameId;
    std::int64_t TempUnlockMinutes = 0;
    std::int32_t TempUnlockTries = 0;
    FG_JSON_FIELDS(GameUnlockObject, FG_FIELD(GameId), FG_FIELD(TempUnlockMinutes), FG_FIELD(TempUnlockTries))
};

// Currency is a plain list and GameUnlock an optional one, so missing currencies read as an empty
// list while missing unlocks stay distinct from an empty list.
struct RewardObject {
    std::vector<CurrencyObject> Currency;
    std::optional<std::vector<GameUnlockObject>> GameUnlock;
    FG_JSON_FIELDS(RewardObject, FG_FIELD(Currency), FG_FIELD(GameUnlock))
};

struct QuestObject {
    std::int32_t Id = 0;
    std::vector<GoalObject> Goals;
    std::optional<RewardObject> Reward;
    FG_JSON_FIELDS(QuestObject, FG_FIELD(Id), FG_FIELD(Goals), FG_FIELD(Reward))
};

} // namespace

AnalyticsValue QuestAnalytics::ToObject(const Platform::Core::ReadOnlyList<const IQuest>& quests) {
    std::vector<QuestObject> objects;
    objects.reserve(quests.size());
    for (const auto& quest : quests) {
        QuestObject object;
        object.Id = quest->Id();
        for (const auto& goal : quest->Goals()) {
            object.Goals.push_back({goal->Progress(), goal->Id(), goal->Count()});
        }
        if (const auto reward = quest->Reward()) {
            RewardObject rewardObject;
            if (const auto& unlocks = reward->GameUnlock()) {
                // Created before the loop, so a reward with an empty unlock list still gets a list
                // and not an absent value.
                rewardObject.GameUnlock.emplace();
                for (const auto& unlock : *unlocks) {
                    rewardObject.GameUnlock->push_back(
                        {unlock.GameId(), unlock.TempUnlockMinutes(), unlock.TempUnlockTries()});
                }
            }
            if (reward->Currency()) {
                for (const auto& currency : *reward->Currency()) {
                    rewardObject.Currency.push_back({currency.Type(), currency.Value()});
                }
            }
            // Set only inside this branch, so a quest without a reward keeps an empty optional.
            object.Reward = std::move(rewardObject);
        }
        objects.push_back(std::move(object));
    }
    return std::make_shared<const AnalyticsValue::Json>(Platform::Json::ToJson(objects));
}

void QuestAnalytics::AddToAnalytics(AnalyticsProperties& properties, const Fablegrove::Reward::IRewardData* reward) {
    Analytics::AnalyticsTools::AddToAnalytics(properties, reward);
}

} // namespace Quillmoor::Fablegrove::Quest
