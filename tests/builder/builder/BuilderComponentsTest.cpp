/*
 * Covers the builder's debug options and its container bindings. In the first half a real
 * BuilderService and BuilderModel work over a fake network, and a BuilderServiceDebugger component
 * turns their data into options on the shared DebugPanel. Data flows from UpdateData through the
 * model to the panel, and a pressed option flows back through the service to the network's list of
 * calls. The second half loads a project context with the builder's installer, once for production
 * and once outside it.
 */
#include "builder/builder/BuilderModel.h"
#include "builder/builder/BuilderMonoInstaller.h"
#include "builder/builder/BuilderNetworkService.h"
#include "builder/builder/BuilderService.h"
#include "builder/builder/BuilderServiceDebugger.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceMonoInstaller.h"
#include "economy/balance/BalanceService.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "tests/builder/builder/BuilderTestSupport.h"
#include "tests/flow/network/ServerAccessInstallers.h"
#include "tests/framework/common/bases/ProjectContextTest.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {
namespace {

using Platform::DebugPanel::DebugPanel;
using Platform::Engine::GameObject;

// The debugger is created through the container, but the services it receives are made by hand, so
// a test can change the model or read the network's records directly.
class BuilderServiceDebuggerTest : public Platform::Testing::EngineTest {
protected:
    BuilderServiceDebuggerTest() {
        DebugPanel::Create();
        // These objects are not built by the container, so analytics is handed over here, before
        // Initialize. The qualified name picks the Inject of AService, whatever a derived class
        // declares under the same name.
        balanceModel->AService::Inject(analytics);
        balanceService->AService::Inject(analytics);
        service->AService::Inject(analytics);
        service->Initialize();
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.Bind<Platform::Di::Instantiator>().FromInstance(
            std::make_shared<Platform::Di::Instantiator>(container));
        container.Bind<BuilderService>().FromInstance(service);
        container.Bind<BuilderModel>().FromInstance(model);
        // The state a reset is answered with, set before any test can press an option.
        network->resetReply.State = ReadState("{}");
    }
    // The panel is reached through a static instance, so it is taken down here to keep options
    // from leaking into the next test.
    ~BuilderServiceDebuggerTest() override {
        service->Dispose();
        DebugPanel::Destroy();
    }

    // The step lets the new component start, so its options are on the panel when the caller
    // looks. The reference is good only until the game object is destroyed.
    BuilderServiceDebugger& StartDebugger() {
        auto& debugger = instantiator.InstantiateComponent<BuilderServiceDebugger>(GameObject::Create("Debug"));
        Step();
        return debugger;
    }

    // The options shown, sorted: the panel's own order is its business.
    static std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const auto& option : DebugPanel::Instance()->Options()) {
            names.push_back(option->Category() + "/" + option->Name());
        }
        // Capitals sort before small letters, so expected lists put "Builder/ResetState" ahead of
        // "Builder/forest".
        std::sort(names.begin(), names.end());
        return names;
    }

    Platform::Testing::LogCapture log;
    // Members are built in the order written and the later ones take the earlier ones:
    // balanceService needs balanceModel, service needs model, network and balanceService, and
    // instantiator refers to container. Moving one above what it uses would pass on an object not
    // yet built.
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Balance::BalanceModel> balanceModel =
        std::make_shared<Balance::BalanceModel>(std::make_shared<Fablegrove::Testing::FakeGameClock>());
    std::shared_ptr<Balance::BalanceService> balanceService = std::make_shared<Balance::BalanceService>(balanceModel);
    std::shared_ptr<BuilderModel> model = std::make_shared<BuilderModel>();
    std::shared_ptr<FakeBuilderNetworkService> network = std::make_shared<FakeBuilderNetworkService>();
    std::shared_ptr<BuilderService> service = std::make_shared<BuilderService>(
        model, network, balanceService, std::make_shared<FakeBuilderRewardService>(),
        std::make_shared<Fablegrove::Testing::FakeGameClock>());
    Platform::Di::DiContainer container;
    Platform::Di::Instantiator instantiator{container};
};

