#pragma once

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
};

} // namespace Quillmoor::Fablegrove::Reward
