#pragma once

#include "platform/core/DateTime.h"
#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Analytics {

// Counters behind the derived retention and first-time events; kept in the preferences so that they
// survive restarts.
struct AnalyticsLocalStats {
    static constexpr const char* StorageKey = "AnalyticsLocalStats";

    // UTC time of the last counted session start; the zero date-time until the first.
    Platform::Core::DateTime LastSessionStart;
    bool AppLoadTrackedThisDay = false;
    // Earlier UTC calendar days on which a session was counted (not days since installation).
    std::int32_t RetentionDay = 0;
    std::int32_t GoalsAchieved = 0;
    std::int32_t QuestsCompleted = 0;
    std::int32_t PurchasesCompleted = 0;

    FG_JSON_FIELDS(AnalyticsLocalStats, FG_FIELD(LastSessionStart), FG_FIELD(AppLoadTrackedThisDay),
                   FG_FIELD(RetentionDay), FG_FIELD(GoalsAchieved), FG_FIELD(QuestsCompleted),
                   FG_FIELD(PurchasesCompleted))
};

} // namespace Quillmoor::Fablegrove::Analytics
