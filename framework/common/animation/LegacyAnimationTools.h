#pragma once

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <string_view>

namespace Platform::Anim {
class Animation;
class AnimationState;
} // namespace Platform::Anim

namespace Quillmoor::Fablegrove::Common {

// Playing one state of a legacy clip animation and waiting for it.
class LegacyAnimationTools {
public:
    // Shows the end pose of the play direction (the start pose when `reverse`) at once and leaves the
    // state disabled. Nothing without the animation or the state.
    static void ForceForwardState(Platform::Anim::Animation* animation, std::string_view stateName,
                                  bool reverse = false);
    static void ForceForwardState(Platform::Anim::Animation* animation, Platform::Anim::AnimationState* state,
                                  bool reverse = false);

    // Plays the state from the start of its direction (the end pose when `reverse`) and waits one frame
    // plus the clip's length. On cancellation, `finalize` first shows the pose the play would have ended
    // on. The state is disabled at the end in every case while the animation exists. Completes at once
    // without the animation or the state.
    static Platform::Tasks::Task<> PlayStateAsync(Platform::Anim::Animation* animation, std::string_view stateName,
                                                  bool reverse = false, bool finalize = false,
                                                  Platform::Tasks::CancellationToken cancellationToken = {});
    static Platform::Tasks::Task<> PlayStateAsync(Platform::Anim::Animation* animation,
                                                  Platform::Anim::AnimationState* state, bool reverse = false,
                                                  bool finalize = false,
                                                  Platform::Tasks::CancellationToken cancellationToken = {});
};

} // namespace Quillmoor::Fablegrove::Common
