#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

namespace Platform::Engine {
class Camera;
}

namespace Platform::Ui {

class BaseRaycaster;
class EventSystem;

enum class PointerButton { Left, Right, Middle };

// One object under a pointer, as a raycaster saw it.
struct RaycastResult {
    Engine::Ref<Engine::GameObject> HitObject;
    Engine::Ref<BaseRaycaster> Module;
    // Along the event camera's view; 0 on overlay canvases.
    float Distance = 0.f;
    // Place in its raycaster's list, front to back.
    int Index = 0;
    // Drawing order inside one canvas (higher is drawn later, so in front); 0 for colliders.
    int Depth = 0;
    // The canvas's sorting order, or the sprite renderer's for a collider.
    int SortingOrder = 0;
    Engine::Vector3 WorldPosition;
    Engine::Vector2 ScreenPosition;

    bool IsValid() const noexcept { return static_cast<bool>(HitObject) && static_cast<bool>(Module); }
    Engine::GameObject* Object() const noexcept { return HitObject.Get(); }
    void Clear() { *this = RaycastResult(); }
};

// What every UI event carries: the event system that raised it and a "used" mark that handlers may set
// to tell later ones the event was dealt with.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) noexcept : _eventSystem(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* GetEventSystem() const noexcept { return _eventSystem; }
    bool IsUsed() const noexcept { return _used; }
    void Use() noexcept { _used = true; }
    void Reset() noexcept { _used = false; }

private:
    EventSystem* _eventSystem;
    bool _used = false;
};

// The state of one pointer (a finger or a mouse button), kept by the event system from the press to the
// release and handed to every handler. Handlers may change the fields that steer the dispatch
// (EligibleForClick, UseDragThreshold, PointerDrag). It lives as long as its pointer; a handler that
// must outlive a release keeps it with shared_from_this().
class PointerEventData : public BaseEventData, public std::enable_shared_from_this<PointerEventData> {
public:
    using BaseEventData::BaseEventData;

    int PointerId = 0;
    PointerButton Button = PointerButton::Left;
    // Screen pixels from the bottom-left.
    Engine::Vector2 Position;
    // Movement since the previous sample of this pointer.
    Engine::Vector2 Delta;
    Engine::Vector2 PressPosition;
    // Unscaled seconds of the latest press.
    double PressTime = 0.0;
    // Presses on the same object in quick succession count up (a double tap is 2).
    int ClickCount = 0;
    double ClickTime = 0.0;

    // Under the pointer now, and the ones that received an enter (the entered object and its parents).
    Engine::Ref<Engine::GameObject> PointerEnter;
    std::vector<Engine::Ref<Engine::GameObject>> Hovered;
    // The object that took the down (or would take the click); cleared on release and when a drag of
    // another object starts.
    Engine::Ref<Engine::GameObject> PointerPress;
    // The object hit by the press, whether it handles anything or not.
    Engine::Ref<Engine::GameObject> RawPointerPress;
    // The object that takes begin-drag, drag and end-drag.
    Engine::Ref<Engine::GameObject> PointerDrag;

    RaycastResult PointerCurrentRaycast;
    RaycastResult PointerPressRaycast;

    bool EligibleForClick = false;
    bool UseDragThreshold = true;
    bool Dragging = false;

    bool IsPointerMoving() const noexcept { return Delta.SqrMagnitude() > 0.f; }
    // The cameras of the raycasters that produced the press and the current hit (null on overlay canvases).
    Engine::Camera* PressEventCamera() const;
    Engine::Camera* EnterEventCamera() const;
};

} // namespace Platform::Ui
