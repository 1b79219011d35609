#pragma once

#include "flow/deeplink/ADeeplinkHandle.h"
#include "flow/reward/IRewardProcessor.h"
#include "platform/di/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Deeplink {

// Fetches the reward a deeplink names. Until the first log-in has finished the ids wait, in their order;
// after that the handle stays ready for the rest of the run, restarts included.
class RewardDeeplinkHandle final : public ADeeplinkHandle, public IRewardDeeplinkHandle {
public:
    using Interfaces = Platform::Di::Types<IDeeplinkHandle, IRewardDeeplinkHandle>;
    using Inject = Platform::Di::Types<Platform::Di::Optional<Reward::IRewardProcessor>>;

    static constexpr const char* RewardIdKey = "rewardId";

    // Without a reward service (a build that has none) every reward deeplink ends in an error line.
    explicit RewardDeeplinkHandle(std::shared_ptr<Reward::IRewardProcessor> rewardService);

    DeeplinkAction Action() const override { return DeeplinkAction::Reward; }
    void Execute(const DeeplinkParameters& deeplink) override;
    void SetReady() override;

private:
    void ProcessReward(const std::string& rewardId);

    bool _ready = false;
    std::vector<std::string> _rewardIds;
    std::shared_ptr<Reward::IRewardProcessor> _rewardService;
};

} // namespace Quillmoor::Fablegrove::Deeplink
