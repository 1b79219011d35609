#pragma once

#include "economy/reward/IRewardData.h"
#include "framework/logging/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"

#include <memory>

namespace Quillmoor::Fablegrove::Reward {

// A part of a reward dialog that shows the reward (or a piece of it) and flies it into place when the
// player collects it.
class ARewardView : public Platform::Engine::ComponentT<ARewardView> {
public:
    // Overrides call the base first.
    virtual void SetReward(std::shared_ptr<const IRewardData> rewardData);
    const std::shared_ptr<const IRewardData>& RewardData() const { return _rewardData; }

    // The collection, run in this view's own scope, so a view destroyed meanwhile is never resumed.
    Platform::Tasks::Task<> CollectAsync(Platform::Tasks::CancellationToken cancellationToken);
    // The same without waiting; a failure is logged.
    void Collect(Platform::Tasks::CancellationToken cancellationToken);

    static const Log& GetLog();

protected:
    // What collecting does.
    virtual Platform::Tasks::Task<> OnCollectAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Overrides call the base.
    void OnDestroy() override { _scope.End(); }

private:
    Platform::Engine::PerInstance<std::shared_ptr<const IRewardData>> _rewardData;
    Platform::Engine::PerInstance<Platform::Tasks::TaskScope> _scope;
};

} // namespace Quillmoor::Fablegrove::Reward
