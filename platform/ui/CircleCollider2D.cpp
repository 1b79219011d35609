/*
 * Computes a collider's world circle from its local radius and offset.
 */
#include "platform/ui/CircleCollider2D.h"

#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

WorldShape2D CircleCollider2D::GetWorldShape() const {
    const auto& transform = GetTransform();
    const Engine::Vector3 scale = transform.LossyScale();
    WorldShape2D shape;
    shape.ShapeKind = WorldShape2D::Kind::Circle;
    shape.Center = transform.TransformPoint(Engine::Vector3(Offset)).XY();
    // Absolute values keep mirrored objects positive: Radius 0.5 under scale (2, -3) gives 1.5.
    shape.Radius = std::fabs(Radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return shape;
}

} // namespace Platform::Ui
