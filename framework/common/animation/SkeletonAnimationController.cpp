#include "framework/common/animation/SkeletonAnimationController.h"

#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "platform/anim/IAnimationStateComponent.h"
#include "platform/anim/SkeletonAnimationState.h"
#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Anim::IAnimationStateComponent;

void SkeletonAnimationController::Awake() {
    _animationState = dynamic_cast<Platform::Engine::Component*>(GetComponent<IAnimationStateComponent>());
}

void SkeletonAnimationController::OnDidApplyAnimationProperties() {
    if (_animationIndex < 0 || static_cast<std::size_t>(_animationIndex) >= _animations.size()) {
        return;
    }
    const auto& animation = _animations[static_cast<std::size_t>(_animationIndex)];
    auto* component = dynamic_cast<IAnimationStateComponent*>(_animationState.Get());
    if (!animation || !component) {
        return;
    }
    // The animator reports every frame its clip plays; starting the same animation again on each report
    // would pin the skeleton to its first frame. It plays again when the animator starts a new run.
    const bool newRun = IsNewRun();
    if (auto* state = component->AnimationState()) {
        if (auto current = state->GetCurrent(0); current && current->Animation() == animation && !newRun) {
            return;
        }
    }
    SkeletonAnimationExtensions::PlayAnimation(component, animation, false);
}

bool SkeletonAnimationController::IsNewRun() {
    // Looked up once, on the first report: the animator may be added after this component.
    if (!_animator.Get()) {
        _animator = GetComponentInParent<Platform::Anim::Animator>();
    }
    auto* animator = _animator.Get();
    if (!animator) {
        return false;
    }
    const auto info = animator->GetCurrentAnimatorStateInfo();
    SeenRun& seen = _seenRun;
    // Another state, or the same one started over (its time went back), is a new run; the first report
    // starts the run that plays the animation anyway.
    const bool newRun = seen.any && (info.ShortNameHash != seen.stateHash || info.NormalizedTime < seen.normalizedTime);
    seen = SeenRun{true, info.ShortNameHash, info.NormalizedTime};
    return newRun;
}

} // namespace Quillmoor::Fablegrove::Common
