/*
 * Scrolls a content rectangle behind a view by changing its anchored position. A drag places the
 * content at its starting position plus the pointer's travel, while LateUpdate measures the drag's
 * velocity and, once it ends, coasts or springs back. Both rely on ComputeBounds, which measures
 * view and content in the view's local space, and on CalculateOffset, which gives the correction
 * back to the edge. LateUpdate compares the result with the remembered state and raises
 * OnValueChanged when they differ.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/ScreenGeometry.h"

#include <cmath>
#include <limits>

namespace Platform::Ui {

using Detail::ScrollBounds;
using Engine::Vector2;

namespace {

// Lets the loops below treat both directions alike: axis 0 is x, any other value is y.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far an over-drag of `overStretching` shows: less and less the further it goes, never a whole view.
float RubberDelta(float overStretching, float viewSize) {
    // A view without size has nothing to show and would divide by zero below.
    if (viewSize <= 0.f) {
        return 0.f;
    }
    // The sign of the over-drag is kept. Going 100 past the edge of a 200 view gives 1 - 1 /
    // 1.275, about 0.216, so about 43 shows.
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretching < 0.f ? -1.f : 1.f);
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = 0.f;
    }
    return output;
}

} // namespace

// Remembering the new state at once means the swap alone does not raise OnValueChanged in the next
// LateUpdate.
void ScrollRect::SetContent(Engine::RectTransform* content) {
    _content = content;
    RememberState();
}

void ScrollRect::SetViewport(Engine::RectTransform* viewport) {
    _viewport = viewport;
    RememberState();
}

// Falls back to the object's own rectangle. The callers still check the result for null.
Engine::RectTransform* ScrollRect::ViewRect() const {
    if (auto* viewport = _viewport.Get()) {
        return viewport;
    }
    return GetGameObject().GetRectTransform();
}

void ScrollRect::ComputeBounds(ScrollBounds& view, ScrollBounds& content) const {
    // Both outputs are reset first, so an early return leaves default bounds: both without a view,
    // only the content's without content.
    view = {};
    content = {};
    auto* viewRect = ViewRect();
    if (!viewRect) {
        return;
    }
    const Engine::Rect rect = viewRect->GetRect();
    view = {rect.Min(), rect.Max()};
    auto* contentRect = _content.Get();
    if (!contentRect) {
        return;
    }
    // Starts inside out so that the first corner replaces both limits. The result is the box
    // around all four corners in view space, which also covers rotated or scaled content.
    Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const auto& corner : contentRect->GetWorldCorners()) {
        const Vector2 local = viewRect->InverseTransformPoint(corner).XY();
        min = Vector2::Min(min, local);
        max = Vector2::Max(max, local);
    }
    Vector2 size = max - min;
    Vector2 center = (min + max) / 2.f;
    const Vector2 pivot = contentRect->Pivot();
    // Content smaller than the view is treated as if it filled it, grown about its pivot. With a
    // view from 0 to 100 and content from 60 to 100 with pivot 1, the excess is 60, the center
    // moves from 80 to 50 and the bounds become 0 to 100, so nothing counts as out of place.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(view.Size(), axis) - At(size, axis);
        if (excess > 0.f) {
            At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(view.Size(), axis);
        }
    }
    content = {center - size / 2.f, center + size / 2.f};
}

// Returns the extra move that brings the content back to the view's edge after it has moved by
// delta, or zero if it still covers the view. With a view from 0 to 100, content from 0 to 300 and
// a delta of 20, a gap of 20 opens at the low edge and the offset is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (MovementType == ScrollMovementType::Unrestricted) {
        return offset;
    }
    ScrollBounds view;
    ScrollBounds content;
    ComputeBounds(view, content);
    const Vector2 min = content.min + delta;
    const Vector2 max = content.max + delta;
    // Rounding errors below this do not count as a gap, so content resting on an edge stays at
    // rest.
    constexpr float slack = 0.001f;
    if (Horizontal) {
        const float minOffset = view.min.x - min.x;
        const float maxOffset = view.max.x - max.x;
        if (minOffset < -slack) {
            offset.x = minOffset;
        } else if (maxOffset > slack) {
            offset.x = maxOffset;
        }
    }
    if (Vertical) {
        const float maxOffset = view.max.y - max.y;
        const float minOffset = view.min.y - min.y;
        if (maxOffset > slack) {
            offset.y = maxOffset;
        } else if (minOffset < -slack) {
            offset.y = minOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    auto* content = _content.Get();
    if (!content) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    // A locked axis keeps its current value whatever the caller computed, so drag and inertia need
    // not check the axes themselves.
    if (!Horizontal) {
        position.x = current.x;
    }
    if (!Vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
    }
}

// The result is 0 with the low edges aligned and 1 with the high edges aligned. A view from 0 to
// 100 over content from -50 to 250 hides 200, and 50 / 200 gives 0.25.
float ScrollRect::NormalizedAlong(int axis) const {
    ScrollBounds view;
    ScrollBounds content;
    ComputeBounds(view, content);
    const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.f) {
        return At(view.min, axis) > At(content.min, axis) ? 1.f : 0.f;
    }
    return (At(view.min, axis) - At(content.min, axis)) / hidden;
}

// The inverse of NormalizedAlong, moving the content by the difference between its wanted and
// present low edge. With a view from 0 to 100, content from -50 to 250 and value 0.5, the low edge
// belongs at -100, so the content moves by -50. The value is not clamped: above 1 or below 0 goes
// past the edge.
void ScrollRect::SetNormalizedAlong(float value, int axis) {
    auto* contentRect = _content.Get();
    if (!contentRect) {
        return;
    }
    ScrollBounds view;
    ScrollBounds content;
    ComputeBounds(view, content);
    const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    const float contentMin = At(view.min, axis) - value * hidden;
    Vector2 anchored = contentRect->AnchoredPosition();
    const float target = At(anchored, axis) + contentMin - At(content.min, axis);
    // A smaller difference is ignored and leaves the velocity alone. A real move stops it, so that
    // inertia does not carry the content off the position just set.
    if (std::fabs(At(anchored, axis) - target) > 0.01f) {
        At(anchored, axis) = target;
        contentRect->SetAnchoredPosition(anchored);
        At(_runtime.velocity, axis) = 0.f;
    }
}

Vector2 ScrollRect::NormalizedPosition() const {
    return {NormalizedAlong(0), NormalizedAlong(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAlong(position.x, 0);
    SetNormalizedAlong(position.y, 1);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    return NormalizedAlong(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedAlong(position, 0);
}

float ScrollRect::VerticalNormalizedPosition() const {
    return NormalizedAlong(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedAlong(position, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.Button == PointerButton::Left) {
        // A press stops coasting content even if no drag follows.
        _runtime.velocity = {};
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    auto* content = _content.Get();
    auto* viewRect = ViewRect();
    if (eventData.Button != PointerButton::Left || !IsActiveAndEnabled() || !content || !viewRect) {
        return;
    }
    // Pointer and content starts are captured together, since OnDrag adds the travel from one to
    // the other.
    _runtime.pointerStart =
        ScreenGeometry::ScreenPointToLocalPointInRectangle(*viewRect, eventData.Position, eventData.PressEventCamera());
    _runtime.contentStart = content->AnchoredPosition();
    _runtime.dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    auto* content = _content.Get();
    auto* viewRect = ViewRect();
    if (!_runtime.dragging || eventData.Button != PointerButton::Left || !IsActiveAndEnabled() || !content ||
        !viewRect) {
        return;
    }
    const Vector2 cursor =
        ScreenGeometry::ScreenPointToLocalPointInRectangle(*viewRect, eventData.Position, eventData.PressEventCamera());
    // Computed from the start of the drag and not from the last frame, so edge corrections do not
    // pile up and the content meets the pointer again when it returns.
    Vector2 position = _runtime.contentStart + (cursor - _runtime.pointerStart);
    // The bounds are measured where the content is now, so the delta must be relative to that
    // place too.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The position is on the edge by now; the elastic type gives part of the excess back. With an
    // offset of -100 and a view of 200, subtracting about -43 leaves the content 43 past the edge.
    if (MovementType == ScrollMovementType::Elastic) {
        ScrollBounds view;
        ScrollBounds bounds;
        ComputeBounds(view, bounds);
        for (int axis = 0; axis < 2; ++axis) {
            if (At(offset, axis) != 0.f) {
                At(position, axis) -= RubberDelta(At(offset, axis), At(view.Size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // The velocity is kept, for LateUpdate to coast on.
    if (eventData.Button == PointerButton::Left) {
        _runtime.dragging = false;
    }
}

// Changes made while disabled become the baseline and are not reported as scrolling.
void ScrollRect::OnEnable() {
    RememberState();
}

void ScrollRect::OnDisable() {
    // Further drag events are ignored until a new drag begins, even if the component is enabled
    // again meanwhile.
    _runtime.dragging = false;
    _runtime.velocity = {};
}

void ScrollRect::LateUpdate() {
    auto* content = _content.Get();
    if (!content) {
        return;
    }
    const float dt = Engine::Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::Zero());
    auto& velocity = _runtime.velocity;
    if (!_runtime.dragging && dt > 0.f && (offset != Vector2::Zero() || velocity != Vector2::Zero())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (MovementType == ScrollMovementType::Elastic && At(offset, axis) != 0.f) {
                float speed = At(velocity, axis);
                At(position, axis) =
                    SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, Elasticity, dt);
                // Speeds under one unit per second are cut to zero, here and in the inertia
                // branch, so the motion comes to an end.
                At(velocity, axis) = std::fabs(speed) < 1.f ? 0.f : speed;
            } else if (Inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.1, a speed of 1000 falls to 100 in a second, in one frame or many.
                At(velocity, axis) *= std::pow(DecelerationRate, dt);
                if (std::fabs(At(velocity, axis)) < 1.f) {
                    At(velocity, axis) = 0.f;
                }
                At(position, axis) += At(velocity, axis) * dt;
            } else {
                At(velocity, axis) = 0.f;
            }
        }
        // Inertia may have crossed an edge in this frame; this puts the content back on it before
        // it is applied.
        if (MovementType == ScrollMovementType::Clamped) {
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (_runtime.dragging && Inertia && dt > 0.f) {
        // Must run before RememberState below, which overwrites the previous position.
        const Vector2 measured = (content->AnchoredPosition() - _runtime.previousPosition) / dt;
        // Blends towards the measured speed to even out jerky input: a frame of 0.02 seconds moves
        // the velocity a fifth of the way.
        velocity = Vector2::Lerp(velocity, measured, dt * 10.f);
    }
    ScrollBounds view;
    ScrollBounds bounds;
    ComputeBounds(view, bounds);
    if (!_runtime.hasPrevious || content->AnchoredPosition() != _runtime.previousPosition ||
        !(view == _runtime.previousView) || !(bounds == _runtime.previousContent)) {
        // Remembered before the event is raised, so if a handler moves the content, the next
        // LateUpdate sees that as a new change.
        RememberState();
        OnValueChanged.InvokeSafe(Detail::LogHandlerFailure("ScrollRect.OnValueChanged"), NormalizedPosition());
    }
}

void ScrollRect::RememberState() {
    auto* content = _content.Get();
    _runtime.previousPosition = content ? content->AnchoredPosition() : Vector2::Zero();
    ComputeBounds(_runtime.previousView, _runtime.previousContent);
    // Without content this is false, which makes the comparison in LateUpdate report a change
    // whatever position is stored here.
    _runtime.hasPrevious = content != nullptr;
}

} // namespace Platform::Ui
