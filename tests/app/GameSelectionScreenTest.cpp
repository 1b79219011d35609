/*
 * Brings the game up to its main scene without a window and checks the hub's game selection
 * against the shipped catalogue. The fixture registers templates and scenes, then loads the start
 * scene and the main scene in that order. One test looks up each game's scene address among the
 * registered ones. The other fills the shared model with the catalogue and a handmade state,
 * builds the selection screen under the lobby and reads the resulting cards.
 */
#include "app/GameSetup.h"
#include "games/hub/GameModel.h"
#include "games/hub/GameScreenView.h"
#include "games/hub/GameView.h"
#include "platform/assets/Addressables.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "platform/core/FileSystem.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/json/JsonBinding.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextureFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Platform::Engine;
using namespace Quillmoor::Fablegrove;

namespace {

// The lobby's selection screen as the game builds it, over the shipped catalogue, drawn offscreen.
class GameSelectionScreenTest : public Platform::Testing::EngineTest {
protected:
    GameSelectionScreenTest() {
        renderer = Platform::Render::SdlRenderer::Offscreen(Screen::Width(), Screen::Height());
        // Offscreen can come back empty; the tests then still run, only without drawing or a
        // screenshot.
        if (renderer) {
            rendering = std::make_unique<Platform::Render::RenderSystem>(*renderer);
        }
        Platform::Assets::Addressables::Catalogue().SetRootFolder(FG_BUILD_ASSETS_DIR);
        Fablegrove::App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(Fablegrove::App::StartScene);
        StepFrames(2);
        SceneManager::LoadScene(Fablegrove::App::MainScene);
        StepFrames(2);
    }

    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    // Declared before the render system, which is built on a reference to it: members are
    // destroyed in reverse order, so the render system goes first.
    std::unique_ptr<Platform::Render::SdlRenderer> renderer;
    std::unique_ptr<Platform::Render::RenderSystem> rendering;
};

// The hub loads a game by its catalogue entry's scene address: every shipped game's address is a scene the
// game registers.
TEST_F(GameSelectionScreenTest, EveryShippedGameHasASceneUnderItsCatalogueAddress) {
    std::string error;
    const auto catalogue = Platform::Core::ReadWholeFile(std::filesystem::path(FG_ASSETS_DIR) / "games/games.json", error);
    ASSERT_TRUE(catalogue) << error;
    const auto games = Platform::Json::Deserialize<Games::GamesConfig>(*catalogue);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(games.Games.empty());
    for (const auto& game : games.Games) {
        EXPECT_TRUE(Platform::Assets::Addressables::Catalogue().Contains(game->GameAsset())) << game->Id();
    }
}

TEST_F(GameSelectionScreenTest, TheShippedGamesShowByPriorityWithTheirLockAndTheirTemporaryUnlock) {
    auto& project = contexts.ProjectContainer();
    auto model = project.Resolve<Games::GameModel>();
    std::string error;
    const auto catalogue = Platform::Core::ReadWholeFile(std::filesystem::path(FG_ASSETS_DIR) / "games/games.json", error);
    ASSERT_TRUE(catalogue) << error;
    auto clock = project.Resolve<CustomTime::API::IGameClock>();
    Games::GamesState states;
    // The expiry is counted from the game's own clock, the 26 hours being one day and two hours.
    // Potions gets no state at all, so its card shows what a game without a stored state looks
    // like.
    states.Games["orangery"] = Games::GameState{false, clock->Now() + Platform::Core::TimeSpan::FromHours(26), 0};
    model->SetData(Platform::Json::Deserialize<Games::GamesConfig>(*catalogue), states);

    auto* lobby = GameObject::Find("Lobby");
    ASSERT_NE(lobby, nullptr);
    auto& screen = project.Resolve<Platform::Di::Instantiator>()->InstantiatePrefab(Fablegrove::App::GameScreenAddress,
                                                                                   &lobby->GetTransform());
    // The lobby's entry would have taken the preloader down by now.
    auto loading = project.Resolve<LoadingScreen::LoadingScreenService>();
    // One Hide may leave another loading screen active, so it repeats until no type is reported.
    while (loading->ActiveType()) {
        loading->Hide();
    }
    StepFrames(10);
    const auto cards = screen.GetComponentsInChildren<Games::GameView>();
    // Fatal on a wrong count, because the checks below index both cards.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->Game()->Id(), "potions");
    EXPECT_FALSE(cards[0]->LayerLocked->ActiveSelf());
    EXPECT_EQ(cards[1]->Game()->Id(), "orangery");
    EXPECT_FALSE(cards[1]->LayerLocked->ActiveSelf()) << "open for a day and two hours";
    // A match at position 0 means the text starts with "1d ". The hours are left open: after the
    // frames stepped above, slightly less than 26 hours remain, so they may already read one
    // instead of two.
    EXPECT_EQ(cards[1]->TextTempUnlock->Value.rfind("1d ", 0), 0u) << cards[1]->TextTempUnlock->Value;
    EXPECT_NE(cards[0]->Sprite(), nullptr) << "the icon comes by its catalogue key";
    // Different x positions show that the cards were laid out side by side and not stacked on one
    // spot.
    EXPECT_NE(cards[0]->GetGameObject().GetRectTransform()->AnchoredPosition().x,
              cards[1]->GetGameObject().GetRectTransform()->AnchoredPosition().x);
    if (renderer) {
        std::filesystem::create_directories(FG_TEST_OUTPUT_DIR);
        EXPECT_TRUE(Platform::Render::SaveScreenshotPng(*renderer, std::string(FG_TEST_OUTPUT_DIR "/game-selection.png")));
    }
}

} // namespace
