/*
 * Checks what the start scenes draw, where their buttons lead and which services and debug objects
 * stand behind them. One fixture loads the test start scene with a headless renderer, so its tests
 * judge the picture by the recorded draw commands, their names, bounds and clip rectangles. The
 * other loads the real start scene with local endpoints and a log capture, and its tests look into
 * the project container and at what the services write. Scenes are loaded in the constructors, and
 * tests step frames wherever layout, drawing or a scene change has to take effect first.
 */
#include "app/GameSetup.h"
#include "platform/debugpanel/DebugPanel.h"
#include "flow/deeplink/DeeplinkService.h"
#include "flow/environment/EnvironmentConfig.h"
#include "flow/environment/EnvironmentConfigDebugger.h"
#include "framework/apppause/IAppPauseService.h"
#include "framework/appstate/IAppStateService.h"
#include "framework/multitouch/IMultiTouchService.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/engine/Application.h"
#include "presentation/audio/AudioServiceDebugger.h"
#include "flow/localnotification/LocalNotificationModel.h"
#include "flow/localnotification/LocalNotificationService.h"
#include "flow/settings/SettingsView.h"
#include "flow/swrve/SwrveService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/analytics/IAnalyticsTracer.h"
#include "framework/common/extensions/VersionTools.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/assets/Addressables.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Platform::Engine;

namespace {
class StartSceneTest : public Platform::Testing::EngineTest {
protected:
    StartSceneTest() {
        // The files the game ships, from the source tree.
        Platform::Assets::Addressables::Catalogue().SetRootFolder(std::filesystem::path(__FILE__).parent_path() /
                                                                  "../../assets");
        Fablegrove::App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(Fablegrove::App::TestStartScene);
    }

    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    Platform::Render::HeadlessRenderer renderer;
    // Built on the renderer above, so the declaration order matters: the renderer must exist first
    // and outlive it.
    Platform::Render::RenderSystem rendering{renderer};
};
} // namespace

TEST_F(StartSceneTest, DrawsTheWorldItemsThenTheMenuOnTop) {
    StepFrames(2);
    const auto& commands = renderer.Commands();
    ASSERT_FALSE(commands.empty());
    // Gives the position of the first command whose name contains the text, or -1 when there is
    // none. Positions stand for drawing order, so a smaller one lies underneath.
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
    // The -1 of a missing item would be less than any real position and pass the order checks
    // below, so all four must be found first.
    ASSERT_GE(worldItem, 0);
    ASSERT_GE(panel, 0);
    ASSERT_GE(button, 0);
    ASSERT_GE(label, 0);
    // World sprites first, then the canvas in hierarchy order: panel, button, its label.
    EXPECT_LT(worldItem, panel);
    EXPECT_LT(panel, button);
    EXPECT_LT(button, label);
}

namespace {
Platform::Engine::Rect ScreenRect(const GameObject& object) {
    const auto corners = object.GetRectTransform()->GetWorldCorners();
    // Takes corner 0 as the minimum and corner 2 as the maximum, which holds for rectangles that
    // are not rotated or mirrored.
    return Platform::Engine::Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}
} // namespace

// The strip's items are clipped to its viewport, which lies inside the strip's rim, wherever the strip is
// scrolled; what the viewport hides cannot be touched.
TEST_F(StartSceneTest, TheItemStripShowsItsItemsOnlyInsideItsRim) {
    StepFrames(2);
    auto& strip = *GameObject::Find("Items");
    const auto frame = ScreenRect(strip);
    const auto viewport = ScreenRect(strip.GetTransform().Find("Viewport")->GetGameObject());
    EXPECT_GT(viewport.XMin(), frame.XMin());
    EXPECT_LT(viewport.XMax(), frame.XMax());
    EXPECT_GT(viewport.YMin(), frame.YMin());
    EXPECT_LT(viewport.YMax(), frame.YMax());

    auto* scroll = strip.GetComponent<Platform::Ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The start, middle and end of the scroll range; two frames after each change let the new
    // position reach the draw commands.
    for (const float position : {0.f, 0.5f, 1.f}) {
        scroll->SetHorizontalNormalizedPosition(position);
        StepFrames(2);
        int items = 0;
        float rightmost = 0.f;
        for (const auto& command : renderer.Commands()) {
            // The search from position 0 accepts the folder name as a prefix only. World sprites
            // such as art/item/circle/1 share that prefix, so a clip rectangle is also required to
            // single out the strip's items.
            if (command.Name.rfind("art/item/", 0) != 0 || !command.Clip) {
                continue;
            }
            ++items;
            EXPECT_EQ(*command.Clip, viewport) << command;
            EXPECT_TRUE(command.Bounds.Overlaps(viewport)) << "an item out of sight is not drawn: " << command;
            // Bounds are the item's full rectangle before clipping, which is why the largest right
            // edge can lie beyond the viewport.
            rightmost = std::max(rightmost, command.Bounds.XMax());
        }
        // A minimum count keeps the checks inside the loop from passing merely because no item was
        // drawn.
        EXPECT_GE(items, 4) << position;
        if (position == 0.f) {
            EXPECT_GT(rightmost, viewport.XMax()) << "an item runs on under the rim, clipped";
        } else if (position == 1.f) {
            EXPECT_LT(rightmost, viewport.XMax()) << "scrolled to the end, the last item stops inside the viewport";
        }
    }

    // Scrolled to the start, the fifth item runs under the rim; a touch on the rim reaches the strip.
    scroll->SetHorizontalNormalizedPosition(0.f);
    StepFrames(2);
    // Halfway between the viewport's right edge and the strip's: with edges at 300 and 320 the
    // touch lands at 310, outside the viewport but still on the strip.
    const Vector2 onTheRim{(viewport.XMax() + frame.XMax()) / 2.f, viewport.Center().y};
    const auto hits = Platform::Ui::EventSystem::Current()->RaycastAll(onTheRim);
    ASSERT_FALSE(hits.empty());
    // The first hit must be the strip itself; an item reported here would mean the viewport's
    // clipping does not hold for touches.
    EXPECT_EQ(hits.front().Object()->Name(), "Items");
}