TEST_F(BuilderServiceDebuggerTest, OffersAFullResetAndARestartFromEachLocation) {
    auto& debugger = StartDebugger();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Builder/ResetState"}) << "no builder data yet";

    // The data arrives after the debugger has started, so the two locations can appear only if it
    // reacts to the change.
    service->UpdateData(ReadConfig(), ReadState("{}"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Builder/ResetState", "Builder/forest", "Builder/lake"}));

    // FindOption takes the name before the category, the reverse of the order in Shown(). A
    // location option passes its id on, while ResetState names no location and is recorded as
    // "<all>".
    DebugPanel::Instance()->FindOption("lake", "Builder")->Invoke();
    DebugPanel::Instance()->FindOption("ResetState", "Builder")->Invoke();
    EXPECT_EQ(network->calls, (std::vector<std::string>{"reset lake", "reset <all>"}));
    // Tokens line up with calls by index. Both requests carry the component's own token, which
    // ties them to its lifetime.
    EXPECT_EQ(network->tokens[0], debugger.CancelOnDestroy());
    EXPECT_EQ(network->tokens[1], debugger.CancelOnDestroy());
}

TEST_F(BuilderServiceDebuggerTest, TheLocationOptionsFollowTheConfiguration) {
    // The opposite order to the test above: the data is there first, so the debugger must pick it
    // up as it starts.
    service->UpdateData(ReadConfig(), ReadState("{}"));
    auto& debugger = StartDebugger();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Builder/ResetState", "Builder/forest", "Builder/lake"}));

    // With lake kept, forest gone and hill new, the list shows that old options are removed as
    // well as new ones added.
    service->UpdateData(ReadConfig(R"({"locations":[{"id":"lake"},{"id":"hill"}]})"), ReadState("{}"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Builder/ResetState", "Builder/hill", "Builder/lake"}));
    // Every change of the builder data adds them again, without complaint.
    model->UpdateState(nullptr);
    // The state is now null but the locations stay, since they come from the configuration.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Builder/ResetState", "Builder/hill", "Builder/lake"}));
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);

    Destroy(debugger.GetGameObject());
    // The options are checked after a step, which gives the engine the chance to carry out the
    // destruction.
    Step();
    EXPECT_EQ(DebugPanel::Instance()->OptionCount(), 0u);
    // A handler left on the model would put the options back at this change.
    model->UpdateState(nullptr);
    EXPECT_EQ(DebugPanel::Instance()->OptionCount(), 0u) << "no longer listening";
}

// What the rewards bind once they exist.
class FakeRewardsInstaller final : public Platform::Di::Installer {
public:
    // BuilderService takes a reward service in its constructor, so the container needs this
    // binding to build one.
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<IBuilderRewardService>().FromInstance(std::make_shared<FakeBuilderRewardService>());
    }
};

class BuilderInstallerTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    BuilderInstallerTest() {
        // The lambda captures nothing from the fixture, so it does not matter when it is run. The
        // reward installer is a plain object in the context's list, while the balance and builder
        // installers are components on the root.
        RegisterProjectContext([](GameObject& root, Platform::Di::ProjectContext& context) {
            context.Installers.push_back(std::make_shared<FakeRewardsInstaller>());
            Network::Testing::AddServerAccessInstallers(root);
            root.AddComponent<Balance::BalanceMonoInstaller>();
            root.AddComponent<BuilderMonoInstaller>();
        });
    }
};

TEST_F(BuilderInstallerTest, ProductionBindsTheBuilderWithTheRealServer) {
    // Both the concrete types and their interfaces are asked for, as other code may resolve
    // either.
    ExpectFeatureBindings<BuilderService, IBuilderService, BuilderModel, IBuilderModel, BuilderNetworkService,
                          IBuilderNetworkService>(Load(true));
}

TEST_F(BuilderInstallerTest, OutsideProductionThereIsNoBuilder) {
    // The installers are the same as in the production test and only the flag differs, so it alone
    // decides whether the builder is bound.
    ExpectNothingBound<IBuilderService, BuilderService, IBuilderModel, IBuilderNetworkService>(Load(false));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Builder::Testing
