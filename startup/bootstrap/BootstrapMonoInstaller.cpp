/*
 * Binds BootstrapStateService as a single instance under the interfaces it lists, which lets the
 * container initialize and dispose it without exposing the concrete type through this binding.
 */
#include "startup/bootstrap/BootstrapMonoInstaller.h"

#include "platform/di/DiContainer.h"
#include "flow/consent/IConsentService.h"
#include "flow/swrve/SwrveService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "presentation/dialogs/IDialogService.h"
#include "presentation/loadingscreen/ILoadingScreenService.h"
#include "startup/bootstrap/BootstrapStateService.h"

namespace Quillmoor::Fablegrove::Bootstrap {

void BootstrapMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<BootstrapStateService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Bootstrap
