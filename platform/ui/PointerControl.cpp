/*
 * Turns pointer and selection events into three flags and derives a single state from them.
 * Handlers change their flag first and then call OnPointerStateChanged, so an override of that
 * hook reads the new state.
 */
#include "platform/ui/PointerControl.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"

namespace Platform::Ui {

// The order of the tests is the priority: a control pressed, selected and hovered at once is
// Pressed, and Disabled if it is not interactable.
SelectionState ResolveSelectionState(bool interactable, bool pointerDown, bool hasSelection, bool pointerInside) {
    if (!interactable) {
        return SelectionState::Disabled;
    }
    if (pointerDown) {
        return SelectionState::Pressed;
    }
    if (hasSelection) {
        return SelectionState::Selected;
    }
    if (pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void PointerControl::SetInteractable(bool interactable) {
    if (_interactable == interactable) {
        return;
    }
    // Stored before the selection is given up, so code run by that change already reads the new
    // value.
    _interactable = interactable;
    if (!interactable && HasGameObject()) {
        auto* eventSystem = EventSystem::Current();
        if (eventSystem && eventSystem->CurrentSelectedGameObject() == &GetGameObject()) {
            eventSystem->SetSelectedGameObject(nullptr);
        }
    }
    OnInteractableChanged();
}

void PointerControl::Select() {
    auto* eventSystem = EventSystem::Current();
    // A request made while another selection is under way is dropped, not queued.
    if (eventSystem && !eventSystem->AlreadySelecting()) {
        eventSystem->SetSelectedGameObject(&GetGameObject());
    }
}

bool PointerControl::TracksButton(PointerButton button) const {
    return button == PointerButton::Left;
}

void PointerControl::OnPointerDown(PointerEventData& eventData) {
    if (!TracksButton(eventData.Button)) {
        return;
    }
    // Selection comes before the pressed flag, so code it runs does not see this press yet. The
    // flag is then set even on a control that is not interactable, which still resolves to
    // Disabled.
    if (IsInteractable() && SelectsOnPress()) {
        Select();
    }
    _flags.pointerDown = true;
    OnPointerStateChanged();
}

void PointerControl::OnPointerUp(PointerEventData& eventData) {
    if (!TracksButton(eventData.Button)) {
        return;
    }
    // Cleared without asking IsInteractable, so a control switched off during a press does not
    // stay pressed.
    _flags.pointerDown = false;
    OnPointerStateChanged();
}

void PointerControl::OnPointerEnter(PointerEventData& /*eventData*/) {
    _flags.pointerInside = true;
    OnPointerStateChanged();
}

void PointerControl::OnPointerExit(PointerEventData& /*eventData*/) {
    _flags.pointerInside = false;
    OnPointerStateChanged();
}

SelectionState SelectableControl::CurrentSelectionState() const {
    const auto& flags = Flags();
    return ResolveSelectionState(IsInteractable(), flags.pointerDown, flags.hasSelection, flags.pointerInside);
}

void SelectableControl::OnSelect(BaseEventData& /*eventData*/) {
    Flags().hasSelection = true;
    OnPointerStateChanged();
}

void SelectableControl::OnDeselect(BaseEventData& /*eventData*/) {
    Flags().hasSelection = false;
    OnPointerStateChanged();
}

} // namespace Platform::Ui
