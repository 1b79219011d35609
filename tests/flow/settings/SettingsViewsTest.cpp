/*
 * Works the settings screen and the settings panel as a player would, through toggles and buttons,
 * and watches what reaches audio, analytics, storage, navigation and the modal state. The fixture
 * registers templates that build both views in code and binds their services; Show then makes a
 * view through the container. A question raised by a view appears under the dialog root some
 * frames later, and a test answers it by calling its button handler and closing it.
 */
#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "flow/settings/SettingsPanelView.h"
#include "flow/settings/SettingsView.h"
#include "framework/appstate/AppStateService.h"
#include "framework/common/extensions/VersionTools.h"
#include "platform/core/SystemSettings.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "tests/flow/settings/SettingsTestSupport.h"
#include "tests/presentation/dialogs/DialogTestSupport.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Settings::Testing {
namespace {

using Audio::AudioChannel;
using Orchestration::State;
using Platform::Engine::GameObject;

// Starts in Merge, a state the back button has an action for. Tests change the state directly, as
// navigation calls only add to the list.
class RecordingOrchestration final : public Orchestration::IOrchestrationService,
                                     public Orchestration::IOrchestrationModel {
public:
    void PlayMergeField() override { fired.emplace_back("PlayMergeField"); }
    void PlayBuilder() override { fired.emplace_back("PlayBuilder"); }
    void ShowGames() override { fired.emplace_back("ShowGames"); }
    void LoadGame() override { fired.emplace_back("LoadGame"); }
    void RestartGame() override { fired.emplace_back("RestartGame"); }
    void LoadMeta() override { fired.emplace_back("LoadMeta"); }
    void ShowSettings() override { fired.emplace_back("ShowSettings"); }
    State ActiveState() const override { return state; }
    bool IsRestarting() const override { return false; }

    State state = State::Merge;
    std::vector<std::string> fired;
};

Platform::Ui::Toggle& AddToggle(GameObject& parent, const std::string& name) {
    return GameObject::Create(name, parent).AddComponent<Platform::Ui::Toggle>();
}

// Both settings views made from templates through the container, as the lobby and the board make them,
// with the real dialog service (the notifications question is the yes/no template under its own address),
// the real modal state, the settings service on a scripted engagement library, and recording audio,
// analytics and navigation.
class SettingsViewsTest : public Fablegrove::Testing::DialogTest {
protected:
    SettingsViewsTest() {
        Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate(
            SettingsView::EnableNotificationsDialogAddress, "YesNo");
        // The view's references are set by hand here, as a saved template would have them. A later
        // change to the registered template's component reaches the views made from it, which the
        // version test relies on.
        Platform::Engine::Templates::Register("TestSettingsScreen", [] {
            auto root = GameObject::CreateDetached("SettingsScreen");
            auto& view = root->AddComponent<SettingsView>();
            view.MusicToggle = &AddToggle(*root, "Music");
            view.SoundToggle = &AddToggle(*root, "Sound");
            view.NotificationsToggle = &AddToggle(*root, "Notifications");
            view.TextVersion = &Fablegrove::Testing::AddLabel(*root, "Version", "");
            view.OptionalButton = &GameObject::Create("Optional", *root);
            return root;
        });
        Platform::Engine::Templates::Register("TestSettingsPanel", [] {
            auto root = GameObject::CreateDetached("SettingsPanel");
            auto& view = root->AddComponent<SettingsPanelView>();
            view.MusicToggle = &AddToggle(*root, "Music");
            view.SoundToggle = &AddToggle(*root, "Sound");
            view.SettingsToggle = &AddToggle(*root, "Settings");
            view.BackButton = &GameObject::Create("Back", *root).AddComponent<Platform::Ui::Button>();
            return root;
        });
        appState->Initialize();
        // The views receive the rig's own settings service and serializer, so a flag preset in its
        // storage or a permission changed in its library is what they see.
        container.Bind<ISettingsService>().FromInstance(rig.settings);
        container.Bind<Common::IJsonSerializer>().FromInstance(rig.serializer);
        container.Bind<AppState::IAppStateService>().FromInstance(appState);
        container.Bind<Orchestration::IOrchestrationService>().FromInstance(orchestration);
        container.Bind<Orchestration::IOrchestrationModel>().FromInstance(orchestration);
        // The container already holds an analytics service from the base fixture. The cast gives
        // access to its recorded events and would yield null if another type were bound.
        analytics = std::dynamic_pointer_cast<Fablegrove::Testing::FakeAnalyticsService>(
            container.Resolve<Analytics::IAnalyticsService>());
        // The launcher is replaced by one that only keeps the command and reports the chosen
        // result, so no program starts during a test. The previous one is kept for the destructor
        // to put back.
        previousLauncher = Platform::Core::SetSettingsLauncher([this](const std::vector<std::string>& command) {
            launched.push_back(command);
            return launcherStarts;
        });
    }
    ~SettingsViewsTest() override {
        // The installed launcher captures this fixture, so it must be taken out before the members
        // it writes to are gone.
        Platform::Core::SetSettingsLauncher(previousLauncher);
        appState->Dispose();
    }

