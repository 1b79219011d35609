/*
 * Passes a state's entry and exit on to the flask view on the animator's object, which completes a
 * pending wait on entry.
 */
#include "games/potions/FlaskIdleStateBehaviour.h"

#include "games/potions/FlaskView.h"
#include "platform/anim/Animator.h"

namespace Quillmoor::Fablegrove::Games::Potions {

FlaskView* FlaskIdleStateBehaviour::Find(Platform::Anim::Animator& animator) {
    if (!_searched) {
        // Marked as searched even when nothing is found, so a missing view isn't looked up again
        // each time.
        _searched = true;
        _flaskView = animator.GetComponent<FlaskView>();
    }
    return _flaskView.Get();
}

void FlaskIdleStateBehaviour::OnStateEnter(Platform::Anim::Animator& animator, const Platform::Anim::AnimatorStateInfo&,
                                           int) {
    if (auto* view = Find(animator)) {
        view->OnIdle();
    }
}

void FlaskIdleStateBehaviour::OnStateExit(Platform::Anim::Animator& animator, const Platform::Anim::AnimatorStateInfo&,
                                          int) {
    if (auto* view = Find(animator)) {
        view->OnLeftIdle();
    }
}

} // namespace Quillmoor::Fablegrove::Games::Potions
