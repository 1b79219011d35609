#pragma once

#include "economy/reward/IRewardData.h"

namespace Quillmoor::Fablegrove::Games {

// One level's entry in a game's reward table.
class IGameLevel {
public:
    virtual ~IGameLevel() = default;

    // This level closes a group of levels that the lost dialog shows together.
    virtual bool HasExtendedReward() const = 0;
    // What winning this level pays.
    virtual const Fablegrove::Reward::IRewardData& Reward() const = 0;
};

} // namespace Quillmoor::Fablegrove::Games
