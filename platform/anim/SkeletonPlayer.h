#pragma once

#include "platform/anim/AnimationTicker.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace Platform::Anim {

// The playback shared by the skeleton components: the configured values and the run-time skeleton and state
// made from them. A copy keeps the configured values only.
class SkeletonPlayer {
public:
    SkeletonPlayer() = default;
    SkeletonPlayer(const SkeletonPlayer& other);
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;

    std::shared_ptr<const SkeletonData> Data;
    // Played on track 0 when initialised; empty for none.
    std::string StartingAnimation;
    bool StartingLoop = false;
    float TimeScale = 1.f;

    // Makes the skeleton and the state from Data (again when `overwrite`), then starts StartingAnimation.
    void Initialize(bool overwrite);
    bool IsValid() const noexcept { return static_cast<bool>(_state); }
    SkeletonAnimationState* State() noexcept { return _state.get(); }
    Skeleton* GetSkeleton() noexcept { return _skeleton.get(); }
    const Skeleton* GetSkeleton() const noexcept { return _skeleton.get(); }
    // Moves the playback on, poses the skeleton, then raises UpdateLocal.
    void Advance(float seconds);

    // Raised after every step has posed the skeleton, before it is drawn: the place to set slot colours
    // (or anything else) over what the animations did. A copy of the player starts without handlers.
    Core::Event<Skeleton&> UpdateLocal;

    AnimationTicker Ticker;

private:
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<SkeletonAnimationState> _state;
};

} // namespace Platform::Anim
