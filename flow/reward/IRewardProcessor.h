#pragma once

#include <string>

namespace Quillmoor::Fablegrove::Reward {

// Fetches a reward by id from the game server and shows it. Implemented by the reward service; the reward
// deeplink reaches it through this interface.
class IRewardProcessor {
public:
    virtual ~IRewardProcessor() = default;

    // Starts the fetch and returns; the work goes on by itself. The id comes from outside the game (a
    // deeplink): an implementation puts it into an address as one encoded path segment, never as it is.
    virtual void ProcessReward(const std::string& rewardId) = 0;
};

} // namespace Quillmoor::Fablegrove::Reward
