/*
 * Drives the settings screen: the version text and a notifications toggle that reflects both the
 * player's switch and the system's permission. The permission can change while the game is in the
 * background, so UpdateState reads it again on enable, on resume and when focus returns. Switching
 * on without permission stores nothing; it opens a dialog that can lead to the system's
 * notification settings, and the toggle then returns to what the service reports.
 */
#include "flow/settings/SettingsView.h"

#include "framework/common/extensions/AndroidUtils.h"
#include "framework/common/extensions/VersionTools.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/YesNoDialogData.h"
#include "presentation/dialogs/YesNoDialogView.h"

#include <exception>
#include <map>

namespace Quillmoor::Fablegrove::Settings {

void SettingsView::Init(std::shared_ptr<Dialogs::IDialogService> dialogService,
                        std::shared_ptr<Common::IJsonSerializer> jsonSerializer,
                        std::shared_ptr<ISettingsService> settingsService) {
    _dialogService = std::move(dialogService);
    _jsonSerializer = std::move(jsonSerializer);
    _settingsService = std::move(settingsService);
}

void SettingsView::Awake() {
    ASettingsView::Awake();
    Listen(NotificationsToggle, &SettingsView::OnToggleNotificationsClick);
}

void SettingsView::OnEnable() {
    ASettingsView::OnEnable();
    UpdateState();
}

void SettingsView::Start() {
    ASettingsView::Start();
    // Reading the manifest takes a serializer; without one the plain version is shown.
    const auto version = _jsonSerializer ? VersionText(Common::VersionTools::MajorMinorPatchVersions(),
                                                       BuildManifest.get(), *_jsonSerializer)
                                         : Common::VersionTools::MajorMinorPatchVersions();
    if (TextVersion) {
        TextVersion->Value = version;
    }
    if (OptionalButton) {
        OptionalButton->SetActive(false);
    }
}

void SettingsView::OnApplicationPause(bool paused) {
    if (!paused) {
        UpdateState();
    }
}

void SettingsView::OnApplicationFocus(bool focused) {
    if (focused) {
        UpdateState();
    }
}

// Appends the manifest's build number as a further part: version 1.4.2 with build number 57 gives
// 1.4.2.57. A missing manifest, a missing key or a null value leaves 1.4.2.
std::string SettingsView::VersionText(const std::string& version, const Platform::Assets::TextAsset* manifest,
                                      const Common::IJsonSerializer& jsonSerializer) {
    if (!manifest) {
        return version;
    }
    try {
        const auto values =
            jsonSerializer.DeserializeFromJson<std::map<std::string, Platform::Json::JsonValue>>(manifest->Text);
        const auto buildNumber = values.find(BuildNumberKey);
        if (buildNumber == values.end() || buildNumber->second.is_null()) {
            return version;
        }
        std::string text = version;
        text += '.';
        // A string is used as it is, since dumping it as JSON would put quotes into the version
        // text.
        text += buildNumber->second.is_string() ? buildNumber->second.get<std::string>()
                                                : Platform::Json::Dump(buildNumber->second);
        return text;
    } catch (...) {
        // A malformed manifest must not stop the screen from starting, so the failure is logged
        // and the plain version stands.
        GetLog().Exception(std::current_exception());
        return version;
    }
}

void SettingsView::UpdateState() {
    // Set without notifying, or a refresh would count as a click and could store the switch or
    // open the dialog.
    if (NotificationsToggle && _settingsService) {
        NotificationsToggle->SetIsOnWithoutNotify(_settingsService->AreNotificationsEnabled());
    }
}

void SettingsView::OnToggleNotificationsClick(bool isOn) {
    if (!_settingsService) {
        return;
    }
    // Switching off never needs the dialog; without permission the service ignores the call.
    if (!isOn || _settingsService->AreNotificationsPermitted()) {
        _settingsService->SetAreNotificationsEnabled(isOn);
        return;
    }
    if (!_dialogService) {
        // The click has already moved the toggle to on, so it is put back to off, which is what
        // the service reports without permission.
        UpdateState();
        return;
    }
    // The dialog may outlive the screen: its answers reach the view only while it is there.
    auto alive = Scope().Watch();
    Dialogs::YesNoDialogData data;
    data.OnConfirm = [this, alive] {
        if (alive.IsOpen()) {
            OpenNotificationSettings();
            // The player may not have granted anything yet, so this shows the state as of now;
            // returning to the game refreshes it again.
            UpdateState();
        }
    };
    data.OnCancel = [this, alive] {
        if (alive.IsOpen()) {
            UpdateState();
        }
    };
    _dialogService->ShowDialog<Dialogs::YesNoDialogView>(std::move(data), {},
                                                         std::string(EnableNotificationsDialogAddress));
}

void SettingsView::OpenNotificationSettings() {
    // A failure ends here, so the confirm handler still goes on to refresh the toggle.
    try {
        Common::AndroidUtils::OpenNotificationSettings();
    } catch (...) {
        GetLog().Exception(std::current_exception());
    }
}

} // namespace Quillmoor::Fablegrove::Settings
