#pragma once

#include "economy/reward/RewardResponses.h"
#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <string>

namespace Quillmoor::Fablegrove::Reward {

// The reward resource of the game server; there is no offline twin. Calls are sent again after every
// failure and its dialog, without limit.
class RewardNetworkService final : public Network::ANetworkService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;

    static constexpr const char* RewardsPath = "rewards/";

    // GET "rewards/" + the id as one encoded path segment. An empty id is an argument error before anything
    // is sent (it would address the collection); an empty reply is a reply that granted nothing.
    Platform::Tasks::Task<GetRewardResponse> GetRewardAsync(std::string rewardId,
                                                            Platform::Tasks::CancellationToken cancellationToken);

private:
    static Platform::Tasks::Task<GetRewardResponse>
    ReadAsync(Platform::Tasks::Task<std::optional<GetRewardResponse>> request);
};

} // namespace Quillmoor::Fablegrove::Reward
