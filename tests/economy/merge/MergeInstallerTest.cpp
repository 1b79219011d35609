/*
 * Loads a whole project context with the balance, inventory and merge installers and checks which
 * implementations the container hands out. The production flag passed to Load() decides between
 * the real network and random services and their offline twins. In production, several interfaces
 * must lead to one shared object, which the tests check by comparing pointers. Both tests then
 * drag one item onto another through the resolved services, to see that the bindings work together
 * and, in production, that the move reaches the operation log.
 */
#include "board/dropmachine/IDropMachineService.h"
#include "board/fieldkeeper/IDropMachineKeeperService.h"
#include "board/fieldkeeper/IMergeKeeperService.h"
#include "board/merge/MergeNetworkService.h"
#include "board/merge/MockMergeNetworkService.h"
#include "board/scenario/MockMergeRandom.h"
#include "economy/balance/BalanceMonoInstaller.h"
#include "economy/dropmachine/DropMachineService.h"
#include "economy/fieldkeeper/FieldKeeperService.h"
#include "economy/inventory/InventoryInstaller.h"
#include "economy/merge/MergeMonoInstaller.h"
#include "economy/merge/MergeService.h"
#include "economy/scenario/ScenarioService.h"
#include "flow/orchestration/MockOrchestrationService.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/economy/scenario/ScenarioTestSupport.h"
#include "tests/flow/network/FeatureInstallers.h"
#include "tests/framework/common/bases/ProjectContextTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

using Platform::Engine::GameObject;

// The pause, and outside production the navigation twin a test scene binds.
class StandInInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<AppPause::IAppPauseService>().FromInstance(std::make_shared<AppPause::IAppPauseService>());
        // The flag is looked up while the bindings are installed, so the same installer serves
        // both kinds of load. In production no navigation service is bound here.
        if (!Common::AProjectContextMonoInstaller::FindProductionFlag()) {
            container.BindInterfacesTo<Orchestration::MockOrchestrationService>().AsSingle().WithArguments(
                Orchestration::State::Merge);
        }
    }
};

class MergeInstallerTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    // The setup is only registered here; each test starts it by calling Load() with the flag it
    // needs.
    MergeInstallerTest() {
        RegisterProjectContext([](GameObject& root, Platform::Di::ProjectContext& context) {
            context.Installers.push_back(std::make_shared<StandInInstaller>());
            Network::Testing::AddFeatureFoundations(root);
            root.AddComponent<Balance::BalanceMonoInstaller>();
            root.AddComponent<Inventory::InventoryInstaller>();
            root.AddComponent<MergeMonoInstaller>();
        });
    }

    // Two items swapped by a drag on a fresh board.
    static void Swap(Platform::Di::DiContainer& project) {
        auto model = project.Resolve<MergeModel>();
        // The item types have to be known before a field containing them is set. They come without
        // merge rules, so the drag below cannot merge them.
        model->UpdateConfig(CatalogueOf({{"seed", "item"}, {"stone", "item"}}));
        // The state goes in through the concrete service and the drag through the interface, so
        // the swap succeeds only if both lead to the same board.
        project.Resolve<MergeService>()->UpdateState(
            std::make_shared<FieldStateMap>(
                FieldStateMap{{0, Scenario::Testing::MakeItem("seed")}, {1, Scenario::Testing::MakeItem("stone")}}),
            36, 6);
        project.Resolve<IMergeService>()->DragItem(0, 1);
        // Seed started in cell 0 and stone in cell 1, so finding stone in cell 0 shows that the
        // two changed places.
        EXPECT_EQ((*model->Field())[0]->Id(), "stone");
    }
};

TEST_F(MergeInstallerTest, ProductionRecordsTheBoardActionsInTheOperationLog) {
    auto& project = Load(true);
    auto board = project.Resolve<MergeService>();
    // The cast turns the concrete pointer into one to its interface part, so equal addresses mean
    // one object behind both bindings. Two separate instances would each keep their own state. The
    // scenario and keeper services are checked in the same way.
    EXPECT_EQ(project.Resolve<IMergeService>().get(), static_cast<IMergeService*>(board.get()));
    EXPECT_NE(dynamic_cast<MergeNetworkService*>(project.Resolve<IMergeNetworkService>().get()), nullptr);
    auto scenario = project.Resolve<Scenario::ScenarioService>();
    EXPECT_EQ(project.Resolve<Scenario::IMergeRandom>().get(), static_cast<Scenario::IMergeRandom*>(scenario.get()));
    auto keeper = project.Resolve<FieldKeeper::FieldKeeperService>();
    EXPECT_EQ(project.Resolve<FieldKeeper::IMergeKeeperService>().get(),
              static_cast<FieldKeeper::IMergeKeeperService*>(keeper.get()));
    EXPECT_EQ(project.Resolve<FieldKeeper::IDropMachineKeeperService>().get(),
              static_cast<FieldKeeper::IDropMachineKeeperService*>(keeper.get()));
    EXPECT_NE(project.Resolve<DropMachine::IDropMachineService>(), nullptr);
    // The boosters are looked up on a board that has no configuration yet, so they must be there
    // from the installation alone.
    for (const char* id : {"multiplier", "separator", "purifier0", "purifier1", "purifier2"}) {
        std::shared_ptr<const IReadOnlyMergeBooster> booster;
        EXPECT_TRUE(board->TryGetBooster(id, booster)) << id;
    }

    Swap(project);
    // One entry in all: setting the configuration and the field adds nothing to the log, and the
    // drag adds a single "move".
    ASSERT_EQ(scenario->Buffer().size(), 1u);
    EXPECT_EQ(scenario->Buffer()[0].Type, "move");
}

TEST_F(MergeInstallerTest, WithoutTheServerTheBoardPlaysOnTheOfflineTwinsAndKeepsNoLog) {
    auto& project = Load(false);
    EXPECT_NE(dynamic_cast<MockMergeNetworkService*>(project.Resolve<IMergeNetworkService>().get()), nullptr);
    EXPECT_NE(dynamic_cast<Scenario::MockMergeRandom*>(project.Resolve<Scenario::IMergeRandom>().get()), nullptr);
    EXPECT_NE(project.Resolve<FieldKeeper::FieldKeeperService>(), nullptr);
    EXPECT_NE(project.Resolve<DropMachine::DropMachineService>(), nullptr);
    // The log service must be missing altogether, not merely unused. Swap() then shows that a drag
    // works without it, through the expectation it contains.
    ExpectNothingBound<Scenario::ScenarioService>(project);
    Swap(project);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
