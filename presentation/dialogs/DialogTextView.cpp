/*
 * Reads and writes the dialog's labels, with the template's own texts as fallback for all but the
 * title. Awake has to run before the first setter, because it records those fallbacks from the
 * labels themselves.
 */
#include "presentation/dialogs/DialogTextView.h"

#include "framework/common/extensions/TextExtensions.h"

namespace Quillmoor::Fablegrove::Dialogs {

using Common::TextExtensions;

void DialogTextView::Awake() {
    // These are read once, while the labels still hold the template's texts; read later, they
    // could pick up a caller's text and make that the default.
    _closeButtonTextDefaultValue = TextExtensions::GetTextSafe(CloseButtonLabel.Get());
    _confirmButtonTextDefaultValue = TextExtensions::GetTextSafe(ConfirmButtonLabel.Get());
    _descriptionTextDefaultValue = TextExtensions::GetTextSafe(DescriptionLabel.Get());
}

std::optional<std::string> DialogTextView::CloseButtonText() const {
    return TextExtensions::GetTextSafe(CloseButtonLabel.Get());
}
void DialogTextView::SetCloseButtonText(std::optional<std::string> value) {
    TextExtensions::SetTextSafe(CloseButtonLabel.Get(), std::move(value), _closeButtonTextDefaultValue);
}
std::optional<std::string> DialogTextView::ConfirmButtonText() const {
    return TextExtensions::GetTextSafe(ConfirmButtonLabel.Get());
}
void DialogTextView::SetConfirmButtonText(std::optional<std::string> value) {
    TextExtensions::SetTextSafe(ConfirmButtonLabel.Get(), std::move(value), _confirmButtonTextDefaultValue);
}
std::optional<std::string> DialogTextView::Title() const {
    return TextExtensions::GetTextSafe(TitleLabel.Get());
}
void DialogTextView::SetTitle(std::optional<std::string> value) {
    // No fallback is passed, so a missing title never brings back the template's placeholder.
    TextExtensions::SetTextSafe(TitleLabel.Get(), std::move(value));
}
std::optional<std::string> DialogTextView::Description() const {
    return TextExtensions::GetTextSafe(DescriptionLabel.Get());
}
void DialogTextView::SetDescription(std::optional<std::string> value) {
    TextExtensions::SetTextSafe(DescriptionLabel.Get(), std::move(value), _descriptionTextDefaultValue);
}

} // namespace Quillmoor::Fablegrove::Dialogs
