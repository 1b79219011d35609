/*
 * Checks the bag's debug options and its dependency bindings. The first fixture builds an
 * InventoryService over fakes, starts an InventoryServiceDebugger through the container and reads
 * the options back from the DebugPanel singleton. Invoking an option travels through the debugger
 * and the service into the fake network, whose recorded calls and tokens are compared. The second
 * fixture loads a project context with the InventoryInstaller and looks at what is bound in
 * production and outside it.
 */
#include "board/merge/MergeModel.h"
#include "economy/inventory/InventoryInstaller.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/inventory/InventoryNetworkService.h"
#include "economy/inventory/InventoryService.h"
#include "economy/inventory/InventoryServiceDebugger.h"
#include "framework/common/bases/ProjectContextSettings.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/economy/inventory/InventoryFakes.h"
#include "tests/flow/network/FeatureInstallers.h"
#include "tests/framework/common/bases/ProjectContextTest.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {
namespace {

using Merge::Testing::CatalogueOf;
using Platform::DebugPanel::DebugPanel;
using Platform::Engine::GameObject;

class InventoryServiceDebuggerTest : public Platform::Testing::EngineTest {
protected:
    // The panel singleton has to exist before a debugger starts, because the options are read from
    // it. The bindings are made here, so a test only adds what differs, such as a MergeModel.
    InventoryServiceDebuggerTest() {
        DebugPanel::Create();
        storage->Initialize();
        // The qualified call picks AService's own Inject, even if InventoryService declares one of
        // the same name.
        service->AService::Inject(analytics);
        service->Initialize();
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.Bind<Platform::Di::Instantiator>().FromInstance(
            std::make_shared<Platform::Di::Instantiator>(container));
        container.Bind<InventoryService>().FromInstance(service);
        container.Bind<InventoryModel>().FromInstance(model);
    }
    ~InventoryServiceDebuggerTest() override {
        service->Dispose();
        DebugPanel::Destroy();
    }

    // Bind everything the component should receive before calling this, since it gets its
    // dependencies while being instantiated. The Step comes before the options are read.
    InventoryServiceDebugger& StartDebugger() {
        auto& debugger = instantiator.InstantiateComponent<InventoryServiceDebugger>(GameObject::Create("Debug"));
        Step();
        return debugger;
    }

    // Keeps the panel's order and any duplicates, so comparing the whole vector also catches an
    // option listed twice or in the wrong place.
    static std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const auto& option : DebugPanel::Instance()->Options()) {
            names.push_back(option->Category() + "/" + option->Name());
        }
        return names;
    }

    // Members are built in the order written and destroyed in reverse, so the data folder exists
    // before the storage and outlives it. In the same way the model needs the clock above it, and
    // the instantiator needs the container.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    std::shared_ptr<FakeInventoryNetworkService> network = std::make_shared<FakeInventoryNetworkService>();
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock = std::make_shared<Fablegrove::Testing::FakeGameClock>();
    std::shared_ptr<InventoryModel> model = std::make_shared<InventoryModel>(clock);
    std::shared_ptr<InventoryService> service = std::make_shared<InventoryService>(
        model, network, std::make_shared<FakeScenarioService>(), std::make_shared<FakeMergeService>(), storage);
    Platform::Di::DiContainer container;
    Platform::Di::Instantiator instantiator{container};
};

TEST_F(InventoryServiceDebuggerTest, OffersTheResetAndOneActionPerBoosterOfTheCatalogue) {
    auto mergeModel = std::make_shared<Merge::MergeModel>(storage, clock);
    mergeModel->Initialize();
    // Only entries of type "booster" get an option: "log" is an "item" and is missing from the
    // list expected below.
    mergeModel->UpdateConfig(CatalogueOf({{"bomb", "booster"}, {"log", "item"}}));
    container.Bind<Merge::MergeModel>().FromInstance(mergeModel);
    auto& debugger = StartDebugger();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Inventory/ResetState", "Inventory/bomb"}));

    // The fake answers from `reply` at the moment of the call, so it is filled before the options
    // are invoked. FindOption takes the name first and the category second, the reverse of what
    // Shown prints.
    network->reply = Items({{"bomb", 1}});
    DebugPanel::Instance()->FindOption("bomb", "Inventory")->Invoke();
    DebugPanel::Instance()->FindOption("ResetState", "Inventory")->Invoke();
    EXPECT_EQ(network->calls, (std::vector<std::string>{"add bomb", "reset"}));
    // Both requests carry the debugger's own destroy token, which ties a running request to the
    // life of the component.
    EXPECT_EQ(network->tokens[0], debugger.CancelOnDestroy());
    EXPECT_EQ(network->tokens[1], debugger.CancelOnDestroy());

    // A new catalogue adds the new boosters; the known one is refused by the base.
    mergeModel->UpdateConfig(CatalogueOf({{"bomb", "booster"}, {"rocket", "booster"}}));
    // "rocket" is appended after the two existing options, and "bomb" still appears once although
    // it was in both catalogues.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Inventory/ResetState", "Inventory/bomb", "Inventory/rocket"}));
    // The count covers the whole test, so exactly one also shows that the first catalogue added
    // "bomb" without a complaint.
    EXPECT_EQ(log.Count("Failed to add debug option: bomb"), 1u);

    Destroy(debugger.GetGameObject());
    Step();
    EXPECT_EQ(DebugPanel::Instance()->OptionCount(), 0u);
    // "glue" is an id the panel has not held before, so a debugger that still listened would add
    // it. Reusing "bomb" would prove less.
    mergeModel->UpdateConfig(CatalogueOf({{"glue", "booster"}}));
    EXPECT_EQ(DebugPanel::Instance()->OptionCount(), 0u) << "no longer listening";
}

// No MergeModel is bound here, so the debugger has to start without one.
TEST_F(InventoryServiceDebuggerTest, WithoutABoardOnlyTheResetIsOffered) {
    StartDebugger();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Inventory/ResetState"});
}

// The binding of the fakes for the board, which binds the real ones once it exists.
class FakeBoardInstaller final : public Platform::Di::Installer {
public:
    // InventoryService takes a merge service and a scenario service in its constructor, so both
    // interfaces need a binding before the container can build it.
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<Merge::IMergeService>().FromInstance(std::make_shared<FakeMergeService>());
        container.Bind<IInventoryScenarioService>().FromInstance(std::make_shared<FakeScenarioService>());
    }
};

class InventoryInstallerTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    InventoryInstallerTest() {
        RegisterProjectContext([](GameObject& root, Platform::Di::ProjectContext& context) {
            context.Installers.push_back(std::make_shared<FakeBoardInstaller>());
            Network::Testing::AddFeatureFoundations(root);
            root.AddComponent<InventoryInstaller>();
        });
    }
};

TEST_F(InventoryInstallerTest, ProductionBindsTheBagAndTheRealServer) {
    ExpectFeatureBindings<InventoryService, IInventoryService, InventoryModel, IInventoryModel,
                          InventoryNetworkService, IInventoryNetworkService>(Load(true));
}

// The check covers the three interfaces, through which other code would ask for the bag.
TEST_F(InventoryInstallerTest, OutsideProductionThereIsNoBag) {
    ExpectNothingBound<IInventoryService, IInventoryModel, IInventoryNetworkService>(Load(false));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Inventory::Testing
