/*
 * Keeps a value within a range and maps it to and from a position along a track. Pointer input
 * goes through UpdateDrag, which turns the screen point into a 0..1 fraction and passes it to
 * SetNormalizedValue; that and the value setters meet in Set, which clamps, stores, redraws and
 * then notifies. UpdateVisuals goes the other way, from the value to the anchors of the fill and
 * handle. The grab offset stored on pointer down is shared with the drags that follow.
 */
#include "platform/ui/Slider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

namespace {
float& AxisValue(Engine::Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisValue(const Engine::Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value itself survives the new range, yet its fraction has moved:
    // 5 is halfway in 0..10 but a quarter of the way in 0..20. The same holds for the other end of
    // the range.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    // A range whose ends nearly coincide has no usable fraction, so it counts as the start.
    return Engine::Mathf::Approximately(_minValue, _maxValue)
               ? 0.f
               : Engine::Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float normalized) {
    // SetValue still applies rounding: 0.26 over 0..10 gives 2.6, which becomes 3 with whole
    // numbers.
    SetValue(Engine::Mathf::Lerp(_minValue, _maxValue, normalized));
}

void Slider::SetFillRect(Engine::RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(Engine::RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // The bounds are sorted first because std::clamp requires low <= high, and nothing stops
    // MinValue from being set above MaxValue.
    value = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (_value == clamped) {
        return;
    }
    _value = clamped;
    // Visuals are updated before the event, so handlers find the fill and handle already at the
    // new value.
    UpdateVisuals();
    if (notify) {
        OnValueChanged.InvokeSafe(Detail::LogHandlerFailure("Slider.OnValueChanged"), _value);
    }
}

int Slider::Axis() const noexcept {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const noexcept {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float normalized = NormalizedValue();
    const int axis = Axis();
    if (auto* fill = _fillRect.Get()) {
        auto* image = fill->GetGameObject().GetComponent<Render::Image>();
        if (image && image->Type == Render::ImageType::Filled) {
            image->FillAmount = normalized;
        } else {
            Engine::Vector2 anchorMin = Engine::Vector2::Zero();
            Engine::Vector2 anchorMax = Engine::Vector2::One();
            // The fill spans the whole track across the axis and is cut along it. At 0.3 it covers
            // 0 to 0.3, or 0.7 to 1 when reversed.
            if (Reversed()) {
                AxisValue(anchorMin, axis) = 1.f - normalized;
            } else {
                AxisValue(anchorMax, axis) = normalized;
            }
            fill->SetAnchors(anchorMin, anchorMax);
        }
    }
    if (auto* handle = _handleRect.Get()) {
        Engine::Vector2 anchorMin = handle->AnchorMin();
        Engine::Vector2 anchorMax = handle->AnchorMax();
        // Both anchors get the same point along the axis, while those across it keep their present
        // values.
        AxisValue(anchorMin, axis) = AxisValue(anchorMax, axis) = Reversed() ? 1.f - normalized : normalized;
        handle->SetAnchors(anchorMin, anchorMax);
    }
}

Engine::RectTransform* Slider::TrackRect() const {
    const auto parentRect = [](Engine::RectTransform* child) -> Engine::RectTransform* {
        auto* parent = child ? child->Parent() : nullptr;
        return parent ? parent->GetGameObject().GetRectTransform() : nullptr;
    };
    if (auto* track = parentRect(_handleRect.Get())) {
        return track;
    }
    if (auto* track = parentRect(_fillRect.Get())) {
        return track;
    }
    return GetGameObject().GetRectTransform();
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Engine::Camera* camera) {
    auto* track = TrackRect();
    if (!track) {
        return;
    }
    const Engine::Rect rect = track->GetRect();
    const int axis = Axis();
    const float length = AxisValue(rect.Size(), axis);
    // A track without length would make the division below meaningless, so the value stays as it
    // is.
    if (length <= 0.f) {
        return;
    }
    // Subtracting the rectangle's position measures from the track's lower or left edge instead of
    // its pivot; subtracting the grab offset gives where the handle's pivot belongs, not the
    // pointer.
    const Engine::Vector2 local =
        ScreenGeometry::ScreenPointToLocalPointInRectangle(*track, eventData.Position, camera) - rect.Position() -
        _grabOffset;
    // A point 50 units along a track of 200 gives 0.25, or 0.75 when reversed. Pointers beyond
    // either end are held at that end.
    const float along = Engine::Mathf::Clamp01(AxisValue(local, axis) / length);
    SetNormalizedValue(Reversed() ? 1.f - along : along);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayReact(eventData)) {
        return;
    }
    Selectable::OnPointerDown(eventData);
    // Cleared on each accepted press, so a press on the bare track does not inherit the offset of
    // an earlier handle grab.
    _grabOffset = Engine::Vector2::Zero();
    auto* camera = eventData.PressEventCamera();
    auto* handle = _handleRect.Get();
    if (handle && ScreenGeometry::RectangleContainsScreenPoint(*handle, eventData.Position, camera)) {
        // Grabbing the handle only stores the offset; the value waits for the first drag.
        _grabOffset = ScreenGeometry::ScreenPointToLocalPointInRectangle(*handle, eventData.Position, camera);
    } else {
        UpdateDrag(eventData, camera);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.UseDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked again on each drag, since the slider may have become non-interactable after the
    // press.
    if (!MayReact(eventData)) {
        return;
    }
    UpdateDrag(eventData, eventData.PressEventCamera());
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a stored value into range without raising the event; the redraw below is needed
    // because Set skips it when nothing changed.
    Set(_value, false);
    UpdateVisuals();
}

} // namespace Platform::Ui
