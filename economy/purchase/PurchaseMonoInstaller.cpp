/*
 * Binds the purchase classes as single instances for production contexts.
 */
#include "economy/purchase/PurchaseMonoInstaller.h"

#include "economy/purchase/PurchaseModel.h"
#include "economy/purchase/PurchaseNetworkService.h"
#include "economy/purchase/PurchaseService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Purchase {

void PurchaseMonoInstaller::InstallProductionBindings() {
    // Bound by its interfaces alone, so users depend on the interface; the two below can also be
    // resolved by their concrete class.
    Container().BindInterfacesTo<PurchaseNetworkService>().AsSingle();
    Container().BindInterfacesAndSelfTo<PurchaseModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<PurchaseService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Purchase
