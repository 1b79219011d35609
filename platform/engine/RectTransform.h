#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

#include <array>

namespace Platform::Engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle. The anchors are
// normalised points of the parent rectangle (equal anchors pin the object to a point, different ones stretch
// it); the pivot is the normalised point of this rectangle that anchoredPosition places, relative to the
// anchors' reference point. A parent without a RectTransform counts as an empty rectangle at its origin.
class RectTransform : public ComponentT<RectTransform, Transform> {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 AnchorMin() const noexcept { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor) noexcept { _anchorMin = anchor; }
    Vector2 AnchorMax() const noexcept { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor) noexcept { _anchorMax = anchor; }
    void SetAnchors(Vector2 min, Vector2 max) noexcept {
        _anchorMin = min;
        _anchorMax = max;
    }
    // Changing the pivot keeps anchoredPosition, so the rectangle moves around the new pivot.
    Vector2 Pivot() const noexcept { return _pivot; }
    void SetPivot(Vector2 pivot) noexcept { _pivot = pivot; }
    Vector2 AnchoredPosition() const noexcept { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) noexcept { _anchoredPosition = position; }
    // The size minus the part given by the stretched anchors (the full size when the anchors are equal).
    Vector2 SizeDelta() const noexcept { return _sizeDelta; }
    void SetSizeDelta(Vector2 size) noexcept { _sizeDelta = size; }
    // Sets sizeDelta so that the rectangle has `size` along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // This rectangle in its own local space (the pivot is the origin).
    Rect GetRect() const;
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The local position follows from anchoredPosition and the parent rectangle; z is kept separately.
    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 position) override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;

    Vector2 _anchorMin = Vector2::Half();
    Vector2 _anchorMax = Vector2::Half();
    Vector2 _pivot = Vector2::Half();
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta = {100.f, 100.f};
};

} // namespace Platform::Engine
