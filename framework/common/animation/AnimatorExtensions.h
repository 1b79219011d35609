#pragma once

#include "platform/anim/AnimationTriggers.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <string>
#include <string_view>

namespace Platform::Anim {
class Animator;
}

namespace Quillmoor::Fablegrove::Common {

class AnimatorExtensions {
public:
    // Sets the trigger, waits for the end of the frame (the animator has taken the transition by then),
    // then waits the length of the animator's current state on layer 0 in game time. Cancellation ends
    // the wait with OperationCanceledException. An animator destroyed meanwhile ends the wait.
    static Platform::Tasks::Task<> WaitForAnimation(Platform::Anim::Animator& animator, std::string triggerName,
                                                    Platform::Tasks::CancellationToken cancellationToken = {});
    // Nothing unless the animator exists and is active and enabled; otherwise resets the five triggers
    // of a selectable's looks and sets `triggerName` when it is not empty.
    static void TriggerAnimation(Platform::Anim::Animator* animator,
                                 const Platform::Anim::AnimationTriggers& animationTriggers,
                                 std::string_view triggerName);
    // Resets the trigger only on an existing, active and enabled animator and for a non-empty name.
    static void ResetTriggerSafe(Platform::Anim::Animator* animator, std::string_view triggerName);
};

} // namespace Quillmoor::Fablegrove::Common
