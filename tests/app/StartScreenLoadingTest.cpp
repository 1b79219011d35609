#include "GameSetup.h"
#include "platform/di/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Platform::Engine;
using namespace Quillmoor::Fablegrove;

namespace {

// The start screen in an offscreen SDL renderer, driven by scripted pointer input.
class StartScreenLoadingTest : public Platform::Testing::EngineTest {
protected:
    StartScreenLoadingTest() {
        renderer = Platform::Render::SdlRenderer::Offscreen(Screen::Width(), Screen::Height());
        if (renderer) {
            rendering = std::make_unique<Platform::Render::RenderSystem>(*renderer);
        }
        Fablegrove::App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(Fablegrove::App::StartScene);
        Platform::Ui::EventSystem::Current()->SetInput(input);
        StepFrames(2);
    }

    void Click(const std::string& objectName) {
        auto* object = GameObject::Find(objectName);
        ASSERT_NE(object, nullptr) << objectName;
        const auto corners = object->GetRectTransform()->GetWorldCorners();
        input->Click({(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f});
        StepFrames(3);
    }

    void Screenshot(const std::string& name) {
        if (renderer) {
            EXPECT_TRUE(Platform::Render::SaveScreenshotPng(*renderer, name));
        }
    }

    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    std::unique_ptr<Platform::Render::SdlRenderer> renderer;
    std::unique_ptr<Platform::Render::RenderSystem> rendering;
    std::shared_ptr<Platform::Ui::ScriptedPointerInput> input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
};

} // namespace

TEST_F(StartScreenLoadingTest, PlayShowsTheLoadingScreenOnTheWayToTheLobby) {
    auto loading = contexts.ProjectContainer().Resolve<LoadingScreen::LoadingScreenService>();
    Click("PlayGame");
    EXPECT_TRUE(loading->ActiveType().has_value());
    Screenshot("lobby-loading.png");
    StepFrames(60, 1.0 / 30.0);
    EXPECT_FALSE(loading->ActiveType().has_value());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::MainScene);
}
