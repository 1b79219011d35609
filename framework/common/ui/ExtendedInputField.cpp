/*
 * Lets the base field handle the click before raising OnClick, passing a failure callback labelled
 * with the event's name.
 */
#include "framework/common/ui/ExtendedInputField.h"

#include "platform/ui/HandlerFailure.h"

namespace Quillmoor::Fablegrove::Common {

void ExtendedInputField::OnPointerClick(Platform::Ui::PointerEventData& eventData) {
    InputField::OnPointerClick(eventData);
    OnClick.InvokeSafe(Platform::Ui::Detail::LogHandlerFailure("ExtendedInputField.OnClick"));
}

} // namespace Quillmoor::Fablegrove::Common
