#pragma once

#include "platform/anim/SkeletonData.h"
#include "platform/anim/TrackEntry.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string_view>

namespace Platform::Anim {
class IAnimationStateComponent;
}

namespace Quillmoor::Fablegrove::Common {

// Playing skeletal animations on track 0 of a skeleton component.
class SkeletonAnimationExtensions {
public:
    // Sets the animation on track 0 and answers its entry; nothing (null) without an animation state or
    // without an animation.
    static std::shared_ptr<Platform::Anim::TrackEntry>
    PlayAnimation(Platform::Anim::IAnimationStateComponent* component, std::string_view animationName = {},
                  bool loop = false);
    static std::shared_ptr<Platform::Anim::TrackEntry>
    PlayAnimation(Platform::Anim::IAnimationStateComponent* component,
                  std::shared_ptr<const Platform::Anim::SkeletalAnimation> animation, bool loop = false);

    // Without a name (or animation), waits for whatever entry plays on track 0; otherwise starts the
    // animation on track 0 once and waits for it. Completes when the entry completes or ends, at once
    // without an animation state; cancellation ends it with OperationCanceledException.
    static Platform::Tasks::Task<> WaitForAnimation(Platform::Anim::IAnimationStateComponent* component,
                                                    std::string_view animationName,
                                                    Platform::Tasks::CancellationToken cancellationToken = {});
    static Platform::Tasks::Task<>
    WaitForAnimation(Platform::Anim::IAnimationStateComponent* component,
                     std::shared_ptr<const Platform::Anim::SkeletalAnimation> animation = nullptr,
                     Platform::Tasks::CancellationToken cancellationToken = {});
};

} // namespace Quillmoor::Fablegrove::Common
