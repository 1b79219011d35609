#pragma once

#include "platform/ui/Collider2D.h"

namespace Platform::Ui {

// A circle of Radius (local units) centred on Offset; the larger of the object's x and y scales applies.
class CircleCollider2D : public Engine::ComponentT<CircleCollider2D, Collider2D> {
public:
    float Radius = 0.5f;

    WorldShape2D GetWorldShape() const override;
};

} // namespace Platform::Ui