TEST_F(StartSceneTest, TheKeyHintSitsInsideTheMenuPanelClearOfItsRim) {
    StepFrames(2);
    const auto panel = ScreenRect(*GameObject::Find("Menu"));
    const auto& commands = renderer.Commands();
    const auto hint = std::find_if(commands.begin(), commands.end(),
                                   [](const auto& command) { return command.Name == "F1: debug panel"; });
    ASSERT_NE(hint, commands.end());
    // The hint has to stay more than 12 units from every edge: in a panel from 100 to 400 its
    // bounds must lie strictly between 112 and 388.
    constexpr float rim = 12.f;
    EXPECT_GT(hint->Bounds.XMin(), panel.XMin() + rim) << *hint;
    EXPECT_LT(hint->Bounds.XMax(), panel.XMax() - rim) << *hint;
    EXPECT_GT(hint->Bounds.YMin(), panel.YMin() + rim) << *hint;
    EXPECT_LT(hint->Bounds.YMax(), panel.YMax() - rim) << *hint;
}

TEST_F(StartSceneTest, ThePlaceholderArtLoadsFromTheCatalogue) {
    // The load is started before any frame is stepped and is given two frames to finish; the
    // result is read after success has been asserted.
    auto load = Platform::Assets::Addressables::LoadAssetAsync<Platform::Render::Sprite>("art/currency/star");
    StepFrames(2);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // A width above zero shows that the sprite refers to a real part of a texture and is more than
    // an empty object.
    EXPECT_GT(load.Result().Result()->Region.width, 0.f);
}

TEST_F(StartSceneTest, ThePlayButtonLeadsToTheLobby) {
    auto input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
    // The scripted input replaces the event system's own before the first frames, so the later
    // click comes from the test alone.
    Platform::Ui::EventSystem::Current()->SetInput(input);
    StepFrames(2);
    auto* play = GameObject::Find("PlayGame");
    ASSERT_NE(play, nullptr);
    // The overlay canvas is in screen pixels, so the button's world corners are screen points.
    const auto corners = play->GetRectTransform()->GetWorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
    input->Click(centre);
    // The click does not have to change the scene at once; two frames are allowed before the
    // active scene is read.
    StepFrames(2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), Fablegrove::App::TestLobbyScene);
    EXPECT_NE(GameObject::Find("Lobby"), nullptr);
}

namespace {
// The start scene with deployment settings whose event-stream proxy refuses every connection at once.
class OutsideServicesTest : public Platform::Testing::EngineTest {
protected:
    OutsideServicesTest() {
        Quillmoor::Fablegrove::Environment::EnvironmentSettings settings;
        settings.ApiEndpoint = "http://127.0.0.1:9/";
        settings.KafkaEndpoint = "http://127.0.0.1:9/topics/";
        // Applied before the scene is loaded, so that anything reading the settings while the
        // scene comes up gets the local endpoints.
        Quillmoor::Fablegrove::Environment::EnvironmentConfig::Apply(settings);
        // The files the game ships, from the source tree.
        Platform::Assets::Addressables::Catalogue().SetRootFolder(std::filesystem::path(__FILE__).parent_path() /
                                                                  "../../assets");
        Fablegrove::App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(Fablegrove::App::StartScene);
    }

    // Declared first, so capturing begins before the container runtime is built and ends after it
    // has been torn down.
    Platform::Testing::LogCapture log;
    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
};
} // namespace

