#pragma once

namespace Platform::Anim {

class Skeleton;
class SkeletonAnimationState;

// A component that plays a skeleton (in the world or on a canvas). Both are null until the component has
// skeleton data and was initialised.
class IAnimationStateComponent {
public:
    virtual ~IAnimationStateComponent() = default;
    virtual SkeletonAnimationState* AnimationState() noexcept = 0;
    virtual Skeleton* GetSkeleton() noexcept = 0;
    // Makes the skeleton and its state from the component's data if that has not happened yet (or again,
    // when `overwrite`).
    virtual void Initialize(bool overwrite = false) = 0;
};

} // namespace Platform::Anim
