/*
 * Fills a container with the merge board's services, choosing by context between an offline and a
 * production pair of network service and random source. The common step returns early in a
 * production context, so the production step can bind its own variants without meeting the offline
 * ones. Both routes end in the shared BindBoard.
 */
#include "economy/merge/MergeMonoInstaller.h"

#include "board/dropmachine/DropMachineModel.h"
#include "board/merge/MergeBoosters.h"
#include "board/merge/MergeModel.h"
#include "board/merge/MergeNetworkService.h"
#include "board/merge/MockMergeNetworkService.h"
#include "board/scenario/MockMergeRandom.h"
#include "economy/dropmachine/DropMachineService.h"
#include "economy/fieldkeeper/FieldKeeperMonoInstaller.h"
#include "economy/merge/MergeService.h"
#include "economy/scenario/ScenarioMonoInstaller.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Merge {

void MergeMonoInstaller::InstallCommonBindings() {
    FieldKeeper::FieldKeeperMonoInstaller().InstallBindings(Container());
    // Without this return a production context would get MergeModel and the BindBoard services
    // bound twice, since InstallProductionBindings binds them as well.
    if (IsProductionProjectContext()) {
        return;
    }
    Container().BindInterfacesAndSelfTo<MockMergeNetworkService>().AsSingle();
    Container().BindInterfacesTo<Scenario::MockMergeRandom>().AsSingle();
    Container().BindInterfacesAndSelfTo<MergeModel>().AsSingle();
    BindBoard(Container());
}

void MergeMonoInstaller::InstallProductionBindings() {
    Scenario::ScenarioMonoInstaller::BindScenario(Container());
    Container().BindInterfacesTo<MergeNetworkService>().AsSingle();
    Container().BindInterfacesAndSelfTo<MergeModel>().AsSingle();
    BindBoard(Container());
}

void MergeMonoInstaller::BindBoard(Platform::Di::DiContainer& container) {
    container.BindInterfacesAndSelfTo<MergeService>().AsSingle();
    // The boosters are bound to their interfaces only; MergeService takes them together as a list
    // of IMergeBooster and looks them up by id.
    container.BindInterfacesTo<MultiplierBooster>().AsSingle();
    container.BindInterfacesTo<SeparatorBooster>().AsSingle();
    container.BindInterfacesTo<Purifier0Booster>().AsSingle();
    container.BindInterfacesTo<Purifier1Booster>().AsSingle();
    container.BindInterfacesTo<Purifier2Booster>().AsSingle();
    container.BindInterfacesAndSelfTo<DropMachine::DropMachineModel>().AsSingle();
    container.BindInterfacesAndSelfTo<DropMachine::DropMachineService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Merge
