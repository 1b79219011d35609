/*
 * Routes left clicks to Press, which raises OnClick.
 */
#include "platform/ui/Button.h"

#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"

namespace Platform::Ui {

void Button::Press() {
    // Checked here rather than in the click handler, so direct calls obey it too.
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    OnClick.InvokeSafe(Detail::LogHandlerFailure("Button.OnClick"));
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left) {
        return;
    }
    Press();
}

} // namespace Platform::Ui
