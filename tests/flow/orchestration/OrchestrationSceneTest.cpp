/*
 * Runs the orchestration service with the real scene manager and no loader passed in, to check
 * that leaving Bootstrap replaces the Start scene with Main. Objects made by Start vanish, while
 * the one handed to DontDestroyOnLoad lives on.
 */
#include "flow/orchestration/OrchestrationService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace Quillmoor::Fablegrove::Orchestration;
using namespace Platform::Engine;

namespace {
class OrchestrationSceneTest : public Platform::Testing::EngineTest {};
} // namespace

TEST_F(OrchestrationSceneTest, LeavingBootstrapLoadsTheMainSceneInSingleMode) {
    Platform::Testing::TempDataFolder data;
    SceneManager::RegisterScene("Start", [](Scene&) { GameObject::Create("Environment menu"); });
    SceneManager::RegisterScene("Main", [](Scene&) { GameObject::Create("Lobby"); });
    SceneManager::LoadScene("Start");
    auto& survivor = GameObject::Create("Survivor");
    DontDestroyOnLoad(survivor);

    OrchestrationService service;
    service.Inject(std::make_shared<Quillmoor::Fablegrove::Testing::FakeAnalyticsService>());
    service.Initialize();
    // Shows that the handler ran at all; without it, the expectation inside the handler could be
    // skipped unnoticed.
    bool exited = false;
    auto sub = service.BootstrapExitAsync.Subscribe([&] {
        exited = true;
        // Checked inside the handler, so Main must already be active when the exit event is
        // raised, not merely by the end of the test.
        EXPECT_EQ(SceneManager::ActiveScene().Name(), "Main");
        return Platform::Tasks::CompletedTask();
    });
    service.LogInRequired();
    StepFrames(3);
    EXPECT_TRUE(exited);
    EXPECT_EQ(service.ActiveState(), State::LogIn);
    EXPECT_NE(GameObject::Find("Lobby"), nullptr);
    EXPECT_EQ(GameObject::Find("Environment menu"), nullptr);
    EXPECT_NE(GameObject::Find("Survivor"), nullptr);
    service.Dispose();
}