    // Creating the view through the container gives it its services, and the step afterwards lets
    // it start before the test reads it. The view has to sit on the template's root, since it is
    // looked up there and dereferenced.
    template <class TView>
    TView& Show(const std::string& templateAddress) {
        auto& object = container.Resolve<Platform::Di::Instantiator>()->InstantiatePrefab(templateAddress);
        Step();
        return *object.GetComponent<TView>();
    }

    // Returns null when no question is open, which one test expects.
    Dialogs::YesNoDialogView* OpenQuestion() const {
        return topRoot->GetGameObject().GetComponentInChildren<Dialogs::YesNoDialogView>();
    }
    // The player switches the toggle on; the question it raises, once it has opened.
    Dialogs::YesNoDialogView* SwitchOn(Platform::Ui::Toggle& toggle) {
        // The frames before the click give a question closed earlier time to go away, so the one
        // found afterwards is new; the later frames give that one time to open.
        StepFrames(3);
        toggle.SetIsOn(true);
        StepFrames(3);
        return OpenQuestion();
    }

    // The events sent, with "Value" when it has one and "-" for a key given without a value.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        // The keys appear in the order the event holds them, and the expected texts depend on it:
        // "MusicSet Value=0 GameState=-".
        for (const auto& [name, properties] : analytics->events) {
            std::string line = name;
            for (const auto& [key, value] : properties) {
                line += " " + key + "=" + (value.HasValue() ? value.ToText() : "-");
            }
            sent.push_back(line);
        }
        return sent;
    }

    SettingsRig rig;
    // The inherited service is ready at this point, because a base class is built before the
    // members of the derived one.
    std::shared_ptr<AppState::AppStateService> appState = std::make_shared<AppState::AppStateService>(service);
    std::shared_ptr<RecordingOrchestration> orchestration = std::make_shared<RecordingOrchestration>();
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics;
    // The desktop decides which settings program is asked for; the permission test expects the one
    // that belongs to GNOME.
    Platform::Testing::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "GNOME"};
    Platform::Core::ProgramLauncher previousLauncher;
    std::vector<std::vector<std::string>> launched;
    // Set to false to act out a settings program that cannot be started.
    bool launcherStarts = true;
};

TEST_F(SettingsViewsTest, TheScreenShowsTheChannelsTheNotificationSwitchAndTheVersionWhenShown) {
    // Both presets come before Show, because the view takes over the values when it appears.
    audio->muted[AudioChannel::Music] = true;
    rig.storage->SetBool(SettingsService::NotificationsEnabledKey, false);
    auto& view = Show<SettingsView>("TestSettingsScreen");
    EXPECT_FALSE(view.MusicToggle->IsOn());
    EXPECT_TRUE(view.SoundToggle->IsOn());
    EXPECT_FALSE(view.NotificationsToggle->IsOn());
    EXPECT_EQ(view.TextVersion->Value, Common::VersionTools::MajorMinorPatchVersions());
    // The template leaves this button switched on, so it is the view that hides it.
    EXPECT_FALSE(view.OptionalButton->ActiveSelf());

    // Shown again later, it shows what changed meanwhile, and showing sends nothing.
    view.GetGameObject().SetActive(false);
    audio->muted[AudioChannel::Music] = false;
    audio->muted[AudioChannel::Sfx] = true;
    rig.storage->SetBool(SettingsService::NotificationsEnabledKey, true);
    // The values have to be read on each activation; read only once at creation, the toggles would
    // keep the positions of the first showing.
    view.GetGameObject().SetActive(true);
    EXPECT_TRUE(view.MusicToggle->IsOn());
    EXPECT_FALSE(view.SoundToggle->IsOn());
    EXPECT_TRUE(view.NotificationsToggle->IsOn());
    // Bringing a toggle in line with its channel must not run the click handling, or an event
    // would go out for a choice nobody made.
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(audio->muteToggles.empty());
}

