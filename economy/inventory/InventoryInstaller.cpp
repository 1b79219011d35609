/*
 * Registers the bag's services and model as single instances. The model and the bag service are
 * also bound by their own class, since the methods that change the bag are missing from
 * IInventoryModel.
 */
#include "framework/analytics/IAnalyticsService.h"
#include "economy/inventory/InventoryInstaller.h"

#include "economy/inventory/InventoryModel.h"
#include "economy/inventory/InventoryNetworkService.h"
#include "economy/inventory/InventoryService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Inventory {

void InventoryInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<InventoryNetworkService>().AsSingle();
    Container().BindInterfacesAndSelfTo<InventoryModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<InventoryService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Inventory
