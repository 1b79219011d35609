/*
 * Registers the builder's network service, model and service as single shared instances in the
 * container, and ties the location-complete dialog view to its address.
 */
#include "builder/builder/BuilderMonoInstaller.h"

#include "builder/builder/BuilderModel.h"
#include "builder/builder/BuilderNetworkService.h"
#include "builder/builder/BuilderService.h"
#include "builder/builder/LocationCompleteDialogView.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/ContainerExtensions.h"

namespace Quillmoor::Fablegrove::Builder {

void BuilderMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<BuilderNetworkService>().AsSingle();
    // Bound to its own type too, because BuilderService's constructor takes the concrete model in
    // order to write to it.
    Container().BindInterfacesAndSelfTo<BuilderModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<BuilderService>().AsSingle();
    Dialogs::ContainerExtensions::BindDialogAddress<LocationCompleteDialogView>(
        Container(), LocationCompleteDialogView::DialogAddress);
}

} // namespace Quillmoor::Fablegrove::Builder