TEST_F(SettingsViewsTest, AChannelToggleSendsItsEventAndMovesTheMuteOnlyWhenOutOfStep) {
    struct Case {
        bool panel;
        AudioChannel channel;
        bool mutedBefore;
        bool isOn;
        const char* sent;
        bool mutedAfter;
    };
    // The mute is the reverse of the toggle, so off sends Value=0 and must end muted. If the
    // channel is already muted, as in the second case, the event is still sent but the mute must
    // stay put: flipping it blindly would make the channel audible.
    const Case cases[] = {
        {false, AudioChannel::Music, false, false, "MusicSet Value=0 GameState=-", true},
        {false, AudioChannel::Music, true, false, "MusicSet Value=0 GameState=-", true}, // already muted
        {false, AudioChannel::Music, true, true, "MusicSet Value=1 GameState=-", false},
        {false, AudioChannel::Music, false, true, "MusicSet Value=1 GameState=-", false},
        {true, AudioChannel::Sfx, false, false, "SoundSet Value=0 GameState=-", true},
        {true, AudioChannel::Sfx, true, false, "SoundSet Value=0 GameState=-", true},
        {true, AudioChannel::Sfx, true, true, "SoundSet Value=1 GameState=-", false},
    };
    auto& screen = Show<SettingsView>("TestSettingsScreen");
    auto& panel = Show<SettingsPanelView>("TestSettingsPanel");
    for (const auto& c : cases) {
        // The cast gives both branches one type, so a single loop body serves both views through
        // their common base.
        ASettingsView& view = c.panel ? static_cast<ASettingsView&>(panel) : screen;
        auto& toggle = c.channel == AudioChannel::Music ? *view.MusicToggle : *view.SoundToggle;
        audio->muted[c.channel] = c.mutedBefore;
        analytics->events.clear();
        // The toggle may be out of step with the channel; the player's click flips it.
        toggle.SetIsOnWithoutNotify(!c.isOn);
        // The opposite position was set silently just before, so this is a real change and runs
        // the view's handler once.
        toggle.SetIsOn(c.isOn);
        EXPECT_EQ(Sent(), std::vector<std::string>{c.sent}) << c.sent << " muted before " << c.mutedBefore;
        EXPECT_EQ(audio->muted[c.channel], c.mutedAfter) << c.sent << " muted before " << c.mutedBefore;
    }
}

TEST_F(SettingsViewsTest, SwitchingNotificationsWithThePermissionIsThePlayersChoice) {
    auto& view = Show<SettingsView>("TestSettingsScreen");
    ASSERT_TRUE(view.NotificationsToggle->IsOn());
    view.NotificationsToggle->SetIsOn(false);
    EXPECT_FALSE(rig.settings->AreNotificationsEnabled());
    view.NotificationsToggle->SetIsOn(true);
    EXPECT_TRUE(rig.settings->AreNotificationsEnabled());
    // Each of the two clicks sends one update at once. The frames below would give a question time
    // to open, and none may.
    EXPECT_EQ(rig.sdk->userUpdates.size(), 2u);
    StepFrames(3);
    EXPECT_EQ(OpenQuestion(), nullptr);
}

