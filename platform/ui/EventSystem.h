#pragma once

#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerInput.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Ui {

// Turns pointer samples into UI events, once a frame in the engine's input phase. The newest enabled
// event system is the current one; only it takes input.
//
// For each sample it asks every enabled raycaster (RaycastAll) what lies under the pointer and then:
//   enter / exit   to the hovered object and its parents, as the object under the pointer changes
//                  (a finger hovers from its press until it lifts)
//   down           at a press, to the first object from the hit upwards that handles it
//   begin-drag     once the pointer moved PixelDragThreshold pixels from the press (at once when a handler
//                  cleared UseDragThreshold), to the nearest object from the hit upwards that handles drag;
//                  a different pressed object gets its up then and no click
//   drag           on every move while dragging, to that object
//   at release     up to the pressed object; click when released over the object that took the down
//                  (and still EligibleForClick); otherwise, after a drag, drop to the object under the
//                  pointer; then end-drag to the dragged object
//
// With the multi-touch switch off, a press while another pointer is down is ignored until it lifts.
class EventSystem final : public Engine::ComponentT<EventSystem> {
public:
    static constexpr int DefaultDragThreshold = 10;
    // Presses on the same object closer than this count as one multi-click.
    static constexpr double MultiClickSeconds = 0.3;

    EventSystem() = default;
    // Copies the configuration; pointers, selection and registration belong to the original.
    ~EventSystem() override;

    static EventSystem* Current();
    // The engine-wide multi-touch switch; every new engine starts with it on.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    const std::shared_ptr<IPointerInput>& Input() const noexcept { return _input; }
    void SetInput(std::shared_ptr<IPointerInput> input) { _input = std::move(input); }
    int PixelDragThreshold() const noexcept { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) noexcept { _dragThreshold = pixels < 0 ? 0 : pixels; }

    Engine::GameObject* CurrentSelectedGameObject() const noexcept { return _runtime.selected.Get(); }
    // Deselects the previous object and selects the new one (null clears); ignored while a selection change
    // is under way.
    void SetSelectedGameObject(Engine::GameObject* selected);
    bool AlreadySelecting() const noexcept { return _runtime.selecting; }

    // Every hit of every enabled raycaster, front to back: overlay canvases first, then by camera depth,
    // sorting order and distance; hits of one raycaster keep its order.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Engine::Vector2 screenPosition) const;

    // The live state of a pointer (null when it is not known, e.g. a lifted finger).
    const PointerEventData* GetPointerEventData(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId) const;
    // The primary-button pointer held down longest (the earliest press still held, the lower id on a tie),
    // or null while none is held: what a game that follows a finger or the mouse reads, wherever it is.
    const PointerEventData* PrimaryPointer() const;

    // Keyboard input for the selected object, delivered in the next input phase.
    void FeedText(std::string_view utf8);
    void FeedText(std::u32string text);
    void FeedKey(KeyCode key);
    // True while the selected object takes keyboard text.
    bool IsTextInputActive() const;

    // Takes the input's samples and dispatches them (and the keyboard queue); the input phase calls it.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Kept after the pointer leaves, so that taps of one finger id still count as a multi-click.
    struct PointerState {
        std::shared_ptr<PointerEventData> data;
        bool present = false;
        bool pressed = false;
        Engine::Ref<Engine::GameObject> lastPress;
    };
    struct KeyboardItem {
        std::u32string text;
        std::optional<KeyCode> key;
    };

    void ProcessSample(const PointerSample& sample);
    void UpdateRaycast(PointerEventData& data) const;
    void HandleHover(PointerEventData& data, Engine::GameObject* target);
    void Press(PointerState& state);
    void Drag(PointerState& state);
    void Release(PointerState& state);
    // Ends a pointer without a click or a drop (the event system is going away).
    void Cancel(PointerState& state);
    bool AnyPressedExcept(int pointerId) const;
    void DeliverKeyboard();

    std::shared_ptr<IPointerInput> _input;
    int _dragThreshold = DefaultDragThreshold;
    // What the event system tracks while it runs; a copy starts without it.
    struct Runtime {
        std::map<int, std::shared_ptr<PointerState>> pointers;
        std::set<int> ignoredPointers;
        Engine::Ref<Engine::GameObject> selected;
        bool selecting = false;
        std::vector<KeyboardItem> keyboard;
        Core::Subscription inputPhase;
    };
    Engine::PerInstance<Runtime> _runtime;
};

} // namespace Platform::Ui
