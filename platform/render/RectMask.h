#pragma once

#include "platform/engine/Component.h"

namespace Platform::Render {

// Clips everything drawn below this object on a canvas to this object's rectangle (its screen bounds
// when rotated). Masks nest: a child mask clips to the overlap with its parent's. The object's own
// graphic is not clipped by its own mask. The UI's graphic raycasts skip what a mask hides in the same way.
class RectMask final : public Engine::ComponentT<RectMask> {
public:
    // Moves the clip rectangle's edges inwards (positive) or outwards (negative), in canvas units.
    float Padding = 0.f;
};

} // namespace Platform::Render
