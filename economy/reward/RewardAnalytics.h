#pragma once

#include "economy/reward/IRewardData.h"
#include "framework/analytics/AnalyticsValue.h"
#include "framework/balance/ICurrencyValue.h"

namespace Quillmoor::Fablegrove::Reward {

// Event properties of prices paid and rewards granted.
class RewardAnalytics {
public:
    // A price as spent: the currency's key without a value (the event then carries the balance after the
    // purchase) and its delta key ("EnergyDelta", ...) with the amount taken. A price of 0 adds nothing.
    static void AddToAnalyticsAsPaid(Analytics::AnalyticsProperties& properties, const Balance::ICurrencyValue& price);
    // A reward as granted: for each currency it holds, in the order Hard, Star, Energy, Token, Dust, the
    // currency's key without a value and its delta key with the summed amount; for each game unlock,
    // numbered from 1, "CasualUnlocked<n>" with the game id and "UnlockMinutes<n>" / "UnlockTries<n>" when
    // above 0.
    static void AddToAnalytics(Analytics::AnalyticsProperties& properties, const IRewardData& reward);
};

} // namespace Quillmoor::Fablegrove::Reward
