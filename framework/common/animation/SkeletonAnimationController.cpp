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
    // The animator reports every frame its clip plays; starting the same animation again each time
    // would pin the skeleton to its first frame.
    if (auto* state = component->AnimationState()) {
        if (auto current = state->GetCurrent(0); current && current->Animation() == animation) {
            return;
        }
    }
    SkeletonAnimationExtensions::PlayAnimation(component, animation, false);
}

} // namespace Quillmoor::Fablegrove::Common
