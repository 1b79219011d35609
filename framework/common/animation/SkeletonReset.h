#pragma once

#include "platform/anim/SkeletonData.h"
#include "platform/anim/TrackEntry.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Platform::Anim {
class IAnimationStateComponent;
}

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
// What a skeleton reset finds and runs on its own object; a copy finds its own skeleton.
struct SkeletonResetRuntime {
    // The skeleton component of this object (it provides both the skeleton and its animation state).
    Platform::Engine::Ref<Platform::Engine::Component> skeletonComponent;
    // The animation track 0 was playing when this was created.
    std::shared_ptr<const Platform::Anim::SkeletalAnimation> animation;
    Platform::Tasks::CancellationTokenSource routines;
};
} // namespace Detail

// Restarts a skeleton's animation from the setup pose, typically each time its object is shown: the
// configured animation, or else the one the skeleton was playing on track 0 when this was created.
class SkeletonReset final : public Platform::Engine::ComponentT<SkeletonReset> {
public:
    void SetRestartOnEnable(bool value) noexcept { _restartOnOnEnable = value; }
    void SetAnimationReference(std::shared_ptr<const Platform::Anim::SkeletalAnimation> animation, bool loop) {
        _animationReference = std::move(animation);
        _loop = loop;
    }
    // Hides the object once a restarted remembered animation completes.
    void SetDisableOnCompletion(bool value) noexcept { _disableOnCompletion = value; }

    void Restart();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Anim::IAnimationStateComponent* Skeleton() const;
    void StopRoutines();
    static Platform::Tasks::Task<> DisableOnCompletionAsync(Platform::Engine::Ref<SkeletonReset> self,
                                                            std::weak_ptr<Platform::Anim::TrackEntry> entry,
                                                            Platform::Tasks::CancellationToken token);

    bool _restartOnOnEnable = false;
    std::shared_ptr<const Platform::Anim::SkeletalAnimation> _animationReference;
    bool _disableOnCompletion = false;
    bool _loop = false;
    Platform::Engine::PerInstance<Detail::SkeletonResetRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Common
