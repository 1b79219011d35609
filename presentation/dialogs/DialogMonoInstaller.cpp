#include "presentation/dialogs/DialogMonoInstaller.h"

#include "presentation/dialogs/ContainerExtensions.h"
#include "presentation/dialogs/DialogServiceFacade.h"
#include "presentation/dialogs/YesNoDialogView.h"

namespace Quillmoor::Fablegrove::Dialogs {

void DialogMonoInstaller::InstallBindings() {
    Install(Container(), Config);
}

void DialogMonoInstaller::Install(Platform::Di::DiContainer& container, const DialogService::Config& config) {
    container.BindInterfacesAndSelfTo<DialogService>().AsSingle().WithArguments(config);
    // The method's context names the container holding this binding; the requester's own container is only
    // known once the facade is handed over, so the facade is bound to it there.
    container.Bind<IDialogService>()
        .FromMethod([](const Platform::Di::InjectContext&) { return std::make_shared<DialogServiceFacade>(); })
        .AsTransient()
        .OnInstantiated<DialogServiceFacade>([](const Platform::Di::InjectContext& context,
                                                DialogServiceFacade& facade) { facade.Configure(*context.Container); });
    ContainerExtensions::BindDialogAddress<YesNoDialogView>(container, YesNoDialogAddress);
}

} // namespace Quillmoor::Fablegrove::Dialogs
