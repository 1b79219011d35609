/*
 * Ties a dialog view type to the asset its template is opened from. Both overloads wrap that
 * source in a DialogBinding and expose it only to DialogServiceFacade.
 */
#pragma once

#include "platform/assets/AssetReference.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/DialogBinding.h"
#include "presentation/dialogs/DialogServiceFacade.h"
#include "presentation/dialogs/IDialogBinding.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Dialogs {

class ContainerExtensions {
public:
    // Registers the template of a dialog view for the dialog facades of this context and the ones below.
    template <class TView>
    static void BindDialogAddress(Platform::Di::DiContainer& container, std::string address) {
        // Each call adds one more binding under the same interface; TView lives on only as the
        // type the binding reports, so that is what tells registrations apart.
        container.Bind<IDialogBinding>()
            .FromInstance(std::make_shared<DialogBinding<TView>>(std::move(address)))
            .template WhenInjectedInto<DialogServiceFacade>();
    }
    template <class TView>
    static void BindDialogAddress(Platform::Di::DiContainer& container, Platform::Assets::AssetReference reference) {
        container.Bind<IDialogBinding>()
            .FromInstance(std::make_shared<DialogBinding<TView>>(std::move(reference)))
            .template WhenInjectedInto<DialogServiceFacade>();
    }
};

} // namespace Quillmoor::Fablegrove::Dialogs
