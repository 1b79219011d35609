#pragma once

#include "flow/settings/ASettingsView.h"
#include "flow/settings/ISettingsService.h"
#include "framework/common/storage/IJsonSerializer.h"
#include "platform/assets/AssetTypes.h"
#include "platform/di/Types.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Settings {

// The lobby's settings screen: music, sound and notification toggles and the game's version.
class SettingsView final : public Platform::Engine::ComponentT<SettingsView, ASettingsView> {
public:
    static constexpr const char* EnableNotificationsDialogAddress = "EnableNotificationsDialog";
    static constexpr const char* BuildNumberKey = "buildNumber";

    // Set by whoever builds the view's template.
    Platform::Engine::Ref<Platform::Ui::Toggle> NotificationsToggle;
    Platform::Engine::Ref<Platform::Render::Text> TextVersion;
    // Hidden when the screen starts.
    Platform::Engine::Ref<Platform::Engine::GameObject> OptionalButton;
    // The manifest the build service ships with the game: a JSON object whose "buildNumber" joins the
    // version text. None when the build has none.
    std::shared_ptr<const Platform::Assets::TextAsset> BuildManifest;

    void Init(std::shared_ptr<Dialogs::IDialogService> dialogService,
              std::shared_ptr<Common::IJsonSerializer> jsonSerializer,
              std::shared_ptr<ISettingsService> settingsService);
    using InjectMethods = Platform::Di::Extend<ASettingsView::InjectMethods, &SettingsView::Init>;

    // Switching off, or on while the system permits notifications, is the player's new choice. Switching on
    // without the permission asks to open the system's notification settings; either answer shows the
    // toggle as it really is (off), and it comes on when the player returns with the permission granted.
    void OnToggleNotificationsClick(bool isOn);
    // The notification toggle shows whether notifications are enabled.
    void UpdateState();

    // The version text: the application version, with the manifest's build number when there is one.
    static std::string VersionText(const std::string& version, const Platform::Assets::TextAsset* manifest,
                                   const Common::IJsonSerializer& jsonSerializer);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    // Back from the system settings (a pause on a phone, the window's focus on the desktop), the
    // permission may have changed.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void OpenNotificationSettings();

    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Common::IJsonSerializer> _jsonSerializer;
    std::shared_ptr<ISettingsService> _settingsService;
};

} // namespace Quillmoor::Fablegrove::Settings