TEST_F(SettingsViewsTest, SwitchingOnWithoutThePermissionAsksAndTheToggleShowsWhatTheSystemAllows) {
    rig.sdk->notificationsPermitted = false;
    auto& view = Show<SettingsView>("TestSettingsScreen");
    auto& toggle = *view.NotificationsToggle;
    EXPECT_FALSE(toggle.IsOn());

    // Not now: the toggle goes back off.
    auto* question = SwitchOn(toggle);
    ASSERT_NE(question, nullptr) << "the question comes from its own address";
    // The permission is still missing after this answer, so the toggle has to return to off and no
    // settings program may be asked for.
    question->OnButtonCancelClick();
    question->Close();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_TRUE(launched.empty());

    // To the settings: they open, and the toggle stays off until the player comes back with the permission.
    question = SwitchOn(toggle);
    ASSERT_NE(question, nullptr);
    question->OnButtonConfirmClick();
    question->Close();
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"gnome-control-center", "notifications"}}));
    // Confirming only opens the system's page. The permission itself has not changed yet, so
    // showing the toggle as on would be wrong.
    EXPECT_FALSE(toggle.IsOn());
    rig.sdk->notificationsPermitted = true;
    Platform::Engine::Application::NotifyPause(true);
    // Pausing and resuming acts out the trip to the system settings and back. The view reads the
    // permission again on return, and as no flag is stored, it shows the default, which is on.
    Platform::Engine::Application::NotifyPause(false);
    EXPECT_TRUE(toggle.IsOn()) << "permitted now, and on until switched off";
    EXPECT_TRUE(rig.sdk->userUpdates.empty()) << "nothing was switched without the permission";

    // A settings page that cannot be opened is logged, and the toggle still shows the truth.
    rig.sdk->notificationsPermitted = false;
    // Losing and regaining focus has to refresh the toggle as well, since the player may change
    // the permission without the game being paused.
    Platform::Engine::Application::NotifyFocus(false);
    Platform::Engine::Application::NotifyFocus(true);
    EXPECT_FALSE(toggle.IsOn()) << "a withdrawn permission shows when the game is back in front";
    launcherStarts = false;
    question = SwitchOn(toggle);
    ASSERT_NE(question, nullptr);
    // The launcher now reports failure. The test wants one log line for it and a toggle that still
    // matches the missing permission.
    question->OnButtonConfirmClick();
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(log.Count("Could not start gnome-control-center"), 1u);
}

TEST_F(SettingsViewsTest, TheVersionTextJoinsTheManifestsBuildNumber) {
    struct Case {
        std::optional<std::string> manifest;
        const char* text;
        std::size_t failures;
    };
    const Case cases[] = {
        {std::nullopt, "1.2.3", 0},
        {R"({"buildNumber": 57})", "1.2.3.57", 0},
        {R"({"cloudBuild": true, "buildNumber": "57-rc"})", "1.2.3.57-rc", 0},
        {R"({"buildNumber": null})", "1.2.3", 0},
        {R"({"scmBranch": "main"})", "1.2.3", 0},
        {"[1, 2", "1.2.3", 1},
    };
    for (const auto& c : cases) {
        log.Clear();
        const Platform::Assets::TextAsset manifest{"BuildManifest", c.manifest.value_or("")};
        // A case without a manifest passes a null pointer, which is not the same as a manifest
        // with empty text.
        EXPECT_EQ(SettingsView::VersionText("1.2.3", c.manifest ? &manifest : nullptr, *rig.serializer), c.text)
            << c.manifest.value_or("none");
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), c.failures) << c.manifest.value_or("none");
    }

    // The manifest is put on the registered template before Show, so the view made from it carries
    // the number and its text has to end in ".812".
    Platform::Engine::Templates::Get("TestSettingsScreen").GetComponent<SettingsView>()->BuildManifest =
        std::make_shared<const Platform::Assets::TextAsset>(
            Platform::Assets::TextAsset{"BuildManifest", R"({"buildNumber": 812})"});
    auto& view = Show<SettingsView>("TestSettingsScreen");
    EXPECT_EQ(view.TextVersion->Value, Common::VersionTools::MajorMinorPatchVersions() + ".812");
}

