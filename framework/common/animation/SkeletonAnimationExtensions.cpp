/*
 * Starts animations on track 0 or waits for them, chosen by name or by animation object. Each
 * method first resolves the component to its animation state and gives up quietly if there is
 * none. An absent animation is treated differently by the two groups: PlayAnimation then leaves
 * the track alone, while WaitForAnimation falls back to the entry already there.
 */
#include "framework/common/animation/SkeletonAnimationExtensions.h"

#include "platform/anim/IAnimationStateComponent.h"
#include "platform/anim/SkeletonAnimationState.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Anim::IAnimationStateComponent;
using Platform::Anim::SkeletalAnimation;
using Platform::Anim::TrackEntry;

namespace {
// Folds two cases into one null result, a missing component and a component without a state, so
// that callers need a single check.
Platform::Anim::SkeletonAnimationState* StateOf(IAnimationStateComponent* component) {
    return component ? component->AnimationState() : nullptr;
}
} // namespace

std::shared_ptr<TrackEntry> SkeletonAnimationExtensions::PlayAnimation(IAnimationStateComponent* component,
                                                                       std::string_view animationName, bool loop) {
    auto* state = StateOf(component);
    // An empty name returns before SetAnimation, so whatever plays on track 0 goes on undisturbed.
    if (!state || animationName.empty()) {
        return nullptr;
    }
    return state->SetAnimation(0, animationName, loop);
}

std::shared_ptr<TrackEntry>
SkeletonAnimationExtensions::PlayAnimation(IAnimationStateComponent* component,
                                           std::shared_ptr<const SkeletalAnimation> animation, bool loop) {
    auto* state = StateOf(component);
    if (!state || !animation) {
        return nullptr;
    }
    return state->SetAnimation(0, std::move(animation), loop);
}

Platform::Tasks::Task<> SkeletonAnimationExtensions::WaitForAnimation(IAnimationStateComponent* component,
                                                                      std::string_view animationName,
                                                                      Platform::Tasks::CancellationToken token) {
    auto* state = StateOf(component);
    if (!state) {
        return Platform::Tasks::CompletedTask();
    }
    // Loop is off for a newly started animation, so that it has an end to wait for; an entry that
    // was already playing keeps its own loop setting.
    auto entry = animationName.empty() ? state->GetCurrent(0) : state->SetAnimation(0, animationName, false);
    return Platform::Anim::AwaitCompletion(std::move(entry), std::move(token));
}

Platform::Tasks::Task<>
SkeletonAnimationExtensions::WaitForAnimation(IAnimationStateComponent* component,
                                              std::shared_ptr<const SkeletalAnimation> animation,
                                              Platform::Tasks::CancellationToken token) {
    auto* state = StateOf(component);
    if (!state) {
        return Platform::Tasks::CompletedTask();
    }
    // The pointer is tested before the chosen branch moves it, so the move cannot affect the
    // choice.
    auto entry = animation ? state->SetAnimation(0, std::move(animation), false) : state->GetCurrent(0);
    return Platform::Anim::AwaitCompletion(std::move(entry), std::move(token));
}

} // namespace Quillmoor::Fablegrove::Common
