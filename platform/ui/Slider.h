#pragma once

#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace Platform::Engine {
class Camera;
class RectTransform;
} // namespace Platform::Engine

namespace Platform::Ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue and MaxValue picked along a track. Pressing the track jumps the handle there;
// pressing the handle keeps the grab point under the pointer; dragging moves it (from the first pixel,
// without the drag threshold). The track is the handle's parent rectangle, else the fill's parent, else
// the slider's own. The fill rectangle stretches from the start to the value (an image filled by amount
// gets its FillAmount instead); the handle sits at the value.
class Slider : public Engine::ComponentT<Slider, Selectable>,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    Engine::PerInstance<Core::Event<float>> OnValueChanged;

    float MinValue() const noexcept { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const noexcept { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const noexcept { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);
    SliderDirection Direction() const noexcept { return _direction; }
    void SetDirection(SliderDirection direction);

    float Value() const noexcept { return _value; }
    // Clamped to the range (and rounded with WholeNumbers); raises OnValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    Engine::RectTransform* FillRect() const noexcept { return _fillRect.Get(); }
    void SetFillRect(Engine::RectTransform* rect);
    Engine::RectTransform* HandleRect() const noexcept { return _handleRect.Get(); }
    void SetHandleRect(Engine::RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData, const Engine::Camera* camera);
    Engine::RectTransform* TrackRect() const;
    int Axis() const noexcept;
    bool Reversed() const noexcept;

    float _minValue = 0.f;
    float _maxValue = 1.f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    float _value = 0.f;
    Engine::Ref<Engine::RectTransform> _fillRect;
    Engine::Ref<Engine::RectTransform> _handleRect;
    // Where the handle was grabbed, relative to its pivot.
    Engine::Vector2 _grabOffset;
};

} // namespace Platform::Ui
