/*
 * Builds a scale punch from the settings and returns a task that waits for it, with one shared
 * callback putting the scale back on completion and on kill.
 */
#include "quests/quest/HintPunch.h"

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace Quillmoor::Fablegrove::Quest {

Platform::Tasks::Task<> HintPunchSettings::PlayAsync(Platform::Engine::Transform& transform,
                                                     Platform::Engine::Vector3 restore,
                                                     Platform::Tasks::CancellationToken cancellationToken,
                                                     Platform::Tween::TweenCancelBehaviour onCancel) const {
    Platform::Engine::Ref<Platform::Engine::Transform> target(transform);
    // Captured by value because the tween runs on after this function returns; the Ref lets the
    // callback skip a transform destroyed meanwhile. Running it twice is harmless, since it sets a
    // fixed scale.
    auto back = [target, restore] {
        if (auto* live = target.Get()) {
            live->SetLocalScale(restore);
        }
    };
    auto tween = Platform::Tween::Tweens::PunchScale(transform, Strength, Duration, Vibration, Elasticity)
                     ->SetAutoKill(true)
                     ->OnComplete(back)
                     ->OnKill(back);
    return Platform::Tween::AwaitCompletion(std::move(tween), std::move(cancellationToken), onCancel);
}

} // namespace Quillmoor::Fablegrove::Quest
