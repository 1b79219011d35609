#include "quests/quest/QuestAnalytics.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/balance/CurrencyType.h"
#include "platform/json/JsonBinding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;
using Balance::CurrencyType;

namespace {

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

struct RewardObject {
    std::vector<CurrencyObject> Currency;
    std::optional<std::vector<GameUnlockReward>> GameUnlock;
    FG_JSON_FIELDS(RewardObject, FG_FIELD(Currency), FG_FIELD(GameUnlock))
};

struct QuestObject {
    std::int32_t Id = 0;
    std::vector<GoalObject> Goals;
    std::optional<RewardObject> Reward;
    FG_JSON_FIELDS(QuestObject, FG_FIELD(Id), FG_FIELD(Goals), FG_FIELD(Reward))
};

std::string Numbered(const char* key, std::size_t number) {
    std::string text = key;
    text += std::to_string(number);
    return text;
}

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
            rewardObject.GameUnlock = reward->GameUnlock;
            if (reward->Currency) {
                for (const auto& currency : *reward->Currency) {
                    rewardObject.Currency.push_back({currency.Type(), currency.Value()});
                }
            }
            object.Reward = std::move(rewardObject);
        }
        objects.push_back(std::move(object));
    }
    return std::make_shared<const AnalyticsValue::Json>(Platform::Json::ToJson(objects));
}

void QuestAnalytics::AddToAnalytics(AnalyticsProperties& properties, const RewardData* reward) {
    if (!reward) {
        return;
    }
    if (reward->HasCurrency()) {
        for (const auto type :
             {CurrencyType::Hard, CurrencyType::Star, CurrencyType::Energy, CurrencyType::Token, CurrencyType::Dust}) {
            std::int64_t sum = 0;
            for (const auto& currency : *reward->Currency) {
                if (currency.Type() == type) {
                    sum = Balance::CurrencyArithmetic::Add(sum, currency.Value());
                }
            }
            if (sum == 0) {
                continue;
            }
            const auto key = Balance::ToString(type);
            properties.insert_or_assign(key, AnalyticsValue());
            std::string deltaKey = key;
            deltaKey += "Delta";
            std::int64_t delta = sum;
            if (const auto already = properties.find(deltaKey); already != properties.end()) {
                if (const auto* number = std::get_if<std::int64_t>(&already->second.Raw())) {
                    delta = Balance::CurrencyArithmetic::Add(*number, sum);
                }
            }
            properties.insert_or_assign(deltaKey, AnalyticsValue(delta));
        }
    }
    if (reward->HasGameUnlock()) {
        std::size_t number = 0;
        for (const auto& unlock : *reward->GameUnlock) {
            ++number;
            properties.insert_or_assign(Numbered(AnalyticsDataKeys::CasualUnlocked, number), unlock.GameId);
            if (unlock.TempUnlockMinutes > 0) {
                properties.insert_or_assign(Numbered(AnalyticsDataKeys::UnlockMinutes, number),
                                            unlock.TempUnlockMinutes);
            }
            if (unlock.TempUnlockTries > 0) {
                properties.insert_or_assign(Numbered(AnalyticsDataKeys::UnlockTries, number), unlock.TempUnlockTries);
            }
        }
    }
}

} // namespace Quillmoor::Fablegrove::Quest
