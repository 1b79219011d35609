#pragma once

#include "framework/analytics/AnalyticsValue.h"
#include "framework/analytics/IAnalyticsService.h"

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

// The board's analytics events share their progress keys, which go without values so that the analytics
// core fills them from the live statistics.
class MergeAnalytics {
public:
    // "Blocks", "Milestone", "Location", "Quests", "Book", "BookProgress", "BookMaxProgress".
    static void AddProgressKeys(Analytics::AnalyticsProperties& properties);
    // "BlockerRemoved": a blocker on `cell` lost its last level and is the plain item `itemId` now.
    static void SendBlockerRemoved(Analytics::IAnalyticsService& analytics, const std::string& itemId,
                                   std::int32_t cell);
};

} // namespace Quillmoor::Fablegrove::Merge
