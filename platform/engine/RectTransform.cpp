/*
 * Works out a UI rectangle's size and place from its anchors, pivot, size delta and parent
 * rectangle. Nothing is cached: GetRect asks the parent's GetRect, which asks its own parent, so a
 * change to an ancestor shows in the next call. Corners and local position build on these results.
 */
#include "platform/engine/RectTransform.h"

namespace Platform::Engine {

Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    return parent ? parent->GetRect() : Rect();
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    // The pivot picks the point between the anchors: 0 and 1 with pivot 0.5 give 0.5, the middle
    // of the parent.
    const Vector2 anchor = {Mathf::LerpUnclamped(_anchorMin.x, _anchorMax.x, _pivot.x),
                            Mathf::LerpUnclamped(_anchorMin.y, _anchorMax.y, _pivot.y)};
    return parent.Position() + Vector2::Scale(parent.Size(), anchor);
}

Rect RectTransform::GetRect() const {
    // Anchors 0.25 and 0.75 in a parent 200 wide, with a sizeDelta of 10, give 200 * 0.5 + 10 =
    // 110.
    const Vector2 size = Vector2::Scale(ParentRect().Size(), _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-Vector2::Scale(_pivot, size), size);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = ParentRect().Size();
    if (axis == Axis::Horizontal) {
        _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    }
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3{r.XMin(), r.YMin()}, Vector3{r.XMin(), r.YMax()}, Vector3{r.XMax(), r.YMax()},
            Vector3{r.XMax(), r.YMin()}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix2D toWorld = LocalToWorldMatrix();
    for (auto& corner : corners) {
        corner = toWorld.MultiplyPoint(corner);
    }
    return corners;
}

Vector3 RectTransform::LocalPosition() const {
    return Vector3(AnchorReference() + _anchoredPosition, Transform::LocalPosition().z);
}

void RectTransform::SetLocalPosition(Vector3 position) {
    _anchoredPosition = position.XY() - AnchorReference();
    // The base keeps only z; x and y live in _anchoredPosition.
    Transform::SetLocalPosition({0.f, 0.f, position.z});
}

} // namespace Platform::Engine
