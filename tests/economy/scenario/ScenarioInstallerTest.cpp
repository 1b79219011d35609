/*
 * Loads a project context with the scenario installer beside those for the network foundations,
 * the balance and the inventory, and checks what can be resolved from it. In production one
 * ScenarioService answers under several interfaces, and drops reported through three others land
 * in its single buffer, each with its own source number. Outside production none of these types is
 * bound. The constructor only registers the set-up, which is applied when a test calls Load, so
 * the flag passed there decides which of the two outcomes is seen.
 */
#include "board/merge/MergeModel.h"
#include "economy/balance/BalanceMonoInstaller.h"
#include "economy/inventory/InventoryInstaller.h"
#include "economy/scenario/ScenarioAdapters.h"
#include "economy/scenario/ScenarioMonoInstaller.h"
#include "economy/scenario/ScenarioService.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/economy/inventory/InventoryFakes.h"
#include "tests/economy/scenario/ScenarioTestSupport.h"
#include "tests/flow/network/FeatureInstallers.h"
#include "tests/framework/common/bases/ProjectContextTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario::Testing {
namespace {

using Platform::Engine::GameObject;

// What the board and the pause give the log until their own installers sit on the project context.
class BoardStandInInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override {
        // The container creates the model itself, so the test can resolve the very board the log
        // observes; the two services below are ready-made instances.
        container.BindInterfacesAndSelfTo<Merge::MergeModel>().AsSingle();
        container.Bind<Merge::IMergeService>().FromInstance(std::make_shared<Inventory::Testing::FakeMergeService>());
        container.Bind<AppPause::IAppPauseService>().FromInstance(std::make_shared<AppPause::IAppPauseService>());
    }
};

class ScenarioInstallerTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    ScenarioInstallerTest() {
        RegisterProjectContext([](GameObject& root, Platform::Di::ProjectContext& context) {
            context.Installers.push_back(std::make_shared<BoardStandInInstaller>());
            Network::Testing::AddFeatureFoundations(root);
            root.AddComponent<Balance::BalanceMonoInstaller>();
            root.AddComponent<Inventory::InventoryInstaller>();
            root.AddComponent<ScenarioMonoInstaller>();
        });
    }
};

TEST_F(ScenarioInstallerTest, ProductionBindsOneLogUnderEveryInterfaceAndEachDropWithItsSource) {
    auto& project = Load(true);
    auto scenario = project.Resolve<ScenarioService>();
    // The pointer is cast to the interface before the comparison, because an object with several
    // bases can have a different address for each of them.
    EXPECT_EQ(project.Resolve<IMergeRandom>().get(), static_cast<IMergeRandom*>(scenario.get()));
    EXPECT_EQ(project.Resolve<Quest::IQuestScenarioService>().get(),
              static_cast<Quest::IQuestScenarioService*>(scenario.get()));
    EXPECT_EQ(project.Resolve<Games::IGameScenarioService>().get(),
              static_cast<Games::IGameScenarioService*>(scenario.get()));
    EXPECT_NO_THROW(scenario->CancelWithService()) << "initialised with the context";

    auto model = project.Resolve<Merge::MergeModel>();
    // The catalogue comes first, so that "seed" is a known item when it is put on the board.
    model->UpdateConfig(Merge::Testing::CatalogueOf({{"seed", "item"}}));
    ReplaceBoard(*model, {{0, MakeItem("seed")}});
    // Recorded in this order, the buffer has to read 2 for the merge drop, 1 for the inventory and
    // 0 for the drop machine. The sequence shows both that the three share one log and that no
    // source is mixed up.
    project.Resolve<IMergeScenarioService>()->Drop(0);
    project.Resolve<Inventory::IInventoryScenarioService>()->Drop(0);
    project.Resolve<DropMachine::IDropMachineNetworkService>()->Drop(0);
    std::vector<std::int32_t> sources;
    for (const auto& operation : scenario->Buffer()) {
        sources.push_back(operation.Payload.Source);
    }
    EXPECT_EQ(sources, (std::vector<std::int32_t>{2, 1, 0}));
}

TEST_F(ScenarioInstallerTest, OutsideProductionThereIsNoLogAndNoSeededRandom) {
    // Every interface is listed by itself, because a binding left under just one of them would
    // still be resolvable.
    ExpectNothingBound<ScenarioService, IMergeRandom, IMergeScenarioService, Inventory::IInventoryScenarioService,
                       DropMachine::IDropMachineNetworkService, Quest::IQuestScenarioService,
                       Games::IGameScenarioService>(Load(false));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Scenario::Testing
