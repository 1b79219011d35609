#pragma once

#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/YesNoDialogData.h"

namespace Quillmoor::Fablegrove::Dialogs {

// A question with two answers. It does not close itself: the template's buttons close it.
class YesNoDialogView final : public Platform::Engine::ComponentT<YesNoDialogView, DialogViewT<YesNoDialogData>> {
public:
    // Set by whoever builds the dialog template (app/GameSetup.cpp for the game, fixtures in tests).
    Platform::Engine::Ref<Platform::Render::Text> DescriptionLabel;
    Platform::Engine::Ref<Platform::Render::Text> ConfirmLabel;
    Platform::Engine::Ref<Platform::Render::Text> CancelLabel;

    void SetDialogData(YesNoDialogData data) override;
    void OnButtonConfirmClick();
    void OnButtonCancelClick();
};

} // namespace Quillmoor::Fablegrove::Dialogs
