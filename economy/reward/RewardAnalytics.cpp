/*
 * Hands the reward pointer, null included, to AnalyticsTools; the header's reference overload
 * comes through here too.
 */
#include "economy/reward/RewardAnalytics.h"

#include "economy/analytics/AnalyticsTools.h"

namespace Quillmoor::Fablegrove::Reward {

void RewardAnalytics::AddToAnalytics(Analytics::AnalyticsProperties& properties, const IRewardData* reward) {
    Analytics::AnalyticsTools::AddToAnalytics(properties, reward);
}

} // namespace Quillmoor::Fablegrove::Reward
