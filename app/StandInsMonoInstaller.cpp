/*
 * Binds the merge model and the holders for the merge, scenario, inventory, game and book features
 * in the project's container, each as a single shared instance.
 */
#include "app/StandInsMonoInstaller.h"

#include "board/merge/MergeModel.h"
#include "board/merge/MergeServiceHolder.h"
#include "board/scenario/ScenarioServiceHolder.h"
#include "economy/games/GameScenarioHolder.h"
#include "economy/inventory/InventoryScenarioHolder.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "economy/balance/BalanceModel.h"
#include "economy/inventory/InventoryModel.h"
#include "quests/books/BookServiceHolder.h"

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;

void StandInsMonoInstaller::InstallProductionBindings() {
    // BindInterfacesAndSelfTo makes the object available under its own type and under its
    // interfaces, so classes that ask for either share the same state. The same holds for the
    // bindings below.
    Container().BindInterfacesAndSelfTo<Merge::MergeModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<Merge::MergeServiceHolder>().AsSingle();
    Container().BindInterfacesAndSelfTo<Scenario::ScenarioServiceHolder>().AsSingle();
    Container().BindInterfacesAndSelfTo<Inventory::InventoryScenarioHolder>().AsSingle();
    Container().BindInterfacesAndSelfTo<Games::GameScenarioHolder>().AsSingle();
    Container().BindInterfacesAndSelfTo<Books::BookServiceHolder>().AsSingle();
}

} // namespace Fablegrove::App
