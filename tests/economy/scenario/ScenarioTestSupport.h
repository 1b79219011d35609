#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/ItemState.h"
#include "board/merge/MergeModel.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/scenario/ScenarioAdapters.h"
#include "economy/scenario/ScenarioService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "flow/orchestration/IRestartService.h"
#include "framework/apppause/IAppPauseService.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/di/DiContainer.h"

#include <memory>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Scenario::Testing {

// The navigation as the operation log uses it: counts the entries of the board screen.
class FakeNavigation final : public Orchestration::IOrchestrationService {
public:
    void PlayMergeField() override { ++mergeFieldEntries; }
    void PlayBuilder() override {}
    void ShowGames() override {}
    void LoadGame() override {}
    void RestartGame() override {}
    void LoadMeta() override {}
    void ShowSettings() override {}

    int mergeFieldEntries = 0;
};

// What the operation log is made with, besides the game-server client and the storage: the board model,
// the balance (model and service), the bag, the navigation, the restart, a pause notification the test
// raises itself, and the log with its three drop recorders, each a single instance.
inline void BindScenario(Platform::Di::DiContainer& container, std::shared_ptr<CustomTime::API::IGameClock> clock,
                         std::shared_ptr<Orchestration::IOrchestrationService> navigation,
                         std::shared_ptr<Orchestration::IRestartService> restart,
                         std::shared_ptr<AppPause::IAppPauseService> pause) {
    container.Bind<CustomTime::API::IGameClock>().FromInstance(std::move(clock));
    container.Bind<Orchestration::IOrchestrationService>().FromInstance(std::move(navigation));
    container.Bind<Orchestration::IRestartService>().FromInstance(std::move(restart));
    container.Bind<AppPause::IAppPauseService>().FromInstance(std::move(pause));
    container.BindInterfacesAndSelfTo<Merge::MergeModel>().AsSingle();
    container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
    container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
    container.BindInterfacesAndSelfTo<Inventory::InventoryModel>().AsSingle();
    container.BindInterfacesAndSelfTo<ScenarioService>().AsSingle();
    container.BindInterfacesTo<MergeScenarioAdapter>().AsSingle();
    container.BindInterfacesTo<InventoryScenarioAdapter>().AsSingle();
    container.BindInterfacesTo<DropMachineScenarioAdapter>().AsSingle();
}

// A board item as the server writes one.
inline std::shared_ptr<Merge::ItemState>
MakeItem(std::string id, Merge::ItemModifier modifier = Merge::ItemModifier::None, std::int32_t level = 0) {
    auto item = std::make_shared<Merge::ItemState>();
    item->SetId(std::move(id));
    item->SetModifier(modifier);
    item->SetModifierLevel(level);
    return item;
}

// Replaces the board the way the board actions do: the map itself, then FieldUpdated.
inline void ReplaceBoard(Merge::MergeModel& model, Merge::FieldStateMap cells, std::int32_t size = 36,
                         std::int32_t width = 6) {
    model.UpdateState(std::make_shared<Merge::FieldStateMap>(std::move(cells)), size, width);
    model.NotifyFieldUpdated();
}

} // namespace Quillmoor::Fablegrove::Scenario::Testing
