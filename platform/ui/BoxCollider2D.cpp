/*
 * Converts a local rectangle to a world box for shape queries, but tests points in local space.
 */
#include "platform/ui/BoxCollider2D.h"

#include "platform/engine/Transform.h"

#include <cmath>

namespace Platform::Ui {

WorldShape2D BoxCollider2D::GetWorldShape() const {
    const auto& transform = GetTransform();
    const Engine::Vector2 axisX = transform.TransformVector({1.f, 0.f, 0.f}).XY();
    const Engine::Vector2 axisY = transform.TransformVector({0.f, 1.f, 0.f}).XY();
    WorldShape2D shape;
    shape.ShapeKind = WorldShape2D::Kind::Box;
    shape.Center = transform.TransformPoint(Engine::Vector3(Offset)).XY();
    shape.AxisX = axisX.Normalized();
    shape.AxisY = axisY.Normalized();
    // The transformed unit axes carry the scale in their lengths: Size.x 2 under scale 3 gives a
    // half width of 3.
    shape.HalfExtents = {axisX.Magnitude() * std::fabs(Size.x) / 2.f, axisY.Magnitude() * std::fabs(Size.y) / 2.f};
    return shape;
}

bool BoxCollider2D::OverlapPoint(Engine::Vector2 worldPoint) const {
    // Offset is in local units, so it is subtracted after the inverse transform.
    const Engine::Vector2 local = GetTransform().InverseTransformPoint(Engine::Vector3(worldPoint)).XY() - Offset;
    return std::fabs(local.x) <= std::fabs(Size.x) / 2.f && std::fabs(local.y) <= std::fabs(Size.y) / 2.f;
}

} // namespace Platform::Ui
