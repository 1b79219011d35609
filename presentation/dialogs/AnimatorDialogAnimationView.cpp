/*
 * Plays a dialog's open or close animation by passing the matching trigger to the animator helper
 * and returning its task to the caller. Both entry points go through Play and differ only in the
 * trigger.
 */
#include "presentation/dialogs/AnimatorDialogAnimationView.h"

#include "framework/common/animation/AnimatorExtensions.h"
#include "platform/anim/Animator.h"

namespace Quillmoor::Fablegrove::Dialogs {

Platform::Tasks::Task<> AnimatorDialogAnimationView::PlayOpenAnimation(Platform::Tasks::CancellationToken token) {
    return Play(OpenTrigger, std::move(token));
}

Platform::Tasks::Task<> AnimatorDialogAnimationView::PlayCloseAnimation(Platform::Tasks::CancellationToken token) {
    return Play(CloseTrigger, std::move(token));
}

Platform::Tasks::Task<> AnimatorDialogAnimationView::Play(const std::string& trigger,
                                                          Platform::Tasks::CancellationToken token) {
    // Resolved on each call, so an animator that is unset or gone ends the wait at once.
    auto* animator = Animator.Get();
    if (!animator) {
        // Nothing to wait for: the dialog opens and closes without this part.
        return Platform::Tasks::CompletedTask();
    }
    return Common::AnimatorExtensions::WaitForAnimation(*animator, trigger, std::move(token));
}

} // namespace Quillmoor::Fablegrove::Dialogs
