#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace Platform::Ui {

enum class ScrollMovementType {
    // The content may leave the viewport.
    Unrestricted,
    // Dragging past an edge stretches like rubber; released, the content springs back over Elasticity seconds.
    Elastic,
    // The content stops at the edges.
    Clamped,
};

namespace Detail {
struct ScrollBounds {
    Engine::Vector2 min;
    Engine::Vector2 max;
    Engine::Vector2 Size() const { return max - min; }
    friend bool operator==(const ScrollBounds& a, const ScrollBounds& b) { return a.min == b.min && a.max == b.max; }
};

// What a ScrollRect learns while it runs; a copy starts without it.
struct ScrollRuntime {
    bool dragging = false;
    Engine::Vector2 velocity;
    Engine::Vector2 pointerStart;
    Engine::Vector2 contentStart;
    bool hasPrevious = false;
    Engine::Vector2 previousPosition;
    ScrollBounds previousView;
    ScrollBounds previousContent;
};
} // namespace Detail

// Scrolls its Content (a child of the viewport) by dragging anywhere inside. The viewport is Viewport, or
// this object's own rectangle. Scrolling runs on the axes that are switched on; disabling the component
// switches it off. NormalizedPosition runs 0..1 per axis (0 = left or bottom edge showing, 1 = right or
// top). OnValueChanged reports it in the late update of a frame in which the content moved.
class ScrollRect : public Engine::ComponentT<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Engine::PerInstance<Core::Event<Engine::Vector2>> OnValueChanged;

    bool Horizontal = true;
    bool Vertical = true;
    ScrollMovementType MovementType = ScrollMovementType::Elastic;
    float Elasticity = 0.1f;
    // Keeps moving after a release, slowing by DecelerationRate (the part of the speed left after a second).
    bool Inertia = true;
    float DecelerationRate = 0.135f;

    Engine::RectTransform* Content() const noexcept { return _content.Get(); }
    void SetContent(Engine::RectTransform* content);
    Engine::RectTransform* Viewport() const noexcept { return _viewport.Get(); }
    void SetViewport(Engine::RectTransform* viewport);

    Engine::Vector2 Velocity() const noexcept { return _runtime.velocity; }
    void SetVelocity(Engine::Vector2 velocity) noexcept { _runtime.velocity = velocity; }
    void StopMovement() noexcept { _runtime.velocity = {}; }
    bool IsDragging() const noexcept { return _runtime.dragging; }

    Engine::Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Engine::Vector2 position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Engine::RectTransform* ViewRect() const;
    // The viewport's rectangle and the content's, both in the viewport's space; content smaller than the
    // viewport counts as the viewport's size, placed by the content's pivot.
    void ComputeBounds(Detail::ScrollBounds& view, Detail::ScrollBounds& content) const;
    Engine::Vector2 CalculateOffset(Engine::Vector2 delta) const;
    void SetContentAnchoredPosition(Engine::Vector2 position);
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(float value, int axis);
    void RememberState();

    Engine::Ref<Engine::RectTransform> _content;
    Engine::Ref<Engine::RectTransform> _viewport;
    Engine::PerInstance<Detail::ScrollRuntime> _runtime;
};

} // namespace Platform::Ui
