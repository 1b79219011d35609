#pragma once

// The small template helpers (Rect, UiObject, Stretch, SlicedImage, Label) are in UiParts.h.
#include "app/UiParts.h"
#include "platform/engine/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform::Engine {
class Camera;
}
namespace Platform::Render {
class Text;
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

// The texts of dialogs: titles, and messages.
inline const Platform::Engine::Color DialogTitleColor = Platform::Engine::Color::FromBytes(70, 44, 24);
inline const Platform::Engine::Color DialogTextColor = Platform::Engine::Color::FromBytes(60, 60, 60);

struct TextButtonParts {
    Platform::Engine::GameObject& object;
    Platform::Render::Text& label;
};

// A sliced button with a white label; `onClick`, when given, is what a click does for the button's life.
TextButtonParts TextButton(Platform::Engine::GameObject& parent, const std::string& name,
                           Platform::Engine::Vector2 position, Platform::Engine::Vector2 size, const std::string& color,
                           const std::string& text, float fontSize = 48.f, std::function<void()> onClick = {});


} // namespace Fablegrove::App
