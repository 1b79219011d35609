#pragma once

#include "builder/builder/BuilderResponses.h"

namespace Quillmoor::Fablegrove::Builder {

// What the builder needs of the rewards: adopting the balance (not forced, so newer local currencies stay)
// and the bag that a collect reply carries. The game's reward service stands behind it.
class IBuilderRewardService {
public:
    virtual ~IBuilderRewardService() = default;

    virtual void CollectRewards(const CollectLocationRewardsResponse& result) = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
