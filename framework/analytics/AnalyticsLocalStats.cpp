/*
 * Instantiates the JSON binding of the counters record in this translation unit.
 */
#include "framework/analytics/AnalyticsLocalStats.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Analytics::AnalyticsLocalStats);
