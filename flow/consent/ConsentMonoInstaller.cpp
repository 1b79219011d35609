/*
 * Binds the consent service as a single instance under its interfaces and hands it the dialog
 * template as an argument.
 */
#include "flow/consent/ConsentMonoInstaller.h"

#include "flow/consent/ConsentService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/IDialogService.h"

namespace Quillmoor::Fablegrove::Consent {

void ConsentMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<ConsentService>().AsSingle().WithArguments(ConsentDialogReference);
}

} // namespace Quillmoor::Fablegrove::Consent
