#pragma once

// The small template helpers (Rect, UiObject, Stretch, SlicedImage, Label) are in UiParts.h.
#include "app/UiParts.h"
#include "platform/engine/Math.h"

namespace Fablegrove::App {

// The pieces the game's screens are built from, beyond the template helpers.
// A camera for the world, the event system, and an overlay canvas that covers the screen (returned). With
// `worldTaps` the camera's view takes touches on the world's colliders too.
Platform::Engine::GameObject& BuildStage(Platform::Engine::Color background, bool worldTaps = false);

// How far the rim of the panel art reaches in; what sits inside a panel keeps clear of it.
inline constexpr float PanelRim = 12.f;

} // namespace Fablegrove::App
