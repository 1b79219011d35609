/*
 * Names its object and binds one OrchestrationService, also under its own class because
 * AStateService and OrchestrationDebugger ask for the class and not an interface.
 */
#include "flow/orchestration/OrchestrationMonoInstaller.h"

#include "flow/orchestration/OrchestrationService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Orchestration {

void OrchestrationMonoInstaller::Awake() {
    GetGameObject().SetName("ProjectContext");
}

void OrchestrationMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<OrchestrationService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Orchestration
