/*
 * Four ways for an entity to show whether it is built, sharing one contract: SetData puts the
 * lasting look in place at once, and PlayCompleteAnimationAsync plays the change and ends when it
 * is over. A view that lacks the part it needs to animate returns a finished task, so a caller
 * awaiting several views is not held up. Only the skeleton view keeps state between calls, because
 * its looping sound must follow both the completion and the enabled state.
 */
#include "builder/builder/EntityAnimationViews.h"

#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/WhenAll.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"

#include <vector>

namespace Quillmoor::Fablegrove::Builder {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {
void SetAlpha(Platform::Render::Graphic* graphic, float alpha) {
    if (graphic) {
        graphic->Color = graphic->Color.WithAlpha(alpha);
    }
}
} // namespace

void AnimatorEntityAnimationView::SetData(bool isCompleted) {
    // An empty parameter name means the animator has no lasting built state, and SetData leaves it
    // alone.
    if (auto* animator = Animator.Get(); animator && !CompletedBool.empty()) {
        animator->SetBool(CompletedBool, isCompleted);
    }
}

Task<> AnimatorEntityAnimationView::PlayCompleteAnimationAsync(CancellationToken cancellationToken) {
    auto* animator = Animator.Get();
    if (!animator) {
        return Platform::Tasks::CompletedTask();
    }
    return Common::AnimatorExtensions::WaitForAnimation(*animator, CompleteTrigger, std::move(cancellationToken));
}

void SkeletonEntityAnimationView::SetData(bool isCompleted) {
    // Stored before the sound check, which reads it, and kept so that OnEnable can start the loop
    // again after a disable.
    _runtime.isCompleted = isCompleted;
    StartCompletedSoundIfDue();
    // A built entity without a completed animation keeps looping the idle one.
    const auto& name = isCompleted && !AnimationCompleted.empty() ? AnimationCompleted : AnimationIdle;
    Common::SkeletonAnimationExtensions::PlayAnimation(Animation.Get(), name, true);
}

Task<> SkeletonEntityAnimationView::PlayCompleteAnimationAsync(CancellationToken cancellationToken) {
    // Without a completion animation the completion sound is skipped too, since both belong to the
    // same moment.
    if (!Animation.Get() || AnimationComplete.empty()) {
        return Platform::Tasks::CompletedTask();
    }
    if (SfxComplete && AudioService()) {
        AudioService()->PlayOneShot(SfxComplete);
    }
    return Common::SkeletonAnimationExtensions::WaitForAnimation(Animation.Get(), AnimationComplete,
                                                                 std::move(cancellationToken));
}

void SkeletonEntityAnimationView::OnEnable() {
    // Each enabled period gets its own source, as OnDisable cancels and drops the last one; a
    // cancelled token could not carry a new loop.
    _runtime.completedSound.emplace();
    StartCompletedSoundIfDue();
}

void SkeletonEntityAnimationView::OnDisable() {
    if (_runtime.completedSound) {
        Platform::Tasks::CancelAndDispose(*_runtime.completedSound);
        _runtime.completedSound.reset();
    }
}

void SkeletonEntityAnimationView::StartCompletedSoundIfDue() {
    // Called from SetData and OnEnable because either may come first. If SetData(true) runs while
    // the view is disabled, there is no source yet and nothing plays; OnEnable then creates one
    // and starts the loop.
    if (!_runtime.isCompleted || !SfxCompleted || !AudioService() || !_runtime.completedSound) {
        return;
    }
    // The audio service refuses a second loop of the same sound while one plays (and says so).
    AudioService()->PlaySound(SfxCompleted, true, 0.f, _runtime.completedSound->Token());
}

void SwitchEntityAnimationView::SetData(bool isCompleted) {
    if (auto* idle = Idle.Get()) {
        idle->SetActive(!isCompleted);
    }
    if (auto* completed = Completed.Get()) {
        completed->SetActive(isCompleted);
    }
}

Task<> SwitchEntityAnimationView::PlayCompleteAnimationAsync(CancellationToken) {
    // The switch has no duration, so the completed look is set here and the returned task is
    // already finished.
    SetData(true);
    return Platform::Tasks::CompletedTask();
}

void TweenEntityAnimationView::SetData(bool isCompleted) {
    SetAlpha(LayerCompleted.Get(), isCompleted ? 1.f : 0.f);
    // The idle layer goes only if there is a completed one to replace it. A built entity with both
    // layers gets alphas 1 and 0; with the idle layer alone it stays at 1, so the entity does not
    // vanish.
    SetAlpha(LayerIdle.Get(), isCompleted && LayerCompleted.Get() ? 0.f : 1.f);
}

Task<> TweenEntityAnimationView::PlayCompleteAnimationAsync(CancellationToken cancellationToken) {
    using Platform::Tween::Tweens;
    auto* completed = LayerCompleted.Get();
    if (!completed) {
        return Platform::Tasks::CompletedTask();
    }
    std::vector<Task<>> fades;
    // Both fades start from fixed values, whatever SetData left behind: a completed layer already
    // at 1 would otherwise fade from 1 to 1 and show no change.
    SetAlpha(completed, 0.f);
    fades.push_back(Platform::Tween::AwaitCompletion(Tweens::Fade(*completed, 1.f, FadeTime), cancellationToken,
                                                     Platform::Tween::TweenCancelBehaviour::Complete));
    if (auto* idle = LayerIdle.Get()) {
        SetAlpha(idle, 1.f);
        fades.push_back(Platform::Tween::AwaitCompletion(Tweens::Fade(*idle, 0.f, FadeTime), cancellationToken,
                                                         Platform::Tween::TweenCancelBehaviour::Complete));
    }
    // The fades start together and last FadeTime each, so the whole takes about 0.25 seconds, not
    // 0.5; the wait covers both even if one ends early.
    return Platform::Tasks::WhenAll(fades, Platform::Tasks::WhenAllMode::WaitForAll);
}

} // namespace Quillmoor::Fablegrove::Builder
