#pragma once

#include "economy/reward/ARewardResult.h"
#include "economy/reward/IRewardData.h"

namespace Quillmoor::Fablegrove::Reward {

// Granting rewards: locally where the client decides (a completed quest), or by adopting what the server
// decided (a purchase, a mini-game level, a location's reward).
class IRewardService {
public:
    virtual ~IRewardService() = default;

    // Currencies into the balance (each raising the balance's events), then items into the bag. Game
    // unlocks stay with the server. Nothing for a reward without content. A negative amount that would
    // take a currency below zero fails with NotEnoughCurrencyException at that entry.
    virtual void CollectRewards(const IRewardData& reward) = 0;
    // The result's balance merged without forcing (newer local currencies stay) and its bag taken, each
    // when the result has it.
    virtual void CollectRewards(const ARewardResult& result) = 0;
};

} // namespace Quillmoor::Fablegrove::Reward