TEST_F(OutsideServicesTest, TheDebugPanelShowsAndHidesTheSettingsScreen) {
    // The fixture creates no debug panel, so this test makes its own before the first frames and
    // removes it at the end.
    Platform::DebugPanel::DebugPanel::Create();
    StepFrames(2);
    const auto option = Platform::DebugPanel::DebugPanel::Instance()->FindOption("Show settings screen", "Settings");
    ASSERT_TRUE(option);
    option->Invoke();
    StepFrames(2);
    auto* screen = FindObjectOfType<Quillmoor::Fablegrove::Settings::SettingsView>();
    ASSERT_NE(screen, nullptr);
    // Compared with the version function instead of a literal, so a new version number needs no
    // change here.
    EXPECT_EQ(screen->TextVersion->Value, Quillmoor::Fablegrove::Common::VersionTools::MajorMinorPatchVersions());
    EXPECT_TRUE(screen->MusicToggle->IsOn());
    EXPECT_TRUE(screen->NotificationsToggle->IsOn());

    EXPECT_NE(screen->GetGameObject().GetTransform().Find("Close"), nullptr) << "the screen's way out";
    const auto hide = Platform::DebugPanel::DebugPanel::Instance()->FindOption("Hide settings screen", "Settings");
    ASSERT_TRUE(hide);
    hide->Invoke();
    StepFrames(2);
    // Hiding has to leave no settings view to be found, so the test looks the object up again
    // instead of using the earlier pointer.
    EXPECT_EQ(FindObjectOfType<Quillmoor::Fablegrove::Settings::SettingsView>(), nullptr);
    Platform::DebugPanel::DebugPanel::Destroy();
}

TEST_F(OutsideServicesTest, TheShippedNotificationTextsReachTheGame) {
    StepFrames(2);
    auto& project = contexts.ProjectContainer();
    auto load = project.Resolve<Quillmoor::Fablegrove::LocalNotification::LocalNotificationService>()->GetDataAsync();
    // No frame is stepped after the call, so the texts must already be loaded or load within the
    // call itself.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    // Filled in by the lookup below; the test asks whether the entry exists and leaves its wording
    // unchecked.
    Quillmoor::Fablegrove::LocalNotification::LocalNotification energy;
    EXPECT_TRUE(project.Resolve<Quillmoor::Fablegrove::LocalNotification::LocalNotificationModel>()->TryGetNotification(
        "EnergyIsFull", energy));
}

TEST_F(OutsideServicesTest, TheOutsideServicesRunWithTheDesktopStandIns) {
    StepFrames(2);
    auto& project = contexts.ProjectContainer();
    EXPECT_NE(project.TryResolve<Quillmoor::Fablegrove::Deeplink::DeeplinkService>(), nullptr);
    EXPECT_NE(project.TryResolve<Quillmoor::Fablegrove::Swrve::SwrveService>(), nullptr);
    // The exact count also catches a sink bound twice, which would send each event to it twice.
    EXPECT_EQ(project.ResolveAll<Quillmoor::Fablegrove::Analytics::IAnalyticsTracer>().size(), 3u)
        << "event stream, attribution and engagement";

    // One event reaches all three sinks: the stream's buffer file and the two libraries' stand-ins.
    project.Resolve<Quillmoor::Fablegrove::Analytics::IAnalyticsService>()->SendEvent("AppLoaded");
    EXPECT_TRUE(log.Contains("[Attribution SDK] event AppLoaded"));
    EXPECT_TRUE(log.Contains("[Engagement SDK] event AppLoaded"));
    EXPECT_TRUE(std::filesystem::exists(Quillmoor::Fablegrove::Common::LocalStorage::StorageFolderPath() +
                                        "/KafkaEvents"));
}

TEST_F(OutsideServicesTest, TheDebugObjectCarriesTheFrameworkAndEnvironmentDebuggers) {
    // Looked up without stepping a frame, so the object and its components must be there as soon
    // as the constructor has loaded the scene.
    auto* debug = GameObject::Find("Debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_NE(debug->GetComponent<Quillmoor::Fablegrove::Environment::EnvironmentConfigDebugger>(), nullptr);
    EXPECT_NE(debug->GetComponent<Quillmoor::Fablegrove::Audio::AudioServiceDebugger>(), nullptr);
}

TEST_F(OutsideServicesTest, TheProjectContextHoldsTheApplicationStateServices) {
    auto& container = contexts.ProjectContainer();
    EXPECT_NE(container.Resolve<Quillmoor::Fablegrove::AppState::IAppStateService>(), nullptr);
    EXPECT_NE(container.Resolve<Quillmoor::Fablegrove::ScreenLocation::IScreenLocationService>(), nullptr);
    auto touch = container.Resolve<Quillmoor::Fablegrove::MultiTouch::IMultiTouchService>();
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->MultiTouchEnabled());

    // The pause service hears the operating system's pause and resume, also after the scene has changed.
    auto pause = container.Resolve<Quillmoor::Fablegrove::AppPause::IAppPauseService>();
    ASSERT_NE(pause, nullptr);
    std::vector<bool> heard;
    // The handler writes to the local vector by reference. The subscription is declared after the
    // vector, so it is destroyed first and cannot outlive what it writes to.
    auto subscription = pause->AppPaused.Subscribe([&heard](bool paused) { heard.push_back(paused); });
    // The subscription is made before these frames and the notifications come after them, so a
    // service that lost its listeners on a scene change would leave the list empty.
    StepFrames(60);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    // Comparing the whole list checks the order and also that each notification is heard exactly
    // once.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}
