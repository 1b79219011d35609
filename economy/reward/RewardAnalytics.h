#pragma once

#include "framework/analytics/AnalyticsTools.h"
#include "framework/balance/ICurrencyValue.h"
#include "economy/reward/IRewardData.h"
#include "framework/analytics/AnalyticsValue.h"

namespace Quillmoor::Fablegrove::Reward {

// A reward in an analytics event.
class RewardAnalytics {
public:
    // Per currency with a non-zero total, in the order Hard, Star, Energy, Token, Dust: its key without a value
    // (the live balance when the event is sent) and its delta key with the total, added to a delta already
    // there (a price written as paid nets out against the reward). Then "CasualUnlocked1", ... with the game
    // ids of the unlocks, and "UnlockMinutes1" / "UnlockTries1", ... for temporary ones. Nothing without a
    // reward.
    static void AddToAnalytics(Analytics::AnalyticsProperties& properties, const IRewardData* reward);
    static void AddToAnalytics(Analytics::AnalyticsProperties& properties, const IRewardData& reward) {
        AddToAnalytics(properties, &reward);
    }
    // A price as spent: the currency's key without a value and its delta key with the amount taken.
    static void AddToAnalyticsAsPaid(Analytics::AnalyticsProperties& properties, const Balance::ICurrencyValue& price) {
        Analytics::AnalyticsTools::AddToAnalyticsAsPaid(properties, &price);
    }
};

} // namespace Quillmoor::Fablegrove::Reward
