/*
 * Drives an animator through its triggers, either firing one and waiting out the state it leads
 * to, or swapping one look's trigger for another. The waiting part is a coroutine that holds the
 * animator through a Ref, because it suspends before it reads the state.
 */
#include "framework/common/animation/AnimatorExtensions.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Waits.h"

#include <cmath>
#include <cstdint>

namespace Quillmoor::Fablegrove::Common {

using Platform::Anim::Animator;

namespace {

Platform::Tasks::Task<> WaitForStateAsync(Platform::Engine::Ref<Animator> animator,
                                          Platform::Tasks::CancellationToken token) {
    co_await Platform::Tasks::EndOfFrame(token);
    if (!animator) {
        co_return;
    }
    const float length = animator->GetCurrentAnimatorStateInfo(0).Length;
    // Delay takes whole milliseconds. Rounding matters since 0.35f is stored slightly below 0.35:
    // it gives 350 here, while a plain cast would cut it to 349.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(static_cast<double>(length) * 1000.0));
    co_await Platform::Tasks::Delay(milliseconds, Platform::Tasks::DelayType::DeltaTime, token);
}

} // namespace

Platform::Tasks::Task<> AnimatorExtensions::WaitForAnimation(Animator& animator, std::string triggerName,
                                                             Platform::Tasks::CancellationToken cancellationToken) {
    // This method is no coroutine itself, so the trigger is set during the call and not when the
    // task is awaited.
    animator.SetTrigger(triggerName);
    return WaitForStateAsync(Platform::Engine::Ref<Animator>(animator), std::move(cancellationToken));
}

void AnimatorExtensions::TriggerAnimation(Animator* animator,
                                          const Platform::Anim::AnimationTriggers& animationTriggers,
                                          std::string_view triggerName) {
    if (!animator || !animator->IsActiveAndEnabled()) {
        return;
    }
    // The resets must come before the set: triggerName may be one of these five and would
    // otherwise be cleared again.
    ResetTriggerSafe(animator, animationTriggers.NormalTrigger);
    ResetTriggerSafe(animator, animationTriggers.HighlightedTrigger);
    ResetTriggerSafe(animator, animationTriggers.PressedTrigger);
    ResetTriggerSafe(animator, animationTriggers.SelectedTrigger);
    ResetTriggerSafe(animator, animationTriggers.DisabledTrigger);
    if (!triggerName.empty()) {
        animator->SetTrigger(triggerName);
    }
}

void AnimatorExtensions::ResetTriggerSafe(Animator* animator, std::string_view triggerName) {
    if (animator && animator->IsActiveAndEnabled() && !triggerName.empty()) {
        animator->ResetTrigger(triggerName);
    }
}

} // namespace Quillmoor::Fablegrove::Common
