#pragma once

#include "economy/reward/IRewardData.h"
#include "economy/reward/RewardData.h"

#include <initializer_list>
#include <span>

namespace Quillmoor::Fablegrove::Reward {

class RewardExtensions {
public:
    // Present, with a currency, an item or a game unlock.
    static bool Exists(const IRewardData* reward);

    // One new reward that adds the rewards up, in order: currencies summed per type, items per id, and per
    // game the largest minutes and the largest tries (even when they come from different rewards). Every
    // list of the result is there, possibly empty, in the order in which its keys first occur. A missing
    // reward among them is an argument error naming "source".
    static RewardData Merge(std::span<const IRewardData* const> source);
    static RewardData Merge(std::initializer_list<const IRewardData*> source);
    static RewardData Merge(const IRewardData& first, const IRewardData& second);
};

} // namespace Quillmoor::Fablegrove::Reward
