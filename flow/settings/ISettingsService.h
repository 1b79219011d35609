#pragma once

namespace Quillmoor::Fablegrove::Settings {

// The player's switch for notifications, honoured by the local notifications and passed on to the
// engagement service as its push opt-out.
class ISettingsService {
public:
    virtual ~ISettingsService() = default;

    // Whether the system lets the game post notifications.
    virtual bool AreNotificationsPermitted() const = 0;
    // The player's switch while the system permits notifications (on until switched off), else off; a
    // withdrawn permission forgets the switch, so a later permission starts from on again.
    virtual bool AreNotificationsEnabled() = 0;
    // Ignored while the system does not permit notifications.
    virtual void SetAreNotificationsEnabled(bool enabled) = 0;
};

} // namespace Quillmoor::Fablegrove::Settings
