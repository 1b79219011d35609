/*
 * Combines the system's permission with the player's stored switch. The permission is asked for
 * anew on each call, so a change made in the system settings counts at once.
 */
#include "flow/settings/SettingsService.h"

namespace Quillmoor::Fablegrove::Settings {

SettingsService::SettingsService(std::shared_ptr<Common::ILocalStorage> localStorage,
                                 std::shared_ptr<Swrve::SwrveService> swrveService)
    : _localStorage(std::move(localStorage)), _swrveService(std::move(swrveService)) {}

bool SettingsService::AreNotificationsPermitted() const {
    return _swrveService->AreNotificationsPermitted();
}

bool SettingsService::AreNotificationsEnabled() {
    // This read also deletes. A switch set to off is forgotten only if a read happens while the
    // permission is withdrawn; the next permitted read then returns the default, true.
    if (!AreNotificationsPermitted()) {
        if (_localStorage->HasKey(NotificationsEnabledKey)) {
            _localStorage->Delete(NotificationsEnabledKey);
        }
        return false;
    }
    return _localStorage->GetBool(NotificationsEnabledKey, true);
}

void SettingsService::SetAreNotificationsEnabled(bool enabled) {
    if (!AreNotificationsPermitted()) {
        return;
    }
    // The attribute is an opt-out, so the value is inverted: enabled sends "0".
    _swrveService->SendUserUpdate({{PushOptOutAttribute, enabled ? "0" : "1"}});
    _localStorage->SetBool(NotificationsEnabledKey, enabled);
}

} // namespace Quillmoor::Fablegrove::Settings
