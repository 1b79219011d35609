#pragma once

// The small template helpers (Rect, UiObject, Stretch, SlicedImage, Label) are in UiParts.h.
#include "app/UiParts.h"
#include "platform/engine/Math.h"

namespace Platform::Engine {
class Camera;
}

namespace Fablegrove::App {

// The pieces the game's screens are built from, beyond the template helpers.
// A camera for the world, the event system, and an overlay canvas that covers the screen (returned). With
// `worldTaps` the camera's view takes touches on the world's colliders too. The camera stands at `cameraZ`
// and sees 9.6 world units above and below the centre; `camera`, when given, receives it.
Platform::Engine::GameObject& BuildStage(Platform::Engine::Color background, bool worldTaps = false,
                                         float cameraZ = -10.f, Platform::Engine::Camera** camera = nullptr);

// How far the rim of the panel art reaches in; what sits inside a panel keeps clear of it.
inline constexpr float PanelRim = 12.f;

} // namespace Fablegrove::App
