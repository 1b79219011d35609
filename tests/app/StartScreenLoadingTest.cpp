/*
 * Drives the start screen with clicks and checks what the player would then see: the loading
 * screen before the lobby, stacked and queued dialogs, blocked clicks and the text of the currency
 * dialog. A click passes through the event system to whatever lies under the pointer, and its
 * effects need frames to play out before they are read. Services come from the project container
 * while the visible dialogs are read from the scene, so a test can compare the two.
 */
#include "app/GameSetup.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "framework/apppause/IAppPauseService.h"
#include "framework/appstate/IAppStateService.h"
#include "framework/multitouch/IMultiTouchService.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/engine/Application.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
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
#include "presentation/dialogs/DialogService.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Platform::Engine;
using namespace Quillmoor::Fablegrove;

namespace {

// The start screen in an offscreen SDL renderer, driven by scripted pointer input.
class StartScreenLoadingTest : public Platform::Testing::EngineTest {
protected:
    StartScreenLoadingTest() {
        renderer = Platform::Render::SdlRenderer::Offscreen(Screen::Width(), Screen::Height());
        // An offscreen renderer may be unavailable. The render system needs a reference to one, so
        // it is left out as well, and tests that read no pixels still run.
        if (renderer) {
            rendering = std::make_unique<Platform::Render::RenderSystem>(*renderer);
        }
        // Registration has to make the start scene known before the load asks for it, and an event
        // system must exist by the time the scripted input is handed over.
        Fablegrove::App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(Fablegrove::App::TestStartScene);
        Platform::Ui::EventSystem::Current()->SetInput(input);
        StepFrames(2);
    }

    void Click(const std::string& objectName) {
        auto* object = GameObject::Find(objectName);
        ASSERT_NE(object, nullptr) << objectName;
        Click(*object);
    }

    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: (100, 40) and
    // (300, 80) give (200, 60). The click goes to that screen position and not to the object, so
    // whatever lies on top there receives it.
    void Click(GameObject& object) {
        const auto corners = object.GetRectTransform()->GetWorldCorners();
        input->Click({(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f});
        StepFrames(3);
    }

    // Long enough for a dialog to close and the next one in the queue to open (each fades its backdrop).
    void SettleDialogs() { StepFrames(21, 1.0 / 30.0); }

    void Screenshot(const std::string& name) {
        if (renderer) {
            std::filesystem::create_directories(FG_TEST_OUTPUT_DIR);
            EXPECT_TRUE(Platform::Render::SaveScreenshotPng(*renderer, std::string(FG_TEST_OUTPUT_DIR "/") + name));
        }
    }

    // Members are destroyed in reverse order: the render system goes before the renderer it was
    // built on, and the data folder outlasts the contexts. Keep that order when adding members.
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
    // Click has already stepped three frames, so the loading screen must still be up at this
    // point; the 60 frames of 1/30 s below give it two seconds to finish.
    EXPECT_TRUE(loading->ActiveType().has_value());
    Screenshot("lobby-loading.png");
    StepFrames(60, 1.0 / 30.0);
    EXPECT_FALSE(loading->ActiveType().has_value());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::TestLobbyScene);
}

namespace {

// The dialogs on the project canvas's top root, bottom first.
std::vector<GameObject*> OpenDialogs() {
    // A missing top root gives an empty list. Closing a dialog makes an earlier list stale, so the
    // tests ask again after each close.
    std::vector<GameObject*> result;
    auto* top = GameObject::Find("TopRoot");
    for (std::size_t i = 0; top && i < top->GetTransform().ChildCount(); ++i) {
        auto& child = top->GetTransform().GetChild(i).GetGameObject();
        if (child.ActiveInHierarchy() && !child.IsDestroyed()) {
            result.push_back(&child);
        }
    }
    return result;
}

std::vector<std::string> Titles(const std::vector<GameObject*>& dialogs) {
    std::vector<std::string> titles;
    for (auto* dialog : dialogs) {
        auto* texts = dialog->GetComponent<Dialogs::DialogTextView>();
        titles.push_back(texts ? texts->Title().value_or("") : "");
    }
    return titles;
}

GameObject& CloseButtonOf(GameObject& dialog) {
    return dialog.GetTransform().Find("Frame/Close")->GetGameObject();
}

} // namespace

TEST_F(StartScreenLoadingTest, NewsStacksAnImmediateDialogOverAQueuedOneAndTheQueueMovesOnAsTheyClose) {
    using Titles = std::vector<std::string>;
    auto dialogs = contexts.ProjectContainer().Resolve<Dialogs::DialogService>();
    auto appState = contexts.ProjectContainer().Resolve<AppState::IAppStateService>();
    Click("News");
    SettleDialogs();
    auto open = OpenDialogs();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(::Titles(open), (Titles{"Notice board", "Daily gift"}));
    EXPECT_EQ(dialogs->ActiveDialogsCount(), 2);
    EXPECT_EQ(dialogs->QueuedCount(), 1u);
    EXPECT_TRUE(appState->IsModal());
    Screenshot("dialogs-stacked.png");

    // The daily gift lies over the notice board's close button: a click there lands on the gift's panel.
    Click(CloseButtonOf(*open[0]));
    EXPECT_EQ(OpenDialogs().size(), 2u);

    // Each close lets the next one surface: the notice board, then the queued notice.
    const std::vector<Titles> afterEachClose = {{"Notice board"}, {"Next notice"}, {}};
    // The list is read anew on each pass, so back() is the topmost dialog. Closing the gift leaves
    // the board, closing the board lets the queued notice in, and closing that leaves nothing; the
    // loop ends there, before back() could meet an empty list.
    for (const auto& expected : afterEachClose) {
        Click(CloseButtonOf(*open.back()));
        SettleDialogs();
        open = OpenDialogs();
        ASSERT_EQ(::Titles(open), expected);
        if (expected == Titles{"Next notice"}) {
            EXPECT_EQ(dialogs->QueuedCount(), 0u);
            Screenshot("dialogs-next-in-queue.png");
        }
    }
    EXPECT_EQ(dialogs->ActiveDialogsCount(), 0);
    EXPECT_FALSE(appState->IsModal());
}

// While a dialog is open nothing behind it can be clicked: its backdrop covers the screen, dims it and
// takes the click meant for Play or News; once every dialog is closed the screen behind works again.
TEST_F(StartScreenLoadingTest, AnOpenDialogsBackdropTakesTheClicksMeantForTheScreenBehind) {
    auto dialogs = contexts.ProjectContainer().Resolve<Dialogs::DialogService>();
    auto& play = *GameObject::Find("PlayGame");
    auto& news = *GameObject::Find("News");
    ASSERT_NE(renderer, nullptr);
    // The screen's corner shows the camera's background: green, dimmed once per open dialog.
    const auto green = [this] { return renderer->ReadPixels().Pixels[1]; };
    const int before = green();
    Click(news);
    SettleDialogs();
    ASSERT_EQ(OpenDialogs().size(), 2u);
    // Each backdrop halves the brightness, so two leave a quarter: 200 would fall to 100 and then
    // to 50. The margin of 2 absorbs rounding.
    EXPECT_NEAR(green(), before / 4, 2);
    const auto hits = Platform::Ui::EventSystem::Current()->RaycastAll(
        Vector2{static_cast<float>(Screen::Width()) - 5.f, 5.f});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().Object()->Name(), "Backdrop") << "the top dialog's backdrop reaches the screen's corners";
    EXPECT_EQ(hits.front().Object()->GetTransform().Parent()->GetGameObject().InstanceId(),
              OpenDialogs().back()->InstanceId());

