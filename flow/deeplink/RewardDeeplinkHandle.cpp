/*
 * Passes reward ids to the reward service, either directly or through a queue that SetReady opens
 * for good. Both ways end in ProcessReward, which copes with an absent service.
 */
#include "flow/deeplink/RewardDeeplinkHandle.h"

namespace Quillmoor::Fablegrove::Deeplink {

RewardDeeplinkHandle::RewardDeeplinkHandle(std::shared_ptr<Reward::IRewardProcessor> rewardService)
    : _rewardService(std::move(rewardService)) {}

void RewardDeeplinkHandle::Execute(const DeeplinkParameters& deeplink) {
    auto rewardId = Parameter(deeplink, RewardIdKey);
    if (!rewardId) {
        _log.Error("Failed to get deeplink rewardId");
        return;
    }
    if (_ready) {
        ProcessReward(*rewardId);
    } else {
        _rewardIds.push_back(std::move(*rewardId));
    }
}

void RewardDeeplinkHandle::SetReady() {
    // Set before the queue is worked off, so a deeplink arriving meanwhile is processed directly
    // and not queued.
    _ready = true;
    // Taken first: a reward that fails does not keep the others, and none is fetched twice.
    const auto rewardIds = std::exchange(_rewardIds, {});
    for (const auto& rewardId : rewardIds) {
        try {
            ProcessReward(rewardId);
        } catch (...) {
            _log.Exception(std::current_exception());
        }
    }
}

void RewardDeeplinkHandle::ProcessReward(const std::string& rewardId) {
    // Checked here and not in Execute, so without a service each held id gets its error line when
    // SetReady runs.
    if (!_rewardService) {
        _log.Error("Failed to execute deeplink reward: " + rewardId);
        return;
    }
    _rewardService->ProcessReward(rewardId);
}

} // namespace Quillmoor::Fablegrove::Deeplink
