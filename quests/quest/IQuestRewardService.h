#pragma once

#include "economy/quest/RewardData.h"

namespace Quillmoor::Fablegrove::Quest {

// What a completed quest needs of the rewards: granting a reward locally (its currencies to the balance,
// its items to the bag; game unlocks are the server's). The game's reward service stands behind it.
class IQuestRewardService {
public:
    virtual ~IQuestRewardService() = default;

    virtual void CollectRewards(const RewardData& reward) = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
