#include "economy/scenario/ScenarioMonoInstaller.h"

#include "economy/scenario/ScenarioAdapters.h"
#include "economy/scenario/ScenarioService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Scenario {

void ScenarioMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<ScenarioService>().AsSingle();
    Container().BindInterfacesTo<MergeScenarioAdapter>().AsSingle();
    Container().BindInterfacesTo<InventoryScenarioAdapter>().AsSingle();
    Container().BindInterfacesTo<DropMachineScenarioAdapter>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Scenario
