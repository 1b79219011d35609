#pragma once

#include "platform/engine/Math.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/TweenAwaits.h"

namespace Platform::Engine {
class Transform;
}

namespace Quillmoor::Fablegrove::Quest {

// The swing a hint gives a quest card or a goal's icon.
struct HintPunchSettings {
    float Duration = 1.6f;
    Platform::Engine::Vector3 Strength{0.2f, 0.2f, 0.f};
    int Vibration = 4;
    float Elasticity = 0.08f;

    // Swings the transform's scale out and back, removed when done; `restore` is the scale it has again
    // when the swing ends or is killed. A cancellation does to the swing what `onCancel` says and ends the
    // wait.
    Platform::Tasks::Task<> PlayAsync(Platform::Engine::Transform& transform, Platform::Engine::Vector3 restore,
                                      Platform::Tasks::CancellationToken cancellationToken,
                                      Platform::Tween::TweenCancelBehaviour onCancel) const;
};

} // namespace Quillmoor::Fablegrove::Quest
