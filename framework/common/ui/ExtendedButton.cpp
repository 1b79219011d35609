/*
 * Times a press across frames to tell a long press from a click. Pointer down stores the event
 * data and the unscaled time, Update compares the time held, and release, exit or disabling drops
 * the stored event. A null event means no press is pending.
 */
#include "framework/common/ui/ExtendedButton.h"

#include "platform/engine/Time.h"
#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;

void ExtendedButton::OnPointerDown(Ui::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    // Shared ownership keeps the event data alive for Update in later frames.
    _held.eventData = eventData.shared_from_this();
    _held.pressedAt = Platform::Engine::Time::UnscaledTime();
}

void ExtendedButton::OnPointerUp(Ui::PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    CancelLongPress();
}

void ExtendedButton::OnPointerExit(Ui::PointerEventData& eventData) {
    Button::OnPointerExit(eventData);
    CancelLongPress();
}

void ExtendedButton::Update() {
    Button::Update();
    if (!_held.eventData) {
        return;
    }
    // A frame's worth of rounding must not push a held second into the next frame.
    constexpr float tolerance = 1e-4f;
    // With a limit of 1 s, a hold measured as 0.99995 s passes, since adding 0.0001 gives 1.00005.
    if (Platform::Engine::Time::UnscaledTime() - _held.pressedAt + tolerance < LongPressTime) {
        return;
    }
    // Emptied before the handlers run, so one press raises the event at most once.
    const auto eventData = std::exchange(_held.eventData, nullptr);
    eventData->EligibleForClick = false;
    OnLongPress.InvokeSafe(Ui::Detail::LogHandlerFailure("ExtendedButton.OnLongPress"));
}

void ExtendedButton::OnDisable() {
    CancelLongPress();
    Button::OnDisable();
}

void ExtendedButton::DoStateTransition(Ui::SelectionState state, bool instant) {
    if (MayShowLook()) {
        SelectableExtensions::Apply(*this, Transition, LookOf(state), instant);
    }
}

} // namespace Quillmoor::Fablegrove::Common
