/*
 * Checks what the project and scene containers offer for orchestration, analytics and the clock.
 * The fixture registers a project context template, and LoadScene builds a scene whose settings
 * object says whether the production context is wanted. Loading that scene makes the context
 * runtime build the containers, which the tests then query. A scene can also carry a mock
 * installer that supplies an orchestration twin in a fixed state.
 */
#include "flow/orchestration/MockOrchestrationMonoInstaller.h"
#include "flow/orchestration/MockOrchestrationService.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "flow/orchestration/OrchestrationService.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/analytics/AnalyticsService.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/common/bases/ProjectContextSettings.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "framework/customtime/CustomTimeService.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace Quillmoor::Fablegrove;
using namespace Quillmoor::Fablegrove::Orchestration;
using namespace Platform::Engine;
using Platform::Di::ContextRuntime;

namespace {

// The project context the game builds: common bindings, analytics and the clock everywhere, the state
// machine in production only.
class InstallersTest : public Platform::Testing::EngineTest {
protected:
    // The root is created detached, so the template itself isn't part of a scene. It is named
    // "Installers" here, but the instance carries the template's name, "ProjectContext", which the
    // production test checks.
    InstallersTest() {
        Templates::Register("ProjectContext", [] {
            auto root = GameObject::CreateDetached("Installers");
            root->AddComponent<Platform::Di::ProjectContext>();
            root->AddComponent<Common::CommonMonoInstaller>();
            root->AddComponent<Analytics::AnalyticsMonoInstaller>();
            root->AddComponent<CustomTime::CustomTimeMonoInstaller>();
            root->AddComponent<OrchestrationMonoInstaller>();
            return root;
        });
    }

    // Without mockState the scene has no context of its own and the tests use the project
    // container alone. With it, a scene context and the mock installer are added.
    void LoadScene(bool production, std::optional<State> mockState = std::nullopt) {
        // Captures by value, because the registered builder is kept by the scene manager and can
        // outlast this call's parameters.
        SceneManager::RegisterScene("Test", [production, mockState](Scene&) {
            GameObject::Create("Settings")
                .AddComponent<Common::ProjectContextSettings>()
                .IsProductionProjectContextRequired = production;
            if (mockState) {
                auto& context = GameObject::Create("SceneContext");
                context.AddComponent<Platform::Di::SceneContext>();
                context.AddComponent<MockOrchestrationMonoInstaller>().State = *mockState;
            }
        });
        SceneManager::LoadScene("Test");
    }

    Platform::Testing::TempDataFolder data;
    // Built from the fixture's engine before the constructor body registers the template, which
    // works because the template is needed only once a scene is loaded.
    std::optional<ContextRuntime> runtime{std::in_place, engine};
};

} // namespace

TEST_F(InstallersTest, ProductionBindsOneOrchestrationServiceUnderItsClassAndInterfaces) {
    LoadScene(true);
    auto& project = runtime->ProjectContainer();
    auto service = project.Resolve<OrchestrationService>();
    ASSERT_NE(service, nullptr);
    // Converts the class pointer to each interface type before comparing addresses, which shows
    // that the three bindings share one object.
    EXPECT_EQ(project.Resolve<IOrchestrationService>().get(), static_cast<IOrchestrationService*>(service.get()));
    EXPECT_EQ(project.Resolve<IOrchestrationModel>().get(), static_cast<IOrchestrationModel*>(service.get()));
    EXPECT_EQ(service->ActiveState(), State::Bootstrap);
    // Initialised with the context: the restart token exists.
    EXPECT_FALSE(service->CancelOnRestart().IsCancellationRequested());
    EXPECT_NE(GameObject::Find("ProjectContext"), nullptr);
    EXPECT_EQ(GameObject::Find("Installers"), nullptr);
}

// The orchestration installer is still part of the template here, so its missing bindings follow
// from the scene's production flag being false.
TEST_F(InstallersTest, OutsideProductionOnlyAnalyticsAndTheClockAreBound) {
    LoadScene(false);
    auto& project = runtime->ProjectContainer();
    EXPECT_EQ(project.TryResolve<OrchestrationService>(), nullptr);
    EXPECT_EQ(project.TryResolve<IOrchestrationService>(), nullptr);

    auto analytics = project.Resolve<Analytics::IAnalyticsService>();
    // The cast proves which class stands behind the interface, although the class can't be
    // resolved by its own type.
    EXPECT_NE(std::dynamic_pointer_cast<Analytics::AnalyticsService>(analytics), nullptr);
    EXPECT_EQ(project.TryResolve<Analytics::AnalyticsService>(), nullptr) << "bound under its interfaces only";

    // The clock, unlike analytics, is bound under its class as well as its interfaces, and all of
    // them lead to one object.
    auto clock = project.Resolve<CustomTime::CustomTimeService>();
    EXPECT_EQ(project.Resolve<CustomTime::API::ITimedExecutionModel>().get(),
              static_cast<CustomTime::API::ITimedExecutionModel*>(clock.get()));
    EXPECT_EQ(project.Resolve<CustomTime::API::IGameClock>().get(),
              static_cast<CustomTime::API::IGameClock*>(clock.get()));
    int ticks = 0;
    auto ticked = clock->BeforeOneSecondTick.Subscribe([&ticks] { ++ticks; });
    // 70 frames at 1/60 s are about 1.17 s, enough for one tick of the second but short of the 120
    // frames a second tick would need. The test never ticks the clock itself.
    StepFrames(70);
    EXPECT_EQ(ticks, 1) << "the container ticks the clock every frame";
}

TEST_F(InstallersTest, ATestSceneSeesTheTwinFixedInItsConfiguredState) {
    LoadScene(false, State::Merge);
    // Returned as a pointer and checked for null, since a scene may have no context, as in the
    // tests that pass no mock state.
    auto* scene = runtime->SceneContainer(SceneManager::ActiveScene());
    ASSERT_NE(scene, nullptr);
    auto model = scene->Resolve<IOrchestrationModel>();
    EXPECT_EQ(model->ActiveState(), State::Merge);
    EXPECT_FALSE(model->IsRestarting());
    // The twin isn't bound under its own class, so it is reached by casting from the interface.
    // Casting the other interface must give the same address, which shows that both share one
    // twin.
    auto twin = dynamic_cast<MockOrchestrationService*>(model.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(dynamic_cast<MockOrchestrationService*>(scene->Resolve<IOrchestrationService>().get()), twin);
    EXPECT_EQ(scene->TryResolve<MockOrchestrationService>(), nullptr);
    // Resolving from the scene finds no real service either, so the twin is the only orchestration
    // the scene can see.
    EXPECT_EQ(scene->TryResolve<OrchestrationService>(), nullptr);
}
