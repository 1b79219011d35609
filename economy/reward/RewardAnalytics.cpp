#include "economy/reward/RewardAnalytics.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "economy/reward/RewardExtensions.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/balance/CurrencyType.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Quillmoor::Fablegrove::Reward {

using Analytics::AnalyticsValue;
using Balance::CurrencyType;

namespace {
std::string Indexed(const char* key, std::size_t index) {
    std::string indexed = key;
    indexed += std::to_string(index);
    return indexed;
}
} // namespace

void RewardAnalytics::AddToAnalytics(Analytics::AnalyticsProperties& properties, const IRewardData* reward) {
    if (!RewardExtensions::Exists(reward)) {
        return;
    }
    if (reward->HasCurrency()) {
        for (const auto type : {CurrencyType::Hard, CurrencyType::Star, CurrencyType::Energy, CurrencyType::Token,
                                CurrencyType::Dust}) {
            std::int64_t sum = 0;
            for (const auto& value : *reward->Currency()) {
                if (value.Type() == type) {
                    sum = Balance::CurrencyArithmetic::Add(sum, value.Value());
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
            if (const auto found = properties.find(deltaKey); found != properties.end()) {
                if (const auto* earlier = std::get_if<std::int64_t>(&found->second.Raw())) {
                    delta = Balance::CurrencyArithmetic::Add(*earlier, sum);
                }
            }
            properties.insert_or_assign(deltaKey, AnalyticsValue(delta));
        }
    }
    if (reward->HasGameUnlock()) {
        std::size_t index = 1;
        for (const auto& unlock : *reward->GameUnlock()) {
            properties.insert_or_assign(Indexed(Analytics::AnalyticsDataKeys::CasualUnlocked, index), unlock.GameId());
            if (unlock.IsTempUnlocked()) {
                if (unlock.TempUnlockMinutes() > 0) {
                    properties.insert_or_assign(Indexed(Analytics::AnalyticsDataKeys::UnlockMinutes, index),
                                                unlock.TempUnlockMinutes());
                }
                if (unlock.TempUnlockTries() > 0) {
                    properties.insert_or_assign(Indexed(Analytics::AnalyticsDataKeys::UnlockTries, index),
                                                unlock.TempUnlockTries());
                }
            }
            ++index;
        }
    }
}

} // namespace Quillmoor::Fablegrove::Reward
