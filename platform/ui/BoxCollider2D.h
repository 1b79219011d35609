#pragma once

#include "platform/ui/Collider2D.h"

namespace Platform::Ui {

// A rectangle of Size (local units) centred on Offset.
class BoxCollider2D : public Engine::ComponentT<BoxCollider2D, Collider2D> {
public:
    Engine::Vector2 Size{1.f, 1.f};

    WorldShape2D GetWorldShape() const override;
    // Exact also under sheared parents, since it tests in local space.
    bool OverlapPoint(Engine::Vector2 worldPoint) const override;
};

} // namespace Platform::Ui
