#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

// How long a splash or a burst stays on the field.
inline constexpr float FieldEffectSeconds = 1.f;

// Puts a copy of an effect template (a splash, a burst) at `position`, unrotated, for FieldEffectSeconds.
// Nothing without a template.
void ShowFieldEffect(const Platform::Engine::GameObject* effectTemplate, Platform::Engine::Vector3 position);

} // namespace Quillmoor::Fablegrove::Games::Orangery
