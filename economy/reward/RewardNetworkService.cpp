#include "economy/reward/RewardNetworkService.h"

#include "platform/core/Exceptions.h"

#include <optional>

namespace Quillmoor::Fablegrove::Reward {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetRewardResponse> RewardNetworkService::GetRewardAsync(std::string rewardId,
                                                             CancellationToken cancellationToken) {
    if (rewardId.empty()) {
        return Task<GetRewardResponse>::FromException(
            std::make_exception_ptr(Platform::Core::ArgumentException("A reward id is required", "rewardId")));
    }
    // The id comes from outside the game (a deeplink): as one path segment it can reach no other resource.
    return ReadAsync(ApiRequestService()->SendApiRequestAsync<GetRewardResponse>(
        RewardsPath + Network::IApiRequestService::EncodeId(rewardId), std::move(cancellationToken),
        Network::HttpMethod::Get));
}

Task<GetRewardResponse> RewardNetworkService::ReadAsync(Task<std::optional<GetRewardResponse>> request) {
    auto reply = co_await request;
    co_return reply ? std::move(*reply) : GetRewardResponse{};
}

} // namespace Quillmoor::Fablegrove::Reward
