/*
 * Registers the loading screen service as a single instance.
 */
#include "presentation/loadingscreen/LoadingScreenMonoInstaller.h"

#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::LoadingScreen {

void LoadingScreenMonoInstaller::InstallCommonBindings() {
    if (!IsProductionProjectContext()) {
        Config.ShowPreloader = false;
    }
    // The preloader flag is settled before this, because the service's constructor acts on it.
    Container().BindInterfacesAndSelfTo<LoadingScreenService>().AsSingle().WithArguments(Config);
}

} // namespace Quillmoor::Fablegrove::LoadingScreen
