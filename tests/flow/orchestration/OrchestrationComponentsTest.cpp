#include "flow/orchestration/OrchestrationDebugger.h"
#include "flow/orchestration/OrchestrationService.h"
#include "flow/orchestration/TriggerStateProxy.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Tasks.h"
#include "tests/flow/orchestration/RecordingOrchestration.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::Orchestration;
using Platform::DebugPanel::DebugPanel;
using Platform::Engine::GameObject;

namespace {

using Quillmoor::Fablegrove::Orchestration::Testing::RecordingOrchestration;

class OrchestrationComponentsTest : public Platform::Testing::EngineTest {
protected:
    // The container also offers an Instantiator over itself. It is separate from the fixture's
    // instantiator member but works on the same container, so both see bindings that a test adds
    // later.
    OrchestrationComponentsTest() {
        container.Bind<Quillmoor::Fablegrove::Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Quillmoor::Fablegrove::Testing::FakeAnalyticsService>());
        container.Bind<Platform::Di::Instantiator>().FromInstance(
            std::make_shared<Platform::Di::Instantiator>(container));
    }
    // The panel is reached through a static instance and would outlive the test otherwise. This
    // also runs after tests that didn't create one.
    ~OrchestrationComponentsTest() override { DebugPanel::Destroy(); }

    Platform::Testing::TempDataFolder data;
    Platform::Di::DiContainer container;
    Platform::Di::Instantiator instantiator{container};
};

} // namespace

TEST_F(OrchestrationComponentsTest, TheProxyForwardsEachButtonToTheNavigationOfTheSameName) {
    auto navigation = std::make_shared<RecordingOrchestration>();
    container.Bind<IOrchestrationService>().FromInstance(navigation);
    auto& proxy = instantiator.InstantiateComponent<TriggerStateProxy>(GameObject::Create("Buttons"));

    // Pairs each member function with the call name it should produce, so one loop can press all
    // six buttons on the same proxy.
    const std::vector<std::pair<void (TriggerStateProxy::*)(), std::string>> cases = {
        {&TriggerStateProxy::PlayMergeField, "PlayMergeField"},
        {&TriggerStateProxy::PlayBuilder, "PlayBuilder"},
        {&TriggerStateProxy::ShowGames, "ShowGames"},
        {&TriggerStateProxy::LoadGame, "LoadGame"},
        {&TriggerStateProxy::LoadMeta, "LoadMeta"},
        {&TriggerStateProxy::ShowSettings, "ShowSettings"},
    };
    for (const auto& [button, expected] : cases) {
        // Clearing first means the comparison covers this button alone. The whole list is
        // compared, so a second or different call would fail as well.
        navigation->calls.clear();
        (proxy.*button)();
        EXPECT_EQ(navigation->calls, std::vector<std::string>{expected});
    }
}

TEST_F(OrchestrationComponentsTest, TheDebuggersRestartActionRestartsTheMachine) {
    std::vector<std::string> loads;
    auto service = std::make_shared<OrchestrationService>([&loads](const std::string& scene) {
        loads.push_back(scene);
        return Platform::Tasks::CompletedTask();
    });
    // The service is made by hand rather than by the container, so the test injects, initialises
    // and finally disposes it itself.
    service->Inject(std::make_shared<Quillmoor::Fablegrove::Testing::FakeAnalyticsService>());
    service->Initialize();
    int restarts = 0;
    auto restarted = service->BootstrapRestartAsync.Subscribe([&restarts] {
        ++restarts;
        return Platform::Tasks::CompletedTask();
    });
    // Has to be bound before the debugger is created below, since that is when its dependencies
    // are injected.
    container.Bind<OrchestrationService>().FromInstance(service);

    DebugPanel::Create();
    instantiator.InstantiateComponent<OrchestrationDebugger>(GameObject::Create("Debug"));
    // Gives the new component a frame before the panel is asked for its categories and options.
    Step();
    ASSERT_EQ(DebugPanel::Instance()->Categories(), std::vector<std::string>{"Orchestration"});
    auto restart = DebugPanel::Instance()->FindOption("Restart", "Orchestration");
    ASSERT_NE(restart, nullptr);
    restart->Invoke();
    // The restart is allowed a few frames to run through. By then the subscriber has been called
    // once, the machine is back in Bootstrap and the restarting flag is down again.
    StepFrames(3);

    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(loads, std::vector<std::string>{"Main"}) << "leaving Bootstrap reloads the main scene";
    EXPECT_EQ(service->ActiveState(), State::Bootstrap);
    EXPECT_FALSE(service->IsRestarting());
    service->Dispose();
}