    Click(news);
    SettleDialogs();
    EXPECT_EQ(OpenDialogs().size(), 2u);
    EXPECT_EQ(dialogs->QueuedCount(), 1u) << "News was not asked again";
    // Settling inside the loop matters: the queued dialog needs that time to open, or the list
    // could look empty while one is still waiting.
    while (!OpenDialogs().empty()) {
        Click(CloseButtonOf(*OpenDialogs().back()));
        SettleDialogs();
    }

    // One dialog, clear of the Play button: the click on Play reaches only the backdrop.
    contexts.ProjectContainer().Resolve<Dialogs::IDialogService>()->ShowInfoDialog(
        "Notice", "Nothing behind me can be clicked.", "Close");
    SettleDialogs();
    ASSERT_EQ(OpenDialogs().size(), 1u);
    EXPECT_NEAR(green(), before / 2, 2);
    Click(play);
    StepFrames(5);
    // Eight frames have passed since the click, the same number that is enough to reach the lobby
    // at the end of this test, so an unchanged scene means the click was blocked and not merely
    // slow.
    EXPECT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::TestStartScene);
    ASSERT_EQ(OpenDialogs().size(), 1u);
    Click(CloseButtonOf(*OpenDialogs().back()));
    SettleDialogs();
    EXPECT_EQ(green(), before);
    Click(play);
    StepFrames(5);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::TestLobbyScene);
}

TEST_F(StartScreenLoadingTest, TheProjectContextShowsTheShortageDialogForACurrency) {
    auto balance = contexts.ProjectContainer().Resolve<Balance::BalanceService>();
    // Validation answers false and opens nothing itself, as the later count of exactly one dialog
    // confirms; the dialog comes from the explicit ShowDialog call.
    EXPECT_FALSE(balance->ValidateEnoughCurrency(Balance::CurrencyType::Energy, 5));
    auto dialogs = contexts.ProjectContainer().Resolve<Dialogs::IDialogService>();
    auto handle = dialogs->ShowDialog<Balance::NotEnoughCurrencyDialogView>(Balance::CurrencyType::Energy);
    ASSERT_NE(handle, nullptr);
    SettleDialogs();
    auto open = OpenDialogs();
    ASSERT_EQ(open.size(), 1u);
    auto* texts = open[0]->GetComponent<Dialogs::DialogTextView>();
    EXPECT_EQ(texts->Title(), "Oops!");
    EXPECT_EQ(texts->Description(), "Not enough Energy");
    Screenshot("not-enough-energy.png");
    Click(CloseButtonOf(*open[0]));
    SettleDialogs();
    EXPECT_TRUE(OpenDialogs().empty());
}

