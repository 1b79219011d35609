#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Component.h"
#include "platform/notifications/NotificationCentre.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::LocalNotification {

// Production contexts only: the device's notification centre, the offline source of the definitions, the
// currency reminders (made at start), and the model and service under their interfaces and classes. It
// sits with the economy because the reminders read the balance.
class LocalNotificationInstaller final
    : public Platform::Engine::ComponentT<LocalNotificationInstaller, Common::AProjectContextMonoInstaller> {
public:
    // Set where the project context is built (app/GameSetup.cpp): the definitions and the centre.
    std::shared_ptr<const Platform::Assets::TextAsset> NotificationsJson;
    std::function<std::shared_ptr<Platform::Notifications::INotificationCentre>()> CentreTemplate;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
