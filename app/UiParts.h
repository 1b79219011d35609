#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Text.h"

#include <string>

namespace Fablegrove::App {

// The small pieces the game's templates and scenes are put together from.
inline Platform::Engine::RectTransform& Rect(Platform::Engine::GameObject& object) {
    return *object.GetRectTransform();
}

// A rectangle under `parent`, centred on its centre plus `anchoredPosition`.
inline Platform::Engine::GameObject& UiObject(const std::string& name, Platform::Engine::GameObject& parent,
                                              Platform::Engine::Vector2 anchoredPosition,
                                              Platform::Engine::Vector2 size) {
    auto& object = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>(name, parent);
    Rect(object).SetAnchoredPosition(anchoredPosition);
    Rect(object).SetSizeDelta(size);
    return object;
}

// A label filling `parent`, not hit by the pointer.
inline Platform::Render::Text& Label(Platform::Engine::GameObject& parent, const std::string& text, float size,
                                     Platform::Engine::Color color) {
    auto& object = UiObject("Label", parent, {0.f, 0.f}, Rect(parent).SizeDelta());
    auto& label = object.AddComponent<Platform::Render::Text>();
    label.Value = text;
    label.FontSize = size;
    label.Color = color;
    label.RaycastTarget = false;
    return label;
}

} // namespace Fablegrove::App
