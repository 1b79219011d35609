#include "economy/reward/RewardAnalytics.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/balance/CurrencyType.h"

#include <algorithm>
#include <array>
#include <string>

namespace Quillmoor::Fablegrove::Reward {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsValue;
using Balance::CurrencyType;

namespace {

void AddCurrency(Analytics::AnalyticsProperties& properties, CurrencyType type, std::int64_t delta) {
    const auto key = Balance::ToString(type);
    properties.insert_or_assign(key, AnalyticsValue());
    std::string deltaKey = key;
    deltaKey += "Delta";
    properties.insert_or_assign(deltaKey, AnalyticsValue(delta));
}

std::string Numbered(const char* key, std::size_t number) {
    std::string numbered = key;
    numbered += std::to_string(number);
    return numbered;
}

} // namespace

void RewardAnalytics::AddToAnalyticsAsPaid(Analytics::AnalyticsProperties& properties,
                                           const Balance::ICurrencyValue& price) {
    const auto type = price.Type();
    if (price.Value() == 0 ||
        std::find(Balance::CurrencyTypes.begin(), Balance::CurrencyTypes.end(), type) == Balance::CurrencyTypes.end()) {
        return;
    }
    AddCurrency(properties, type, Balance::CurrencyArithmetic::Negate(price.Value()));
}

void RewardAnalytics::AddToAnalytics(Analytics::AnalyticsProperties& properties, const IRewardData& reward) {
    constexpr std::array order{CurrencyType::Hard, CurrencyType::Star, CurrencyType::Energy, CurrencyType::Token,
                               CurrencyType::Dust};
    if (reward.HasCurrency()) {
        for (const auto type : order) {
            std::int64_t sum = 0;
            bool held = false;
            for (const auto& currency : *reward.Currency()) {
                if (currency.Type() == type) {
                    sum = Balance::CurrencyArithmetic::Add(sum, currency.Value());
                    held = true;
                }
            }
            if (held) {
                AddCurrency(properties, type, sum);
            }
        }
    }
    if (reward.HasGameUnlock()) {
        std::size_t number = 0;
        for (const auto& unlock : *reward.GameUnlock()) {
            ++number;
            properties.insert_or_assign(Numbered(AnalyticsDataKeys::CasualUnlocked, number), AnalyticsValue(unlock.GameId()));
            if (unlock.TempUnlockMinutes() > 0) {
                properties.insert_or_assign(Numbered(AnalyticsDataKeys::UnlockMinutes, number),
                                            AnalyticsValue(unlock.TempUnlockMinutes()));
            }
            if (unlock.TempUnlockTries() > 0) {
                properties.insert_or_assign(Numbered(AnalyticsDataKeys::UnlockTries, number),
                                            AnalyticsValue(unlock.TempUnlockTries()));
            }
        }
    }
}

} // namespace Quillmoor::Fablegrove::Reward
