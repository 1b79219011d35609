/*
 * Registers the local notification services for production contexts, each as a single instance. It
 * first makes the notification centre from the factory set on the installer, since the rest is
 * useless without a device to schedule on.
 */
#include "economy/localnotification/LocalNotificationInstaller.h"

#include "economy/localnotification/CurrencyIsFullNotificationHandle.h"
#include "flow/localnotification/LocalNotificationModel.h"
#include "flow/localnotification/LocalNotificationService.h"
#include "flow/localnotification/MockLocalNotificationNetworkService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::LocalNotification {

void LocalNotificationInstaller::InstallProductionBindings() {
    auto centre = CentreTemplate ? CentreTemplate() : nullptr;
    // An unset factory and a factory that returns null end the same way: the exception comes
    // before anything is bound.
    if (!centre) {
        throw Platform::Core::InvalidOperationException("The local notification installer has no notification centre");
    }
    Container().Bind<Platform::Notifications::INotificationCentre>().FromInstance(std::move(centre)).AsSingle();
    // Without the JSON the network service is still bound below, just without this configuration.
    if (NotificationsJson) {
        Network::BindMockConfigJson<MockLocalNotificationNetworkService>(Container(), NotificationsJson);
    }
    Container().BindInterfacesTo<MockLocalNotificationNetworkService>().AsSingle();
    // NonLazy creates the reminders at start instead of on first request.
    Container().BindInterfacesTo<CurrencyIsFullNotificationHandle>().AsSingle().NonLazy();
    Container().Bind<LocalNotificationModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<LocalNotificationService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::LocalNotification
