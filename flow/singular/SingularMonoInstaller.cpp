/*
 * Calls the template once while bindings are installed and hands its result, null when no template
 * is set, to the single sink bound here.
 */
#include "flow/singular/SingularMonoInstaller.h"

#include "flow/singular/SingularService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Singular {

void SingularMonoInstaller::InstallProductionBindings() {
    std::shared_ptr<Platform::Attribution::IAttributionSdk> sdk = SdkTemplate ? SdkTemplate() : nullptr;
    Container().BindInterfacesTo<SingularService>().AsSingle().WithArguments(std::move(sdk));
}

} // namespace Quillmoor::Fablegrove::Singular
