/*
 * Tests world shapes for containment and overlap, and registers colliders with Physics2D while
 * they are enabled. Overlaps picks a routine by the two shape kinds. Contains counts the border as
 * inside, whereas overlap comparisons are strict.
 */
#include "platform/ui/Collider2D.h"

#include "platform/ui/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

using Engine::Vector2;

namespace {

// Compares squares to avoid a root; radii 1 and 2 at distance 3 give 9 < 9, so no overlap.
bool CircleOverlapsCircle(const WorldShape2D& a, const WorldShape2D& b) {
    const float reach = a.Radius + b.Radius;
    return (a.Center - b.Center).SqrMagnitude() < reach * reach;
}

bool CircleOverlapsBox(const WorldShape2D& circle, const WorldShape2D& box) {
    const Vector2 d = circle.Center - box.Center;
    // The dot products are distances along the box only because its axes have unit length. A
    // centre inside the box is its own closest point, at distance 0.
    const float x = std::clamp(Vector2::Dot(d, box.AxisX), -box.HalfExtents.x, box.HalfExtents.x);
    const float y = std::clamp(Vector2::Dot(d, box.AxisY), -box.HalfExtents.y, box.HalfExtents.y);
    const Vector2 closest = box.Center + box.AxisX * x + box.AxisY * y;
    return (circle.Center - closest).SqrMagnitude() < circle.Radius * circle.Radius;
}

// Half the length of the box's shadow on a unit axis.
float ProjectedRadius(const WorldShape2D& box, Vector2 axis) {
    return box.HalfExtents.x * std::fabs(Vector2::Dot(box.AxisX, axis)) +
           box.HalfExtents.y * std::fabs(Vector2::Dot(box.AxisY, axis));
}

// Separating axes: two boxes overlap unless one of their four edge normals separates them.
bool BoxOverlapsBox(const WorldShape2D& a, const WorldShape2D& b) {
    const Vector2 d = b.Center - a.Center;
    for (const Vector2 axis : {a.AxisX, a.AxisY, b.AxisX, b.AxisY}) {
        if (std::fabs(Vector2::Dot(d, axis)) >= ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool WorldShape2D::Contains(Vector2 point) const {
    const Vector2 d = point - Center;
    if (ShapeKind == Kind::Circle) {
        return d.SqrMagnitude() <= Radius * Radius;
    }
    return std::fabs(Vector2::Dot(d, AxisX)) <= HalfExtents.x && std::fabs(Vector2::Dot(d, AxisY)) <= HalfExtents.y;
}

bool WorldShape2D::Overlaps(const WorldShape2D& other) const {
    const bool circle = ShapeKind == Kind::Circle;
    const bool otherCircle = other.ShapeKind == Kind::Circle;
    if (circle && otherCircle) {
        return CircleOverlapsCircle(*this, other);
    }
    if (circle) {
        return CircleOverlapsBox(*this, other);
    }
    if (otherCircle) {
        // Swapped because the routine takes the circle first; overlap is symmetric.
        return CircleOverlapsBox(other, *this);
    }
    return BoxOverlapsBox(*this, other);
}

std::vector<Collider2D*> Collider2D::TriggerContacts() const {
    std::vector<Collider2D*> result;
    for (const auto& contact : _runtime.contacts) {
        // Contacts whose Ref gives null are left out.
        if (auto* other = contact.Get()) {
            result.push_back(other);
        }
    }
    return result;
}

void Collider2D::OnEnable() {
    Physics2D::Register(*this);
}

void Collider2D::OnDisable() {
    Physics2D::Unregister(*this);
}

} // namespace Platform::Ui
