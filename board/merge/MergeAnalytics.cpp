/*
 * Builds the board's analytics events: an event's own fields go into a property map first, then
 * the shared progress keys, and the finished map is sent.
 */
#include "board/merge/MergeAnalytics.h"

namespace Quillmoor::Fablegrove::Merge {

using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;

void MergeAnalytics::AddProgressKeys(AnalyticsProperties& properties) {
    for (const char* key : {"Blocks", "Milestone", "Location", "Quests", "Book", "BookProgress", "BookMaxProgress"}) {
        // Replaces a value already stored under one of these names, so an event's own fields must
        // use other keys.
        properties.insert_or_assign(key, AnalyticsValue());
    }
}

void MergeAnalytics::SendBlockerRemoved(Analytics::IAnalyticsService& analytics, const std::string& itemId,
                                        std::int32_t cell) {
    AnalyticsProperties properties;
    properties["Item"] = itemId;
    properties["Position"] = cell;
    AddProgressKeys(properties);
    analytics.SendEvent("BlockerRemoved", properties);
}

} // namespace Quillmoor::Fablegrove::Merge
