#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class GameObject;
class RectTransform;
} // namespace Platform::Engine

namespace Platform::Render {
class Image;
class Text;
} // namespace Platform::Render

namespace Fablegrove::App {

// The pieces the game's screens are built from.

Platform::Engine::RectTransform& Rect(Platform::Engine::GameObject& object);
Platform::Engine::GameObject& UiObject(const std::string& name, Platform::Engine::GameObject& parent,
                                       Platform::Engine::Vector2 anchoredPosition, Platform::Engine::Vector2 size);
// Makes the rectangle follow its parent's, `inset` in from every edge.
Platform::Engine::RectTransform& Stretch(Platform::Engine::GameObject& object, float inset = 0.f);
// Panels, buttons and banners are drawn sliced: their corners keep the art's size at any size of theirs.
Platform::Render::Image& SlicedImage(Platform::Engine::GameObject& object,
                                     std::shared_ptr<const Platform::Render::Sprite> sprite);
// A label over the whole of its parent, which it leaves the touches to.
Platform::Render::Text& Label(Platform::Engine::GameObject& parent, const std::string& text, float size,
                              Platform::Engine::Color color);
// A camera for the world, the event system, and an overlay canvas that covers the screen (returned). With
// `worldTaps` the camera's view takes touches on the world's colliders too.
Platform::Engine::GameObject& BuildStage(Platform::Engine::Color background, bool worldTaps = false);

// How far the rim of the panel art reaches in; what sits inside a panel keeps clear of it.
inline constexpr float PanelRim = 12.f;

} // namespace Fablegrove::App
