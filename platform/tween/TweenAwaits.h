#pragma once

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Tween.h"

namespace Platform::Tween {

// What a cancelled await does to the tween it waits for.
enum class TweenCancelBehaviour {
    // Stops the tween where it is.
    Kill,
    // Jumps the tween to its end values (its completion callbacks run).
    Complete,
};

// Completes when the tween completes. Ends with OperationCanceledException when the tween is killed
// before completing (its target destroyed included), or when `token` is cancelled, which first kills
// or completes the tween as `onCancel` says. A null tween counts as complete.
Tasks::Task<> AwaitCompletion(TweenPtr tween, Tasks::CancellationToken token = {},
                              TweenCancelBehaviour onCancel = TweenCancelBehaviour::Kill);

} // namespace Platform::Tween
