/*
 * Runs the small services that sit between the engine and the game: a reference count for modal
 * state, pause forwarding, the multi-touch switch and named screen locations. The fixture raises
 * dialog counts, AppStateService merges them with SetIsModal calls into one count, and
 * StateChanged reports only the moves between zero and non-zero, which the tests collect in
 * events.
 */
#include "framework/apppause/AppPauseMonoService.h"
#include "framework/appstate/AppStateService.h"
#include "framework/multitouch/MultiTouchService.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Quillmoor::Fablegrove;
using Platform::Engine::GameObject;

namespace {

class AppStateTest : public Platform::Testing::EngineTest {
protected:
    // Inject comes before Initialize, and the subscription is added last, so events holds only
    // changes made by the test itself.
    AppStateTest() {
        Platform::Engine::SceneManager::RegisterScene("AppState", [](Platform::Engine::Scene&) {});
        Platform::Engine::SceneManager::LoadScene("AppState");
        dialogs = std::make_shared<Dialogs::IActiveDialogs>();
        appState = std::make_shared<AppState::AppStateService>(dialogs);
        appState->Common::AService::Inject(std::make_shared<Testing::FakeAnalyticsService>());
        appState->Initialize();
        subscription = appState->StateChanged.Subscribe([this](bool modal) { events.push_back(modal); });
    }
    ~AppStateTest() override {
        // A test that disposes the service itself sets the flag, so the fixture does not dispose
        // it again.
        if (!appStateDisposed) {
            appState->Dispose();
        }
    }

    // Drives the dialog count the way the dialog service reports it.
    void Dialogs(int from, int to) { dialogs->ActiveDialogsChanged.Raise(from, to); }

    Platform::Testing::LogCapture log;
    std::shared_ptr<Dialogs::IActiveDialogs> dialogs;
    std::shared_ptr<AppState::AppStateService> appState;
    std::vector<bool> events;
    // Declared after events, so it is destroyed before the vector its handler writes to.
    Platform::Core::Subscription subscription;
    bool appStateDisposed = false;
};

TEST_F(AppStateTest, DialogsHoldOneReferenceTogether) {
    Dialogs(0, 1);
    // Only the edges to and from zero dialogs count: 0 to 1 takes the reference, 1 to 2 and 2 to 1
    // change nothing, and 1 to 0 gives it back.
    Dialogs(1, 2);
    EXPECT_EQ(appState->ModalRefCount(), 1);
    Dialogs(2, 1);
    EXPECT_TRUE(appState->IsModal());
    Dialogs(1, 0);
    EXPECT_FALSE(appState->IsModal());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(AppStateTest, SettingsPanelKeepsTheGameModalAfterTheDialogCloses) {
    Dialogs(0, 1);
    appState->SetIsModal(true); // settings opened
    EXPECT_EQ(appState->ModalRefCount(), 2);
    // The count falls from 2 to 1, so the game stays modal and no event is raised; only the later
    // step from 1 to 0 reports false.
    Dialogs(1, 0);
    EXPECT_TRUE(appState->IsModal());
    EXPECT_EQ(events, (std::vector<bool>{true}));
    appState->SetIsModal(false); // settings closed
    EXPECT_FALSE(appState->IsModal());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains("Is modal: True, ref: 1->2"));
    EXPECT_TRUE(log.Contains("Is modal: False, ref: 1->0"));
}

TEST_F(AppStateTest, ExtraReleaseIsAbsorbedAtZero) {
    // Without the floor at zero the count would become -1, and the next dialog would only bring it
    // back to 0, leaving the game not modal.
    appState->SetIsModal(false);
    EXPECT_EQ(appState->ModalRefCount(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Contains("Is modal: False, ref: 0->0"));
}

TEST_F(AppStateTest, StopsFollowingDialogsAfterDispose) {
    appState->Dispose();
    appStateDisposed = true;
    Dialogs(0, 1);
    EXPECT_FALSE(appState->IsModal());
}

TEST_F(AppStateTest, PauseIsPassedOn) {
    auto& object = GameObject::Create("Pause");
    auto& service = object.AddComponent<AppPause::AppPauseMonoService>();
    std::vector<bool> paused;
    auto sub = service.AppPaused.Subscribe([&](bool value) { paused.push_back(value); });
    // The component is not called directly: the engine-wide notification has to reach it.
    Platform::Engine::Application::NotifyPause(true);
    Platform::Engine::Application::NotifyPause(false);
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}

TEST_F(AppStateTest, MultiTouchServiceDrivesTheEngineSwitch) {
    // The constructor sets the engine switch from its flag at once; trying both values shows that
    // the result does not merely match a default.
    for (bool flag : {true, false}) {
        MultiTouch::MultiTouchService service(flag);
        EXPECT_EQ(Platform::Ui::EventSystem::MultiTouchEnabled(), flag);
        service.SetMultiTouchEnabled(!flag);
        EXPECT_EQ(service.MultiTouchEnabled(), !flag);
    }
}

TEST_F(AppStateTest, ScreenLocationsAreZeroUnlessSetAndAlive) {
    ScreenLocation::ScreenLocationService service;
    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.AddComponent<Platform::Engine::Camera>();
    auto& panel = GameObject::Create("Panel", cameraObject);
    // The position must differ from zero, or a location that was found could not be told from the
    // zero vector given for a missing one.
    panel.GetTransform().SetPosition({1.f, 2.f, 0.f});

    const auto zero = Platform::Engine::Vector3();
    const auto isZero = [&](const Platform::Engine::Vector3& v) {
        return v.x == zero.x && v.y == zero.y && v.z == zero.z;
    };
    EXPECT_TRUE(isZero(service.GetLocation(ScreenLocation::ScreenLocationService::RewardPanel)));
    service.SetLocation("RewardPanel", &panel.GetTransform());
    EXPECT_FALSE(isZero(service.GetLocation("RewardPanel")));
    service.SetLocation("RewardPanel", nullptr);
    EXPECT_TRUE(isZero(service.GetLocation("RewardPanel")));
    service.SetLocation("RewardPanel", &panel.GetTransform());
    // The service is not told of the destruction, so it has to notice by itself that the stored
    // transform is gone.
    Platform::Engine::Destroy(panel);
    EXPECT_TRUE(isZero(service.GetLocation("RewardPanel")));
}

} // namespace
