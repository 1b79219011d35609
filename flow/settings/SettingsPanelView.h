#pragma once

#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "flow/settings/ASettingsView.h"
#include "framework/appstate/IAppStateService.h"
#include "platform/di/Types.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Settings {

namespace Detail {
struct SettingsPanelRuntime {
    // Whether this panel holds one modal reference of the app state.
    bool holdsModal = false;
};
} // namespace Detail

// The settings panel of the board and the mini-games: music and sound toggles and a way back. An open
// panel makes the game modal; the panel holds that state once, from opening until it closes, goes back,
// is switched off or goes away.
class SettingsPanelView final : public Platform::Engine::ComponentT<SettingsPanelView, ASettingsView> {
public:
    static constexpr const char* ExitQuestion = "Want to exit?";

    // Set by whoever builds the view's template.
    Platform::Engine::Ref<Platform::Ui::Toggle> SettingsToggle;
    Platform::Engine::Ref<Platform::Ui::Button> BackButton;

    void Init(std::shared_ptr<AppState::IAppStateService> appStateService,
              std::shared_ptr<Dialogs::IDialogService> dialogService,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
              std::shared_ptr<Orchestration::IOrchestrationModel> orchestrationModel);
    using InjectMethods = Platform::Di::Extend<ASettingsView::InjectMethods, &SettingsPanelView::Init>;

    // Opening the panel makes the game modal, closing it ends that.
    void OnSettingsPanelToggle(bool isOn);
    // From the board back to the home screen; from a mini-game, after "Want to exit?", back to the lobby.
    void OnBackButtonClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetModal(bool modal);
    // Ends the modal state and shows the panel closed.
    void ClearModal();

    std::shared_ptr<AppState::IAppStateService> _appStateService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    std::shared_ptr<Orchestration::IOrchestrationModel> _orchestrationModel;
    Platform::Engine::PerInstance<Detail::SettingsPanelRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Settings
