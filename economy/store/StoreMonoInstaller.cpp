/*
 * Registers the store's services as singletons and ties the dialog type to its address. StoreModel
 * is also bound as itself because StoreService asks for the concrete class, while the network
 * service is asked for only through its interface.
 */
#include "economy/store/StoreMonoInstaller.h"

#include "economy/store/StoreDialogView.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StoreNetworkService.h"
#include "economy/store/StoreService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/ContainerExtensions.h"

namespace Quillmoor::Fablegrove::Store {

void StoreMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<StoreNetworkService>().AsSingle();
    Container().BindInterfacesAndSelfTo<StoreModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<StoreService>().AsSingle();
    Dialogs::ContainerExtensions::BindDialogAddress<StoreDialogView>(Container(), StoreService::StoreDialogAddress);
}

} // namespace Quillmoor::Fablegrove::Store
