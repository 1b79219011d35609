/*
 * Registers one shared model, one shared service and the address of the shortage dialog. The
 * instance method only hands its own container to the static one, so the same bindings can be made
 * without a component.
 */
#include "economy/balance/BalanceMonoInstaller.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "presentation/dialogs/ContainerExtensions.h"

namespace Quillmoor::Fablegrove::Balance {

void BalanceMonoInstaller::InstallBindings() {
    Install(Container());
}

void BalanceMonoInstaller::Install(Platform::Di::DiContainer& container) {
    container.BindInterfacesAndSelfTo<BalanceModel>().AsSingle();
    container.BindInterfacesAndSelfTo<BalanceService>().AsSingle();
    Dialogs::ContainerExtensions::BindDialogAddress<NotEnoughCurrencyDialogView>(
        container, NotEnoughCurrencyDialogView::DialogAddress);
}

} // namespace Quillmoor::Fablegrove::Balance
