#pragma once

#include "economy/quest/IQuest.h"
#include "economy/reward/IRewardData.h"
#include "framework/analytics/AnalyticsValue.h"
#include "platform/core/ReadOnlyList.h"

namespace Quillmoor::Fablegrove::Quest {

// The quests' analytics properties.
class QuestAnalytics {
public:
    // The quests as a list of plain records: id, goals (progress, id, count) and the reward's currencies
    // and game unlocks (no reward record for a quest without one).
    static Analytics::AnalyticsValue ToObject(const Platform::Core::ReadOnlyList<const IQuest>& quests);
    // For Hard, Star, Energy, Token and Dust in this order: a sum other than 0 puts the currency's key
    // without a value and adds the sum to its delta key; each game unlock n (from 1) puts "CasualUnlocked<n>"
    // with the game id, "UnlockMinutes<n>" and "UnlockTries<n>" when above 0. Items are left out.
    static void AddToAnalytics(Analytics::AnalyticsProperties& properties,
                               const Fablegrove::Reward::IRewardData* reward);
};

} // namespace Quillmoor::Fablegrove::Quest
