/*
 * Spawns short-lived copies of effect templates that remove themselves.
 */
#include "games/orangery/FieldEffects.h"

#include "platform/engine/Templates.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

void ShowFieldEffect(const Platform::Engine::GameObject* effectTemplate, Platform::Engine::Vector3 position) {
    if (!effectTemplate) {
        return;
    }
    auto& effect = Platform::Engine::Templates::Instantiate(*effectTemplate);
    effect.GetTransform().SetPosition(position);
    effect.GetTransform().SetRotation(0.f);
    // The delayed destroy is scheduled at once, so callers have no handle to keep and nothing to
    // clean up.
    Platform::Engine::Destroy(effect, FieldEffectSeconds);
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
