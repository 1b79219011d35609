/*
 * Runs the in-game settings panel: it makes the game modal while open and chooses what the back
 * button does from the active orchestration state. Changes of the modal state go through SetModal,
 * which remembers whether this panel holds it. The toggle opens the panel; the toggle, a completed
 * back action or OnDisable closes it.
 */
#include "flow/settings/SettingsPanelView.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/json/EnumNames.h"

namespace Quillmoor::Fablegrove::Settings {

using Orchestration::State;

void SettingsPanelView::Init(std::shared_ptr<AppState::IAppStateService> appStateService,
                             std::shared_ptr<Dialogs::IDialogService> dialogService,
                             std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
                             std::shared_ptr<Orchestration::IOrchestrationModel> orchestrationModel) {
    _appStateService = std::move(appStateService);
    _dialogService = std::move(dialogService);
    _orchestrationService = std::move(orchestrationService);
    _orchestrationModel = std::move(orchestrationModel);
}

void SettingsPanelView::Awake() {
    ASettingsView::Awake();
    Listen(SettingsToggle, &SettingsPanelView::OnSettingsPanelToggle);
    if (BackButton) {
        Keep(BackButton->OnClick.Subscribe([this] { OnBackButtonClick(); }));
    }
}

void SettingsPanelView::OnEnable() {
    ASettingsView::OnEnable();
    // The panel starts closed. OnDisable has already given up the modal state, so the toggle is
    // reset without raising its event.
    if (SettingsToggle) {
        SettingsToggle->SetIsOnWithoutNotify(false);
    }
}

void SettingsPanelView::OnDisable() {
    // A panel that goes away open must not leave the game modal.
    SetModal(false);
    ASettingsView::OnDisable();
}

void SettingsPanelView::OnSettingsPanelToggle(bool isOn) {
    SetModal(isOn);
}

void SettingsPanelView::OnBackButtonClick() {
    // Without a model the state counts as Bootstrap, which ends in the default branch and is only
    // logged.
    const auto state = _orchestrationModel ? _orchestrationModel->ActiveState() : State::Bootstrap;
    switch (state) {
    case State::Merge:
        _orchestrationService->PlayBuilder();
        ClearModal();
        return;
    case State::Game:
    case State::GameBonusLevel: {
        // Without a dialog service the question cannot be asked, so the game is not left.
        if (!_dialogService) {
            return;
        }
        // The question may outlive the panel: its answer reaches the panel only while it is there.
        auto alive = Scope().Watch();
        // Nothing changes while the question is open: the trigger fires and the modal state ends
        // inside the callback.
        _dialogService->ShowYesNoDialog(ExitQuestion, std::nullopt, std::nullopt, [this, alive] {
            if (!alive.IsOpen()) {
                return;
            }
            if (const auto& analytics = AnalyticsService()) {
                analytics->SendEvent(Analytics::AnalyticsEventNames::CasualExited,
                                     Analytics::AnalyticsProperties{{Analytics::AnalyticsDataKeys::Casual, {}}});
            }
            _orchestrationService->LoadMeta();
            ClearModal();
        });
        return;
    }
    // A state with no way back, such as Loading, leaves the panel and its modal state as they are.
    default: {
        std::string message = "Not implemented back button action for state: ";
        message += Platform::Json::EnumToString(state);
        GetLog().Error(message);
        return;
    }
    }
}

void SettingsPanelView::SetModal(bool modal) {
    // Repeated requests stop here. If the toggle closes the panel and OnDisable follows, the
    // second SetModal(false) finds the flag already false, so the app state hears one true and one
    // false.
    if (_runtime.holdsModal == modal || !_appStateService) {
        return;
    }
    // Recorded before the call, so a nested call with the same value returns at the check above.
    _runtime.holdsModal = modal;
    _appStateService->SetIsModal(modal);
}

void SettingsPanelView::ClearModal() {
    SetModal(false);
    if (SettingsToggle) {
        SettingsToggle->SetIsOnWithoutNotify(false);
    }
}

} // namespace Quillmoor::Fablegrove::Settings
