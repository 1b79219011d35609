/*
 * Instantiates the JSON bindings of the three reward records, whose field lists stand in their
 * headers.
 */
#include "economy/reward/ARewardResult.h"
#include "economy/reward/RewardData.h"
#include "economy/reward/RewardResponses.h"
#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Reward::RewardData);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Reward::ARewardResult);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Reward::GetRewardResponse);
