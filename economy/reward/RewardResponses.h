#pragma once

#include "economy/reward/ARewardResult.h"
#include "economy/reward/RewardData.h"
#include "platform/json/Json.h"

#include <memory>

namespace Quillmoor::Fablegrove::Reward {

// The reply to "rewards/{id}": the reward the server granted under the id (none when it granted nothing),
// and the balance and bag after it.
struct GetRewardResponse : ARewardResult {
    std::shared_ptr<RewardData> Reward;

    FG_JSON_FIELDS_WITH_BASE(GetRewardResponse, ARewardResult, FG_FIELD_NAMED(Reward, "reward"))
};

} // namespace Quillmoor::Fablegrove::Reward
