/*
 * Binds one offline twin under its interfaces, passing the State field, which must therefore be
 * set before InstallBindings runs.
 */
#include "flow/orchestration/MockOrchestrationMonoInstaller.h"

#include "flow/orchestration/MockOrchestrationService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Orchestration {

void MockOrchestrationMonoInstaller::InstallBindings() {
    Container().BindInterfacesTo<MockOrchestrationService>().AsSingle().WithArguments(State);
}

} // namespace Quillmoor::Fablegrove::Orchestration