TEST_F(SettingsViewsTest, ThePanelsBackButtonLeavesByTheActiveState) {
    struct Case {
        State state;
        std::vector<std::string> fired;
        bool asks;
    };
    // Merge goes straight to Builder, while leaving either game state asks first and then loads
    // Meta. Builder has no back action here, so the press must navigate nowhere and leave the
    // panel open.
    const Case cases[] = {
        {State::Merge, {"PlayBuilder"}, false},
        {State::Game, {"LoadMeta"}, true},
        {State::GameBonusLevel, {"LoadMeta"}, true},
        {State::Builder, {}, false},
    };
    auto& panel = Show<SettingsPanelView>("TestSettingsPanel");
    for (const auto& c : cases) {
        const std::string state(Platform::Json::EnumToString(c.state));
        orchestration->state = c.state;
        orchestration->fired.clear();
        analytics->events.clear();
        log.Clear();
        // Opening the panel takes the modal hold. Each pass has to give it back, because the view
        // and the app state are shared by all the cases.
        panel.SettingsToggle->SetIsOn(true);
        ASSERT_TRUE(appState->IsModal()) << state;
        panel.BackButton->Press();
        if (c.asks) {
            StepFrames(3);
            auto* question = OpenQuestion();
            ASSERT_NE(question, nullptr) << state;
            EXPECT_EQ(question->DescriptionLabel->Value, "Want to exit?");
            EXPECT_TRUE(orchestration->fired.empty()) << state << ": nothing before the answer";
            question->OnButtonConfirmClick();
            question->Close();
            StepFrames(3);
            // The events were cleared at the start of the pass, so opening the panel and asking
            // the question must not have sent any of their own.
            EXPECT_EQ(Sent(), std::vector<std::string>{"CasualExited Casual=-"}) << state;
        }
        EXPECT_EQ(orchestration->fired, c.fired) << state;
        if (c.fired.empty()) {
            EXPECT_EQ(log.Count("Not implemented back button action for state: " + state), 1u);
            EXPECT_TRUE(appState->IsModal()) << state << ": the panel stays open";
            // The refused press closed nothing, so the test closes the panel itself to release the
            // hold before the next state.
            panel.SettingsToggle->SetIsOn(false);
        } else {
            // An accepted press closes the panel by itself, which also releases its hold.
            EXPECT_FALSE(panel.SettingsToggle->IsOn()) << state;
        }
        EXPECT_FALSE(appState->IsModal()) << state;
        EXPECT_EQ(appState->ModalRefCount(), 0) << state;
    }
}

TEST_F(SettingsViewsTest, AnOpenPanelHoldsTheModalStateOnceUntilItClosesOrGoesAway) {
    auto& panel = Show<SettingsPanelView>("TestSettingsPanel");
    auto& toggle = *panel.SettingsToggle;
    toggle.SetIsOn(true);
    EXPECT_EQ(appState->ModalRefCount(), 1);
    // Going back while the panel is open, then closing it, releases once: an open dialog keeps its hold.
    appState->SetIsModal(true);
    orchestration->state = State::Merge;
    // The count goes from 1 for the panel to 2 with the dialog's hold, back to 1 on this press,
    // then to 2 and 1 again as the panel is reopened and closed. A second release for the same
    // opening would leave 0 and take away the dialog's hold.
    panel.BackButton->Press();
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    EXPECT_EQ(appState->ModalRefCount(), 1);
    // Gives up the dialog's hold, so the steps below start from zero and depend on the panel
    // alone.
    appState->SetIsModal(false);

    // Hidden while open, it lets go and shows closed when it comes back.
    toggle.SetIsOn(true);
    panel.GetGameObject().SetActive(false);
    EXPECT_FALSE(appState->IsModal());
    panel.GetGameObject().SetActive(true);
    // A toggle that came back on would show an open panel with no hold behind it.
    EXPECT_FALSE(toggle.IsOn());

    // Destroyed while open (its scene went), it lets go too.
    toggle.SetIsOn(true);
    Platform::Engine::Destroy(panel.GetGameObject());
    // Gives the destruction a step to take effect before the hold is checked.
    Step();
    EXPECT_FALSE(appState->IsModal());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Settings::Testing
