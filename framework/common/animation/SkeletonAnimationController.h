#pragma once

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

// Lets an animator clip choose the skeleton's animation: the clip animates the index, and each time the
// animator has applied its properties, the animation at that index plays once on track 0. The animator
// reports on every frame its clip samples, so within one run of a state the animation already playing is
// left to play on; a new run (another state, or the same state entered again) plays it again.
class SkeletonAnimationController final : public Platform::Engine::ComponentT<SkeletonAnimationController>,
                                          public Platform::Anim::IAnimatorListener {
public:
    SkeletonAnimationController() = default;
    explicit SkeletonAnimationController(
        std::vector<std::shared_ptr<const Platform::Anim::SkeletalAnimation>> animations)
        : _animations(std::move(animations)) {}

    int AnimationIndex() const noexcept { return _animationIndex; }
    // What the animator's clips write.
    void SetAnimationIndex(int index) noexcept { _animationIndex = index; }

    void OnDidApplyAnimationProperties() override;

protected:
    void Awake() override;

private:
    std::vector<std::shared_ptr<const Platform::Anim::SkeletalAnimation>> _animations;
    int _animationIndex = 0;
    // Found on the object in Awake; a copy finds its own.
    Platform::Engine::PerInstance<Platform::Engine::Ref<Platform::Engine::Component>> _animationState;
    // The animator state seen at the last report, to tell a new run from the same one going on.
    struct SeenRun {
        bool any = false;
        int stateHash = 0;
        float normalizedTime = 0.f;
    };
    Platform::Engine::PerInstance<SeenRun> _seenRun;
    // The animator whose runs are watched; a copy finds its own.
    Platform::Engine::PerInstance<Platform::Engine::Ref<Platform::Anim::Animator>> _animator;

    bool IsNewRun();
};

} // namespace Quillmoor::Fablegrove::Common
