#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <string>

namespace Platform::Render {

// Base of everything drawn on a canvas (images, text labels). UI raycasts hit graphics whose
// RaycastTarget is set. Concrete graphics derive through Engine::ComponentT<MyGraphic, Graphic>.
class Graphic : public Engine::Component {
public:
    Engine::Color Color{1.f, 1.f, 1.f, 1.f};
    bool RaycastTarget = true;
    // A named material the renderer knows ("" for the default one).
    std::string Material;

    // What the renderer draws for a graphic it has no special knowledge of: this sprite stretched over the
    // rectangle (nothing when null), tinted by DrawColor. Images and texts are drawn their own way.
    virtual std::shared_ptr<const Render::Sprite> DrawSprite() const { return nullptr; }
    virtual Engine::Color DrawColor() const { return Color; }
};

} // namespace Platform::Render
