#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class Camera;
}

namespace Fablegrove::App {

// The pieces every screen of the game is built from.

inline Platform::Engine::RectTransform& Rect(Platform::Engine::GameObject& object) {
    return *object.GetRectTransform();
}

// A rectangle under `parent`, centred on its parent's centre plus `anchoredPosition`.
Platform::Engine::GameObject& UiObject(const std::string& name, Platform::Engine::GameObject& parent,
                                       Platform::Engine::Vector2 anchoredPosition, Platform::Engine::Vector2 size);

// Makes the rectangle follow its parent's, `inset` in from every edge.
Platform::Engine::RectTransform& Stretch(Platform::Engine::GameObject& object, float inset = 0.f);

// Panels, buttons and banners are drawn sliced: their corners keep the art's size at any size of theirs.
Platform::Render::Image& SlicedImage(Platform::Engine::GameObject& object,
                                     std::shared_ptr<const Platform::Render::Sprite> sprite);

// A label filling `parent`, which takes no touches.
Platform::Render::Text& Label(Platform::Engine::GameObject& parent, const std::string& text, float size,
                              Platform::Engine::Color color);

struct Stage {
    Platform::Engine::Camera* Camera = nullptr;
    // Overlay, covering the screen.
    Platform::Engine::GameObject* Canvas = nullptr;
};

// A camera for the world (at `cameraZ`, 9.6 world units above and below the centre), the event system,
// and an overlay canvas that covers the screen.
Stage BuildStage(Platform::Engine::Color background, float cameraZ = -10.f);

// How far the rim of the panel art reaches in; what sits inside a panel keeps clear of it.
inline constexpr float PanelRim = 12.f;

} // namespace Fablegrove::App
