#include "app/GameSetup.h"
#include "platform/assets/Addressables.h"
#include "platform/di/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Platform::Engine;

namespace {
class StartSceneTest : public Platform::Testing::EngineTest {
protected:
    StartSceneTest() {
        Fablegrove::App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(Fablegrove::App::StartScene);
    }

    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    Platform::Render::HeadlessRenderer renderer;
    Platform::Render::RenderSystem rendering{renderer};
};
} // namespace

TEST_F(StartSceneTest, DrawsTheWorldItemsThenTheMenuOnTop) {
    StepFrames(2);
    const auto& commands = renderer.Commands();
    ASSERT_FALSE(commands.empty());
    auto indexOf = [&](const std::string& needle) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            if (commands[i].Name.find(needle) != std::string::npos) {
                return static_cast<long>(i);
            }
        }
        return -1L;
    };
    const long worldItem = indexOf("art/item/circle/1");
    const long panel = indexOf("art/panel/light");
    const long button = indexOf("art/button/green");
    const long label = indexOf("Play");
    ASSERT_GE(worldItem, 0);
    ASSERT_GE(panel, 0);
    ASSERT_GE(button, 0);
    ASSERT_GE(label, 0);
    // World sprites first, then the canvas in hierarchy order: panel, button, its label.
    EXPECT_LT(worldItem, panel);
    EXPECT_LT(panel, button);
    EXPECT_LT(button, label);
}

TEST_F(StartSceneTest, ThePlaceholderArtLoadsFromTheCatalogue) {
    auto load = Platform::Assets::Addressables::LoadAssetAsync<Platform::Render::Sprite>("art/currency/star");
    StepFrames(2);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_GT(load.Result().Result()->Region.width, 0.f);
}

TEST_F(StartSceneTest, ThePlayButtonLeadsToTheLobby) {
    auto input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
    Platform::Ui::EventSystem::Current()->SetInput(input);
    StepFrames(2);
    auto* play = GameObject::Find("PlayGame");
    ASSERT_NE(play, nullptr);
    // The overlay canvas is in screen pixels, so the button's world corners are screen points.
    const auto corners = play->GetRectTransform()->GetWorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
    input->Click(centre);
    StepFrames(2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::MainScene);
    EXPECT_NE(GameObject::Find("Lobby"), nullptr);
}
