/*
 * Plain data for a question with two answers: the texts to show and a callback for each answer.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Dialogs {

struct YesNoDialogData {
    // Absent shows as an empty text.
    std::optional<std::string> Description;
    std::function<void()> OnConfirm;
    // Empty keeps the template's words.
    std::optional<std::string> TextConfirm;
    std::function<void()> OnCancel;
    std::optional<std::string> TextCancel;
};

} // namespace Quillmoor::Fablegrove::Dialogs
