/*
 * Base steps shared by reward views. SetReward stores the reward for subclasses to read through
 * RewardData; CollectAsync starts the subclass's OnCollectAsync in the view's scope, and Collect
 * starts that same path but hands the task's outcome to the log.
 */
#include "economy/reward/ARewardView.h"

#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::Reward {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

const Log& ARewardView::GetLog() {
    static const Log log = LogManager::GetLogger(LogChannels::UI);
    return log;
}

void ARewardView::SetReward(std::shared_ptr<const IRewardData> rewardData) {
    _rewardData = std::move(rewardData);
}

Task<> ARewardView::CollectAsync(CancellationToken cancellationToken) {
    return _scope.Start(&ARewardView::OnCollectAsync, this, std::move(cancellationToken));
}

void ARewardView::Collect(CancellationToken cancellationToken) {
    CollectAsync(std::move(cancellationToken)).Forget(GetLog());
}

} // namespace Quillmoor::Fablegrove::Reward
