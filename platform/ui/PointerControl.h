#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/EventHandlers.h"

namespace Platform::Ui {

enum class PointerButton;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// The look a control takes from its pointer and selection state: disabled, then pressed, selected, hovered.
SelectionState ResolveSelectionState(bool interactable, bool pointerDown, bool hasSelection, bool pointerInside);

namespace Detail {
// The pointer and selection flags of a control; a copy starts without them.
struct PointerFlags {
    bool pointerInside = false;
    bool pointerDown = false;
    bool hasSelection = false;
};
} // namespace Detail

// What every control keeps of the pointer: its interactable flag, whether a pointer is over it and whether
// one is pressed on it. Pointer down and up count for the primary button only unless a control tracks
// every button. A press on an interactable control selects it first, unless the control says otherwise. After each change the control is told
// through OnPointerStateChanged, and through OnInteractableChanged when the flag changed.
class PointerControl : public Engine::Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler {
public:
    bool Interactable() const noexcept { return _interactable; }
    // Switching off also gives up the event system's selection.
    void SetInteractable(bool interactable);
    virtual bool IsInteractable() const { return _interactable; }
    bool IsPointerInside() const noexcept { return _flags.pointerInside; }
    bool IsPointerDown() const noexcept { return _flags.pointerDown; }

    // Makes this the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    PointerControl() = default;
    PointerControl(const PointerControl& other) = default;

    virtual bool TracksButton(PointerButton button) const;
    // Whether a press on the interactable control makes it the event system's selected object.
    virtual bool SelectsOnPress() const { return true; }
    virtual void OnPointerStateChanged() {}
    virtual void OnInteractableChanged() { OnPointerStateChanged(); }

    // A press that began before counts no more (when enabled again); nothing is shown.
    void ForgetPress() noexcept { _flags.pointerDown = false; }
    // Back to no pointer and no selection (when disabled); nothing is shown.
    void ForgetPointer() noexcept { _flags = Detail::PointerFlags{}; }
    Detail::PointerFlags& Flags() noexcept { return _flags; }
    const Detail::PointerFlags& Flags() const noexcept { return _flags; }

private:
    bool _interactable = true;
    Engine::PerInstance<Detail::PointerFlags> _flags;
};

// A pointer control that also follows the event system's selection, and whose state is the selection state.
class SelectableControl : public PointerControl, public ISelectHandler, public IDeselectHandler {
public:
    SelectionState CurrentSelectionState() const;
    bool HasSelection() const noexcept { return Flags().hasSelection; }

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    SelectableControl() = default;
    SelectableControl(const SelectableControl& other) = default;
};

} // namespace Platform::Ui
