/*
 * Reads and writes a label's text through a pointer that may be null, and ties the visibility of
 * the label's object to whether there is text to show.
 */
#include "framework/common/extensions/TextExtensions.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Text.h"

namespace Quillmoor::Fablegrove::Common {

std::optional<std::string> TextExtensions::GetTextSafe(const Platform::Render::Text* text) {
    if (!text) {
        return std::nullopt;
    }
    return text->Value;
}

void TextExtensions::SetTextSafe(Platform::Render::Text* text, std::optional<std::string> value,
                                 std::optional<std::string> defaultValue) {
    if (!text) {
        return;
    }
    // With the default "-", an empty value shows "-"; with no default it yields "" and the label
    // is hidden.
    std::string shown = value && !value->empty() ? std::move(*value) : defaultValue.value_or(std::string());
    if (shown.empty()) {
        text->GetGameObject().SetActive(false);
        return;
    }
    text->GetGameObject().SetActive(true);
    text->Value = std::move(shown);
}

} // namespace Quillmoor::Fablegrove::Common
