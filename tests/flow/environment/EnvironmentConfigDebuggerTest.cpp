/*
 * Checks how the debug panel's server choice is stored, applied and undone. The fixture puts a
 * deployed address in force, starts a real orchestration and creates the panel before a debugger
 * is instantiated through the container. A stored address is applied at creation without a
 * restart, while the Set Endpoint and Default Endpoint options change both the stored choice and
 * the running configuration and restart once each. The configuration, the preferences and the
 * panel are reached through static calls, so tests must put them in a known state themselves.
 */
#include "flow/environment/EnvironmentConfig.h"
#include "flow/environment/EnvironmentConfigDebugger.h"
#include "flow/orchestration/OrchestrationService.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"
#include "platform/tasks/Tasks.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace Quillmoor::Fablegrove::Environment {
namespace {

using Platform::DebugPanel::DebugPanel;
using Platform::Engine::GameObject;
using Platform::Engine::Preferences;

// Written with its trailing slash, because the configuration adds one and the tests compare the
// exact text.
constexpr const char* Deployed = "https://deployed.example.test/";

// The debugger on a scene object, injected with a real orchestration whose restarts are counted.
class EnvironmentConfigDebuggerTest : public Platform::Testing::EngineTest {
protected:
    EnvironmentConfigDebuggerTest() {
        EnvironmentSettings settings;
        settings.ApiEndpoint = Deployed;
        EnvironmentConfig::Apply(settings);
        // The callback completes at once, so nothing real is started; what the tests watch is the
        // restart event subscribed below.
        orchestration = std::make_shared<Orchestration::OrchestrationService>(
            [](const std::string&) { return Platform::Tasks::CompletedTask(); });
        orchestration->Inject(std::make_shared<Testing::FakeAnalyticsService>());
        orchestration->Initialize();
        restarted = orchestration->BootstrapRestartAsync.Subscribe([this] {
            ++restarts;
            return Platform::Tasks::CompletedTask();
        });
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Testing::FakeAnalyticsService>());
        container.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(container));
        container.Bind<Orchestration::OrchestrationService>().FromInstance(orchestration);
        // The panel has to exist when a test looks up an option, since Option goes through its
        // instance.
        DebugPanel::Create();
    }
    // This body runs before the members are destroyed, so the panel goes away and the
    // orchestration is disposed while the container still holds its bindings.
    ~EnvironmentConfigDebuggerTest() override {
        DebugPanel::Destroy();
        orchestration->Dispose();
    }

    EnvironmentConfigDebugger& Create() {
        auto& debugger = instantiator.InstantiateComponent<EnvironmentConfigDebugger>(GameObject::Create("Debug"));
        // A frame passes before the debugger is handed out, so work it leaves to its first frame
        // is done when a test looks.
        Step();
        return debugger;
    }
    static std::shared_ptr<const Platform::DebugPanel::OptionDefinition> Option(const char* name) {
        auto option = DebugPanel::Instance()->FindOption(name, "Environment");
        EXPECT_NE(option, nullptr) << name;
        return option;
    }

    Platform::Testing::TempDataFolder data;
    Platform::Di::DiContainer container;
    // Takes a reference to the container and so must be declared after it.
    Platform::Di::Instantiator instantiator{container};
    std::shared_ptr<Orchestration::OrchestrationService> orchestration;
    Platform::Core::Subscription restarted;
    int restarts = 0;
};

TEST_F(EnvironmentConfigDebuggerTest, WithoutAnOverrideTheFieldShowsTheDeployedServer) {
    auto& debugger = Create();
    EXPECT_EQ(debugger.Endpoint(), Deployed);
    EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), Deployed);
    EXPECT_EQ(std::get<std::string>(Option("Endpoint")->GetValue()), Deployed);
}

TEST_F(EnvironmentConfigDebuggerTest, AStoredOverrideTakesEffectWhenTheDebuggerIsCreated) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:9000", "http://127.0.0.1:9000/"},
        // Not an allowed address: logged and ignored, the deployed server stays.
        {"http://elsewhere.example.test/", Deployed},
    };
    for (const auto& [stored, inForce] : cases) {
        // The first row leaves the loopback address in force. Without this reset the second row
        // would find that address instead of the deployed one.
        EnvironmentConfig::TrySetApiEndpoint(Deployed);
        Preferences::SetString(EnvironmentConfigDebugger::ApiEndpointKey, stored);
        Platform::Testing::LogCapture log;
        auto& debugger = Create();
        // The field keeps the stored text as it is, without the added slash and even when the
        // address is refused. Only the configuration shows what is in force.
        EXPECT_EQ(debugger.Endpoint(), stored);
        EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), inForce) << stored;
        EXPECT_EQ(log.Contains(std::string("ApiEndpoint=") + inForce), std::string(inForce) != Deployed) << stored;
        // Removed and given a frame, so that the next row starts without this debugger.
        Platform::Engine::Destroy(debugger.GetGameObject());
        Step();
    }
    EXPECT_EQ(restarts, 0) << "applying a stored choice restarts nothing";
}

TEST_F(EnvironmentConfigDebuggerTest, SetAndDefaultEndpointStoreTheChoiceAndRestartOnce) {
    Create();
    ASSERT_TRUE(Option("Endpoint")->TrySetValue(std::string("https://tester.example.test/v2")));
    EXPECT_EQ(restarts, 0) << "editing the field alone changes nothing";
    Option("Set Endpoint")->Invoke();
    StepFrames(3);
    EXPECT_EQ(restarts, 1);
    // In force the address has its trailing slash; the preference checked below keeps the text as
    // typed, without it.
    EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), "https://tester.example.test/v2/");
    // Saved at once: it is there for the next start.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString(EnvironmentConfigDebugger::ApiEndpointKey), "https://tester.example.test/v2");

    // Going back removes the key instead of storing the deployed address, so a later start finds
    // no override. The restart count goes from 1 to 2, one for each option.
    Option("Default Endpoint")->Invoke();
    StepFrames(3);
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), Deployed);
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey(EnvironmentConfigDebugger::ApiEndpointKey));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Environment
