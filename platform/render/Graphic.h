#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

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
};

} // namespace Platform::Render
