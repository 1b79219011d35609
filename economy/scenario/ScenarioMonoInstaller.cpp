/*
 * Binds the operation log and its three adapters as single instances, so every recorder numbers
 * its operations from the same counter.
 */
#include "economy/scenario/ScenarioMonoInstaller.h"

#include "economy/scenario/ScenarioAdapters.h"
#include "economy/scenario/ScenarioService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Scenario {

void ScenarioMonoInstaller::InstallProductionBindings() { BindScenario(Container()); }

void ScenarioMonoInstaller::BindScenario(Platform::Di::DiContainer& container) {
    // Bound under its own class as well, because the adapters inject ScenarioService itself and
    // not an interface.
    container.BindInterfacesAndSelfTo<ScenarioService>().AsSingle();
    container.BindInterfacesTo<MergeScenarioAdapter>().AsSingle();
    container.BindInterfacesTo<InventoryScenarioAdapter>().AsSingle();
    container.BindInterfacesTo<DropMachineScenarioAdapter>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Scenario
