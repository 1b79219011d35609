#pragma once

#include "economy/reward/ARewardView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Quillmoor::Fablegrove::Reward {

// Groups reward views (one per currency a dialog can show): each shows the reward, and when only one is
// left showing it takes the single-reward scale.
class CompositeRewardView final : public Platform::Engine::ComponentT<CompositeRewardView, ARewardView> {
public:
    // Set by whoever builds the dialog.
    std::vector<Platform::Engine::Ref<ARewardView>> Children;
    Platform::Engine::Vector3 SingleRewardScale{1.f, 1.f, 1.f};

    void SetReward(std::shared_ptr<const IRewardData> rewardData) override;

protected:
    // The children one after another, in list order. A cancellation stops the collection and passes on;
    // any other failure of a child is logged and the next child goes on.
    Platform::Tasks::Task<> OnCollectAsync(Platform::Tasks::CancellationToken cancellationToken) override;
};

} // namespace Quillmoor::Fablegrove::Reward
