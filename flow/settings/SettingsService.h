/*
 * Declares the service behind the notifications switch. It caches nothing: the switch lives in
 * local storage and the permission comes from the engagement service, so two reads can differ when
 * either changes in between.
 */
#pragma once

#include "flow/settings/ISettingsService.h"
#include "flow/swrve/SwrveService.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Settings {

class SettingsService final : public Common::AService, public ISettingsService {
public:
    using Interfaces = Platform::Di::Types<ISettingsService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Common::ILocalStorage, Swrve::SwrveService>;

    // Changing this key would orphan stored switches, and players who had switched notifications
    // off would read as on again.
    static constexpr const char* NotificationsEnabledKey = "NotificationsEnabled";
    // The engagement service's user attribute that opts the player out of pushes ("1") or in ("0").
    static constexpr const char* PushOptOutAttribute = "swrve.opt_out.push";

    SettingsService(std::shared_ptr<Common::ILocalStorage> localStorage,
                    std::shared_ptr<Swrve::SwrveService> swrveService);

    bool AreNotificationsPermitted() const override;
    // Not const, because it deletes the stored switch when the permission is missing.
    bool AreNotificationsEnabled() override;
    void SetAreNotificationsEnabled(bool enabled) override;

private:
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::shared_ptr<Swrve::SwrveService> _swrveService;
};

} // namespace Quillmoor::Fablegrove::Settings
