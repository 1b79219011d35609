/*
 * Remembers what a skeleton plays when it wakes and can start it over from the setup pose. Awake
 * fills the runtime data that Restart reads, and OnEnable calls Restart if so configured. For a
 * remembered animation, Restart may also launch a background wait that deactivates the object;
 * OnDisable cancels that wait through the shared token source.
 */
#include "framework/common/animation/SkeletonReset.h"

#include "platform/anim/IAnimationStateComponent.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimationState.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Waits.h"

#include <functional>

namespace Quillmoor::Fablegrove::Common {

using Platform::Anim::IAnimationStateComponent;

// The Ref stores the plain component, so the interface is recovered by a cast, which gives null
// when there is no component.
IAnimationStateComponent* SkeletonReset::Skeleton() const {
    return dynamic_cast<IAnimationStateComponent*>(_runtime.skeletonComponent.Get());
}

void SkeletonReset::Awake() {
    auto* skeleton = GetComponent<IAnimationStateComponent>();
    _runtime.skeletonComponent = dynamic_cast<Platform::Engine::Component*>(skeleton);
    if (!skeleton) {
        return;
    }
    // The skeleton may come after this component on the object and not be awake yet.
    skeleton->Initialize(false);
    // A configured animation comes with its own loop flag, which the code below would overwrite
    // with that of the current entry.
    if (_animationReference) {
        return;
    }
    if (auto* state = skeleton->AnimationState()) {
        if (auto current = state->GetCurrent(0)) {
            _runtime.animation = current->Animation();
            _loop = current->Loop;
        }
    }
}

void SkeletonReset::OnEnable() {
    if (_restartOnOnEnable) {
        Restart();
    }
}

void SkeletonReset::OnDisable() {
    StopRoutines();
}

void SkeletonReset::StopRoutines() {
    _runtime.routines.Cancel();
    // A cancelled source stays cancelled, so a fresh one is needed for waits started after the
    // object is enabled again.
    _runtime.routines = Platform::Tasks::CancellationTokenSource();
}

void SkeletonReset::Restart() {
    auto* skeleton = Skeleton();
    auto* state = skeleton ? skeleton->AnimationState() : nullptr;
    if (!state) {
        return;
    }
    const auto& animation = _animationReference ? _animationReference : _runtime.animation;
    if (!animation) {
        return;
    }
    // Old tracks go first, then the pose, then the new animation: bones that the new animation
    // does not key would otherwise keep the pose of the old one.
    state->ClearTracks();
    if (auto* pose = skeleton->GetSkeleton()) {
        pose->SetToSetupPose();
    }
    auto entry = state->SetAnimation(0, animation, _loop);
    // Only the remembered animation hides the object when it is done.
    if (!_animationReference && _disableOnCompletion) {
        DisableOnCompletionAsync(Platform::Engine::Ref<SkeletonReset>(this), entry, _runtime.routines.Token()).Forget();
    }
}

Platform::Tasks::Task<> SkeletonReset::DisableOnCompletionAsync(Platform::Engine::Ref<SkeletonReset> self,
                                                                std::weak_ptr<Platform::Anim::TrackEntry> entry,
                                                                Platform::Tasks::CancellationToken token) {
    // The entry is held weakly, so the wait does not keep it alive; one that is already gone
    // counts as complete.
    std::function<bool()> completed = [entry] {
        auto locked = entry.lock();
        return !locked || locked->IsComplete();
    };
    auto wait = Platform::Tasks::WaitUntil(completed, token);
    co_await wait;
    if (self) {
        self->GetGameObject().SetActive(false);
    }
}

} // namespace Quillmoor::Fablegrove::Common
