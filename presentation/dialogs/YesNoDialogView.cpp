/*
 * Puts a question's texts into the labels and forwards clicks to the callbacks kept by the base
 * class.
 */
#include "presentation/dialogs/YesNoDialogView.h"

namespace Quillmoor::Fablegrove::Dialogs {

void YesNoDialogView::SetDialogData(YesNoDialogData data) {
    DialogViewT::SetDialogData(std::move(data));
    // Read back from the base, as data has already been moved from.
    const auto& stored = DialogData();
    if (DescriptionLabel) {
        // Written even when absent, which clears the template's own text.
        DescriptionLabel->Value = stored.Description.value_or("");
    }
    if (ConfirmLabel && stored.TextConfirm && !stored.TextConfirm->empty()) {
        ConfirmLabel->Value = *stored.TextConfirm;
    }
    if (CancelLabel && stored.TextCancel && !stored.TextCancel->empty()) {
        CancelLabel->Value = *stored.TextCancel;
    }
}

void YesNoDialogView::OnButtonConfirmClick() {
    // An unset callback makes the click do nothing.
    if (const auto& onConfirm = DialogData().OnConfirm) {
        onConfirm();
    }
}

void YesNoDialogView::OnButtonCancelClick() {
    if (const auto& onCancel = DialogData().OnCancel) {
        onCancel();
    }
}

} // namespace Quillmoor::Fablegrove::Dialogs
