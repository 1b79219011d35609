/*
 * Passes one reward to a group of child views and collects from them in turn. SetReward settles
 * which children show before it picks a scale; OnCollectAsync awaits each child's CollectAsync
 * before starting the next.
 */
#include "economy/reward/CompositeRewardView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Outcome.h"

#include <exception>

namespace Quillmoor::Fablegrove::Reward {

using Platform::Engine::Ref;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void CompositeRewardView::SetReward(std::shared_ptr<const IRewardData> rewardData) {
    ARewardView::SetReward(rewardData);
    const Platform::Engine::Vector3 one{1.f, 1.f, 1.f};
    for (const auto& child : Children) {
        if (child) {
            child->SetReward(rewardData);
            // Resets the scale left by an earlier reward, which might have had a single child
            // showing.
            child->GetTransform().SetLocalScale(one);
        }
    }
    // Counted in a second pass because a child may hide itself inside SetReward, as
    // CurrencyRewardView does for a zero amount.
    ARewardView* single = nullptr;
    int shown = 0;
    for (const auto& child : Children) {
        if (child && child->GetGameObject().ActiveSelf() && child->IsEnabled()) {
            single = child.Get();
            ++shown;
        }
    }
    if (shown == 1) {
        single->GetTransform().SetLocalScale(SingleRewardScale);
    }
}

Task<> CompositeRewardView::OnCollectAsync(CancellationToken cancellationToken) {
    // A copy: the children take turns across frames.
    const std::vector<Ref<ARewardView>> children = Children;
    for (const auto& child : children) {
        if (!child) {
            continue;
        }
        // Outcome hands a failure back as a value, so one faulted child doesn't end the loop.
        const auto collected = co_await Platform::Tasks::Outcome(child->CollectAsync(cancellationToken));
        if (collected.IsCanceled()) {
            std::rethrow_exception(collected.Error());
        }
        if (collected.IsFaulted()) {
            GetLog().Exception(collected.Error());
        }
    }
}

} // namespace Quillmoor::Fablegrove::Reward
