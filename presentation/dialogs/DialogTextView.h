#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Dialogs {

// The texts of a dialog template. Setting none or "" falls back to the template's own text (not for the
// title, which is then hidden); a label left empty is hidden.
class DialogTextView final : public Platform::Engine::ComponentT<DialogTextView> {
public:
    // Set by whoever builds the dialog template (app/GameSetup.cpp for the game, fixtures in tests).
    Platform::Engine::Ref<Platform::Render::Text> CloseButtonLabel;
    Platform::Engine::Ref<Platform::Render::Text> ConfirmButtonLabel;
    Platform::Engine::Ref<Platform::Render::Text> TitleLabel;
    Platform::Engine::Ref<Platform::Render::Text> DescriptionLabel;

    std::optional<std::string> CloseButtonText() const;
    void SetCloseButtonText(std::optional<std::string> value);
    std::optional<std::string> ConfirmButtonText() const;
    void SetConfirmButtonText(std::optional<std::string> value);
    std::optional<std::string> Title() const;
    void SetTitle(std::optional<std::string> value);
    std::optional<std::string> Description() const;
    void SetDescription(std::optional<std::string> value);

protected:
    void Awake() override;

private:
    std::optional<std::string> _descriptionTextDefaultValue;
    std::optional<std::string> _closeButtonTextDefaultValue;
    std::optional<std::string> _confirmButtonTextDefaultValue;
};

} // namespace Quillmoor::Fablegrove::Dialogs
