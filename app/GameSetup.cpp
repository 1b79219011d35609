/*
 * Builds the game's scenes, dialogs and screens in code and registers the builder functions under
 * the names by which they are asked for. RegisterTemplatesAndScenes is the way in, handing
 * builders to the template registry, the asset catalogue and the scene manager.
 * BuildProjectContext assembles the long-lived object that carries the installers, the canvas for
 * dialogs and loading screens, and the debug tools; a production flag decides some of its parts.
 * The start and main scenes form the real game, while a second pair of scenes tries out art and
 * controls. Addresses tie the pieces together, so a name used in one builder's configuration must
 * match one registered at the end.
 */
#include "app/GameSetup.h"

#include "app/BookSetup.h"
#include "app/HubSetup.h"
#include "app/HudSetup.h"
#include "app/MergeSetup.h"
#include "app/BuilderSetup.h"
#include "app/OrangeryScene.h"
#include "app/RewardSetup.h"
#include "app/StoreSetup.h"
#include "app/TutorialSetup.h"
#include "app/UiParts.h"
#include "app/PotionsScene.h"
#include "app/SceneParts.h"
#include "economy/merge/MergeMonoInstaller.h"
#include "quests/books/BookInstaller.h"
#include "quests/quest/QuestMonoInstaller.h"
#include "builder/builder/BuilderMonoInstaller.h"
#include "economy/inventory/InventoryInstaller.h"

#include "economy/balance/BalanceMonoInstaller.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "economy/localnotification/LocalNotificationInstaller.h"
#include "economy/swrve/SwrveMonoInstaller.h"
#include "flow/consent/ConsentMonoInstaller.h"
#include "flow/deeplink/DeeplinkInstaller.h"
#include "flow/environment/EnvironmentConfigDebugger.h"
#include "flow/kafka/KafkaMonoInstaller.h"
#include "flow/localnotification/LocalNotificationServiceDebugger.h"
#include "flow/network/NetworkMonoInstaller.h"
#include "flow/orchestration/OrchestrationDebugger.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "flow/orchestration/TriggerStateProxy.h"
#include "flow/settings/SettingsInstaller.h"
#include "flow/settings/SettingsView.h"
#include "flow/singular/SingularMonoInstaller.h"
#include "flow/swrve/SwrveServiceDebugger.h"
#include "flow/user/UserInstaller.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/apppause/AppPauseInstaller.h"
#include "framework/apppause/AppPauseMonoService.h"
#include "framework/appstate/AppStateInstaller.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/common/bases/LoggerDebugger.h"
#include "framework/common/bases/ProjectContextSettings.h"
#include "framework/common/ui/ExtendedToggle.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "framework/debugtools/AMonoDebugger.h"
#include "framework/multitouch/MultiTouchInstaller.h"
#include "framework/screenlocation/ScreenLocationInstaller.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/attribution/DesktopAttributionSdk.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/core/Console.h"
#include "platform/core/FileSystem.h"
#include "platform/di/Context.h"
#include "platform/di/Installer.h"
#include "platform/engagement/DesktopEngagementSdk.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Templates.h"
#include "platform/notifications/DesktopNotificationCentre.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RectMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextureFiles.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "presentation/audio/AudioMonoInstaller.h"
#include "presentation/audio/AudioServiceDebugger.h"
#include "presentation/audio/GameAudioMixer.h"
#include "presentation/dialogs/DialogMonoInstaller.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/IDialogService.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"
#include "presentation/dialogs/YesNoDialogView.h"
#include "presentation/loadingscreen/LoadingScreenMonoInstaller.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "presentation/loadingscreen/LoadingScreenView.h"
#include "startup/bootstrap/BootstrapMonoInstaller.h"
#include "startup/loading/LoadingMonoInstaller.h"
#include "startup/login/LogInMonoInstaller.h"
#include "startup/meta/MetaInstaller.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

// The settings screen the debug panel opens over whatever is shown (the lobby shows its own in its state).
constexpr const char* SettingsOverlayAddress = "SettingsScreen";
// The notification definitions, and the manifest a build service may ship beside them.
constexpr const char* LocalNotificationsPath = "notifications/local-notifications.json";
constexpr const char* BuildManifestPath = "build-manifest.json";

// The test start screen's actions: music, click sounds and the loading screen on the way to its lobby.
class StartScreenActions final : public ComponentT<StartScreenActions> {
public:
    // Each service is optional, so the members may be null afterwards and are tested before use.
    // The screen still works, without sound or dialogs, in a context that does not bind them.
    void Init(Platform::Di::Optional<LoadingScreen::ILoadingScreenService> loading,
              Platform::Di::Optional<Audio::IAudioService> audio,
              Platform::Di::Optional<Dialogs::IDialogService> dialogs) {
        _loading = loading.value;
        _audio = audio.value;
        _dialogs = dialogs.value;
    }
    using InjectMethods = Platform::Di::Methods<&StartScreenActions::Init>;

    void Play() {
        Click();
        // Show, SetProgress and HideDelayed are called on the concrete service. With no service,
        // or another implementation, the cast gives null and the scene changes without a curtain.
        if (auto* screens = dynamic_cast<LoadingScreen::LoadingScreenService*>(_loading.get())) {
            screens->Show(LoadingScreen::LoadingScreenType::Default, std::string("lobby"));
            // A fixed figure, not a measured one. The hide is requested here too, ahead of the
            // scene change, so the test lobby needs no code of its own to lift the curtain.
            screens->SetProgress(0.6f);
            screens->HideDelayed(0.8f);
        }
        SceneManager::LoadScene(TestLobbyScene);
    }

    // The notice board waits in the dialog queue; the daily gift opens at once on top of it, a little lower so
    // both can be seen. A second queued notice opens only when both have been closed.
    void ShowNews() {
        Click();
        if (!_dialogs) {
            return;
        }
        _dialogs->ShowInfoDialog("Notice board", "The orchard opens its gates at dawn.", "Close",
                                 {.IsQueued = true, .Priority = 1});
        // Uses the form that takes a callback because the frame has to be moved as well as the
        // texts set. Both lookups are tested, so a template without these parts keeps its own
        // look.
        _dialogs->ShowInfoDialog([](Dialogs::DialogView& view) {
            if (auto* texts = view.GetComponent<Dialogs::DialogTextView>()) {
                texts->SetTitle("Daily gift");
                texts->SetDescription("Come back tomorrow for another gift.");
                texts->SetCloseButtonText("Thanks");
            }
            // Found by name, so the dialog template has to call its frame "Frame" for the shift to
            // happen.
            if (auto* frame = view.GetTransform().Find("Frame")) {
                frame->GetGameObject().GetRectTransform()->SetAnchoredPosition({60.f, -140.f});
            }
        });
        _dialogs->ShowInfoDialog("Next notice", "Queued dialogs open one after another.", "Close", {.IsQueued = true});
    }

protected:
    void Start() override {
        if (_audio) {
            _audio->PlayMusic(Platform::Audio::SoundGenerator().LobbyMusic());
        }
    }

private:
    void Click() {
        if (_audio) {
            _audio->PlayOneShot(Platform::Audio::SoundGenerator().Click());
        }
    }

    std::shared_ptr<LoadingScreen::ILoadingScreenService> _loading;
    std::shared_ptr<Audio::IAudioService> _audio;
    std::shared_ptr<Dialogs::IDialogService> _dialogs;
};

// Opens a mini-game's scene by itself, with the stand-alone game container, outside the hub.
class GameScenesDebugger final : public ComponentT<GameScenesDebugger, DebugTools::AMonoDebugger> {
public:
    std::string OptionCategory() const override { return "Games"; }

    void Potions() { SceneManager::LoadScene(PotionsStandAloneScene); }
    // Loaded asynchronously, unlike Potions, and not awaited.
    void Orangery() { SceneManager::LoadSceneAsync(OrangeryScene).Forget(GetLog()); }

protected:
    void Start() override {
        AMonoDebugger::Start();
        FG_DEBUG_ACTION(&GameScenesDebugger::Potions);
        FG_DEBUG_ACTION(&GameScenesDebugger::Orangery);
    }
};

// Answers a yes/no question and closes its dialog.
class AnswerDialogButton final : public ComponentT<AnswerDialogButton> {
public:
    // Both fields are filled in after AddComponent has returned, so the handler reads them at the
    // click and Awake does not look at them.
    Ref<Dialogs::YesNoDialogView> Dialog;
    bool Confirms = false;

protected:
    void Awake() override {
        // Needs a button on the same object; without one the component does nothing.
        if (auto* button = GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                if (!Dialog) {
                    return;
                }
                // The answer is given first, while the dialog is still open, and only then is it
                // closed.
                Confirms ? Dialog->OnButtonConfirmClick() : Dialog->OnButtonCancelClick();
                Dialog->Close();
            });
        }
    }

private:
    // The handler captures this, so a subscription belongs to one component and must not be shared
    // with a copy of it.
    Platform::Engine::PerInstance<Platform::Core::Subscription> _click;
};

// A question with two answers. Without a title the question is the data's description; with one, the
// template's own message stays whatever the data says.
std::shared_ptr<GameObject> BuildYesNoDialog(const std::string& name, const std::string& title = {},
                                             const std::string& message = {}, const std::string& confirm = "Yes",
                                             const std::string& cancel = "No") {
    auto [root, frame] = BuildDialogFrame(name);
    if (!title.empty()) {
        auto& titleObject = UiObject("Title", *frame, {0.f, 190.f}, {680.f, 90.f});
        Label(titleObject, title, 56.f, DialogTitleColor);
    }
    // Without a title the question moves up from 30 to 70, into part of the space the title would
    // fill.
    auto& description = UiObject("Description", *frame, {0.f, title.empty() ? 70.f : 30.f}, {640.f, 200.f});
    auto& descriptionLabel = Label(description, message, 38.f, DialogTextColor);
    auto yes = TextButton(*frame, "Confirm", {165.f, -180.f}, {300.f, 120.f}, "green", confirm);
    auto no = TextButton(*frame, "Cancel", {-165.f, -180.f}, {300.f, 120.f}, "blue", cancel);
    auto& view = root->AddComponent<Dialogs::YesNoDialogView>();
    // An empty message links the label to the view, which can then write the data's description
    // into it. Otherwise the link is left out and the view has no label through which to replace
    // the fixed text.
    if (message.empty()) {
        view.DescriptionLabel = &descriptionLabel;
    }
    view.ConfirmLabel = &yes.label;
    view.CancelLabel = &no.label;
    // The two buttons differ only in Confirms, which stays false on the cancel button.
    auto& confirms = yes.object.AddComponent<AnswerDialogButton>();
    confirms.Dialog = &view;
    confirms.Confirms = true;
    no.object.AddComponent<AnswerDialogButton>().Dialog = &view;
    return root;
}

// A full-screen curtain with the load's progress.
std::shared_ptr<GameObject> BuildLoadingScreen() {
    auto root = GameObject::CreateDetached<RectTransform>("LoadingScreen");
    // The size is taken from the screen when the curtain is built, not stretched to a parent as
    // the settings screen is.
    Rect(*root).SetSizeDelta({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    auto& curtain = root->AddComponent<Platform::Render::Image>();
    curtain.Sprite = Art::White();
    curtain.Color = Color::FromBytes(24, 32, 44);
    auto& text = UiObject("Progress", *root, {0.f, 0.f}, {600.f, 120.f});
    auto& view = root->AddComponent<LoadingScreen::LoadingScreenView>();
    // The label starts at "0%" so the curtain has a sensible text before the first progress
    // arrives.
    view.TextProgress = &Label(text, "0%", 72.f, Color(1.f, 1.f, 1.f));
    return root;
}

// An invisible full-screen screen that only takes the pointer: nothing behind an in-app message reacts.
std::shared_ptr<GameObject> BuildTransparentLoadingScreen() {
    auto root = GameObject::CreateDetached<RectTransform>("TransparentLoadingScreen");
    Rect(*root).SetSizeDelta({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    auto& blocker = root->AddComponent<Platform::Render::Image>();
    blocker.Sprite = Art::White();
    // Fully transparent, but still a target for the pointer: RaycastTarget is left alone here,
    // while CheckToggle turns it off for its mark.
    blocker.Color = Color(0.f, 0.f, 0.f, 0.f);
    // TextProgress stays unset, since this screen has no label to show progress in.
    root->AddComponent<LoadingScreen::LoadingScreenView>();
    return root;
}

// A box that shows a check while on: the screen toggle of the settings.
Platform::Ui::Toggle& CheckToggle(GameObject& parent, const std::string& name, Vector2 position) {
    auto& object = UiObject(name, parent, position, {120.f, 120.f});
    auto& box = SlicedImage(object, Art::Panel("dark"));
    auto& toggle = object.AddComponent<Common::ExtendedToggle>();
    // The box is the graphic that reacts to the pointer; the mark set further down is the one tied
    // to the on state.
    toggle.SetTargetGraphic(&box);
    toggle.SfxClick = Platform::Audio::SoundGenerator().Click();
    auto& check = UiObject("Check", object, {0.f, 0.f}, {76.f, 76.f});
    auto& mark = check.AddComponent<Platform::Render::Image>();
    mark.Sprite = Art::Circle();
    mark.Color = Color::FromBytes(96, 186, 86);
    // The mark lies over the box, so it must let the pointer through to it.
    mark.RaycastTarget = false;
    toggle.SetGraphic(&mark);
    // Starts switched on without telling listeners, so building the screen does not count as a
    // player's change.
    toggle.SetIsOnWithoutNotify(true);
    return toggle;
}

// The lobby's settings screen: a row each for music, sound and notifications, and the version below them.
std::shared_ptr<GameObject> BuildSettingsScreen() {
    auto root = GameObject::CreateDetached<RectTransform>("SettingsScreen");
    Stretch(*root);
    auto& background = root->AddComponent<Platform::Render::Image>();
    background.Sprite = Art::White();
    background.Color = Color::FromBytes(40, 60, 96);
    auto& panel = UiObject("Panel", *root, {0.f, 60.f}, {860.f, 920.f});
    SlicedImage(panel, Art::Panel("parchment"));
    auto& title = UiObject("Title", panel, {0.f, 350.f}, {760.f, 120.f});
    Label(title, "<b>Settings</b>", 80.f, DialogTitleColor);

    auto& view = root->AddComponent<Settings::SettingsView>();
    // Pairs each row's caption with the address of the view's field, so one loop can build a row
    // and wire its toggle. A new setting needs a field in the view and an entry here.
    const std::pair<const char*, Ref<Platform::Ui::Toggle>*> rows[] = {
        {"Music", &view.MusicToggle}, {"Sound", &view.SoundToggle}, {"Notifications", &view.NotificationsToggle}};
    float y = 170.f;
    for (const auto& [name, toggle] : rows) {
        auto& row = UiObject(name, panel, {0.f, y}, {720.f, 150.f});
        SlicedImage(row, Art::Panel("light"));
        auto& caption = UiObject("Caption", row, {-90.f, 0.f}, {480.f, 120.f});
        Label(caption, name, 56.f, DialogTextColor).Alignment = Platform::Render::TextAlignment::Left;
        *toggle = &CheckToggle(row, "Toggle", {260.f, 0.f});
        // The rows are centred at 170, -20 and -210. At 150 high each, a step of 190 leaves a gap
        // of 40 between them.
        y -= 190.f;
    }
    auto& version = UiObject("Version", panel, {0.f, -385.f}, {720.f, 80.f});
    // Two labels share this one area: the fixed caption at its left and, at its right, an empty
    // one for the view to fill.
    Label(version, "Version", 40.f, DialogTextColor).Alignment = Platform::Render::TextAlignment::Left;
    auto& versionText = Label(version, "", 40.f, DialogTextColor);
    versionText.Alignment = Platform::Render::TextAlignment::Right;
    view.TextVersion = &versionText;
    // Null when no manifest was shipped; that is a normal case and gives no warning.
    view.BuildManifest = ShippedText(BuildManifestPath, false);
    return root;
}

// Until the lobby shows the settings screen in its own state, the screen opens over whatever is shown,
// with a button that closes it: from the lobby's Settings button and from the debug panel.
class SettingsScreenOpener final : public ComponentT<SettingsScreenOpener, DebugTools::AMonoDebugger> {
public:
    // Where the screen goes: under the dialogs, so the screen's questions show over it.
    Ref<Transform> Root;

    std::string OptionCategory() const override { return "Settings"; }

    // Lets callers open the screen without holding a reference to the opener. Does nothing while
    // no opener exists, as in a test context, where BuildProjectContext does not add one.
    static void Open() {
        if (auto* opener = Current()) {
            opener->ShowSettingsScreen();
        }
    }

    void ShowSettingsScreen() {
        // A call while the screen is already open is ignored, so there is one overlay at a time.
        if (_runtime.screen || !Instantiator()) {
            return;
        }
        auto& screen = Instantiator()->InstantiatePrefab(SettingsOverlayAddress, Root.Get());
        _runtime.screen = &screen;
        // The button belongs to the screen and not to this component, so its handler keeps a
        // reference it can test instead of capturing this.
        Ref<SettingsScreenOpener> self(*this);
        // Added to each new screen, because BuildSettingsScreen makes no way out of its own. The
        // lobby's version gets a Back button in the same place instead.
        TextButton(screen, "Close", {0.f, -560.f}, {400.f, 140.f}, "blue", "Close", 60.f, [self] {
            if (self) {
                self->HideSettingsScreen();
            }
        });
    }

    void HideSettingsScreen() {
        // With no screen open there is nothing to destroy, so the debug option can be used at any
        // time.
        if (auto* screen = _runtime.screen.Get()) {
            Destroy(*screen);
        }
        // Cleared by hand, so a new screen can be opened at once, whatever state the old one is
        // in.
        _runtime.screen = nullptr;
    }

protected:
    void Awake() override {
        AMonoDebugger::Awake();
        // The opener that woke last is the one Open uses.
        Current() = this;
    }
    void Start() override {
        AMonoDebugger::Start();
        AddOption(&SettingsScreenOpener::ShowSettingsScreen, "Show settings screen");
        AddOption(&SettingsScreenOpener::HideSettingsScreen, "Hide settings screen", 1);
    }
    void OnDestroy() override {
        // Clears only its own entry: if a newer opener has already taken the place, destroying the
        // old one must not remove it.
        if (Current() == this) {
            Current() = nullptr;
        }
        AMonoDebugger::OnDestroy();
    }

private:
    // The open screen is state of the running component, kept apart from Root, which is wiring set
    // when the template is built.
    struct Runtime {
        Ref<GameObject> screen;
    };
    // The opener of the project context, while there is one.
    static SettingsScreenOpener*& Current() {
        // Handed out by reference, so Awake and OnDestroy can assign the pointer through the call.
        static SettingsScreenOpener* current = nullptr;
        return current;
    }

    PerInstance<Runtime> _runtime;
};

// Runs the pause installer with the pause service of the context's own object: a component's references
// follow the context when its template is copied, a plain installer's would still name the template's.
class AppPauseSceneInstaller final : public ComponentT<AppPauseSceneInstaller, Platform::Di::MonoInstaller> {
public:
    Ref<AppPause::AppPauseMonoService> Pause;

    void InstallBindings() override { AppPause::AppPauseInstaller(Pause).InstallBindings(Container()); }
};

// The process-wide context: every project installer and the debug components of the framework.
std::shared_ptr<GameObject> BuildProjectContext() {
    auto root = GameObject::CreateDetached("ProjectContext");
    auto& context = root->AddComponent<Platform::Di::ProjectContext>();
    // These installers are given no reference to an object of the context, so they can be plain
    // shared objects. One that needs such a reference has to be a component, like the pause
    // installer below.
    context.Installers = {std::make_shared<AppState::AppStateInstaller>(),
                          // Dragging board items wants one finger at a time.
                          std::make_shared<MultiTouch::MultiTouchInstaller>(false),
                          std::make_shared<User::UserInstaller>()};
    // The pause service lives on an object of the project context, so it outlasts every scene.
    auto& pause = GameObject::Create("AppPause", *root).AddComponent<AppPause::AppPauseMonoService>();
    root->AddComponent<AppPauseSceneInstaller>().Pause = &pause;
    root->AddComponent<Common::CommonMonoInstaller>();
    root->AddComponent<Analytics::AnalyticsMonoInstaller>();
    root->AddComponent<CustomTime::CustomTimeMonoInstaller>();
    root->AddComponent<Orchestration::OrchestrationMonoInstaller>();
    root->AddComponent<Audio::AudioMonoInstaller>().SetAudioMixer(Audio::GameAudioMixer::Create());
    root->AddComponent<Network::NetworkMonoInstaller>();
    root->AddComponent<Consent::ConsentMonoInstaller>();
    root->AddComponent<Balance::BalanceMonoInstaller>();
    root->AddComponent<Inventory::InventoryInstaller>();
    root->AddComponent<Builder::BuilderMonoInstaller>();
    // The board stands on the state machine, which production contexts alone have.
    if (Common::AProjectContextMonoInstaller::FindProductionFlag()) {
        // The flag is read while this function runs, so the choice is fixed in the context being
        // built. The debug tools further down depend on the same flag and must stay in step with
        // it.
        root->AddComponent<Merge::MergeMonoInstaller>();
    }
    root->AddComponent<Books::BookInstaller>();
    root->AddComponent<Quest::QuestMonoInstaller>();
    // The outside services, production contexts only, with the desktop's stand-ins for their libraries.
    root->AddComponent<Kafka::KafkaMonoInstaller>();
    // A function that makes the library object, not the object itself, so the template holds no
    // live instance. The engagement library and the notification centre below are supplied in the
    // same way.
    root->AddComponent<Singular::SingularMonoInstaller>().SdkTemplate = [] {
        return std::make_shared<Platform::Attribution::DesktopAttributionSdk>();
    };
    root->AddComponent<Deeplink::DeeplinkInstaller>();
    root->AddComponent<Swrve::SwrveMonoInstaller>().SdkTemplate = [] {
        return std::make_shared<Platform::Engagement::DesktopEngagementSdk>();
    };
    root->AddComponent<Settings::SettingsInstaller>();
    auto& notifications = root->AddComponent<LocalNotification::LocalNotificationInstaller>();
    // These definitions are expected, so a missing file is warned about; the installer is then
    // given null.
    notifications.NotificationsJson = ShippedText(LocalNotificationsPath, true);
    notifications.CentreTemplate = [] {
        Platform::Notifications::DesktopNotificationOptions options;
        options.ApplicationName = "Fablegrove";
        return std::make_shared<Platform::Notifications::DesktopNotificationCentre>(std::move(options));
    };
    root->AddComponent<ScreenLocation::ScreenLocationInstaller>();
    // The states of the start-up road; the lobby's is in the main scene.
    root->AddComponent<Bootstrap::BootstrapMonoInstaller>();
    root->AddComponent<LogIn::LogInMonoInstaller>();
    root->AddComponent<Loading::LoadingMonoInstaller>();
    // Dialogs and loading screens live on a canvas of their own above every scene.
    auto& ui = GameObject::Create<RectTransform>("ProjectCanvas", *root);
    ui.AddComponent<Canvas>().SetSortingOrder(100);
    ui.AddComponent<Platform::Ui::GraphicRaycaster>();
    // Each root covers the screen, so a dialog's backdrop does too. Screens opened over the scene go
    // under the dialogs.
    auto& screenRoot = GameObject::Create<RectTransform>("ScreenRoot", ui);
    Stretch(screenRoot);
    auto& topRoot = GameObject::Create<RectTransform>("TopRoot", ui);
    Stretch(topRoot);
    auto& overlayRoot = GameObject::Create<RectTransform>("TopOverlayRoot", ui);
    Stretch(overlayRoot);
    // The last of the four roots, so the loading curtain lies in front of dialogs and their
    // overlays. The order in which these roots are made matters: a new one belongs where it should
    // be layered.
    auto& loadingRoot = GameObject::Create<RectTransform>("LoadingRoot", ui);
    Stretch(loadingRoot);
    auto& dialogs = root->AddComponent<Dialogs::DialogMonoInstaller>();
    // The roots handed over belong to this same context and therefore exist for as long as its
    // dialogs can be shown.
    dialogs.Config.TopRoot = &topRoot.GetTransform();
    dialogs.Config.TopOverlayRoot = &overlayRoot.GetTransform();
    // Must match the address registered in RegisterTemplatesAndScenes, as must the loading screen
    // names below.
    dialogs.Config.InfoDialogReference = Platform::Assets::AssetReference("InfoDialog");
    auto& loading = root->AddComponent<LoadingScreen::LoadingScreenMonoInstaller>();
    // Default and Preloader share one template, so a change to BuildLoadingScreen shows in both.
    loading.Config.LoadingScreens = {{LoadingScreen::LoadingScreenType::Transparent, "TransparentLoadingScreen"},
                                     {LoadingScreen::LoadingScreenType::Default, "LoadingScreen"},
                                     {LoadingScreen::LoadingScreenType::Preloader, "LoadingScreen"}};
    loading.Config.LoadingScreenRoot = &loadingRoot.GetTransform();

    // A child of the context, so the debug tools stay available across scene changes.
    auto& debug = GameObject::Create("Debug", *root);
    debug.AddComponent<Common::LoggerDebugger>();
    debug.AddComponent<Audio::AudioServiceDebugger>();
    // The state machine and the engagement library exist in production contexts only (a test scene has neither).
    if (Common::AProjectContextMonoInstaller::FindProductionFlag()) {
        debug.AddComponent<Orchestration::OrchestrationDebugger>();
        AddMergeToProjectContext(debug);
        debug.AddComponent<Swrve::SwrveServiceDebugger>();
        // Created with the project context, before the log-in: a tester's chosen game server holds from the start.
        debug.AddComponent<Environment::EnvironmentConfigDebugger>();
        debug.AddComponent<LocalNotification::LocalNotificationServiceDebugger>();
        // The one place an opener is added, and only for production. The screen root is the
        // hindmost of the four, which keeps the settings behind the dialogs they raise.
        debug.AddComponent<SettingsScreenOpener>().Root = &screenRoot.GetTransform();
    }
    AddHudToProjectContext(*root, debug);
    // Outside the production check, so the mini-games can be opened from a test scene as well.
    debug.AddComponent<GameScenesDebugger>();
    AddTutorialToProjectContext(*root, debug);
    AddRewardsToProjectContext(*root, debug);
    AddStoreToProjectContext(*root, debug);
    AddHubToProjectContext(*root, debug);
    return root;
}

// A test scene of the screens' art and controls, started by itself (outside production): the title, a
// panel with the play button, a strip of items to scroll through and a few items in the world behind it.
void BuildTestStartScene(Scene&) {
    auto& actionsObject = GameObject::Create("StartScreen");
    auto& actions = actionsObject.AddComponent<StartScreenActions>();
    // The button handlers below keep this reference and test it before use, since the actions live
    // on a separate object from the buttons.
    Ref<StartScreenActions> actionsRef(actions);

    auto& canvas = BuildStage(Color::FromBytes(46, 84, 62));

    const Art::ItemShape shapes[] = {Art::ItemShape::Circle,   Art::ItemShape::Square,  Art::ItemShape::Diamond,
                                     Art::ItemShape::Triangle, Art::ItemShape::Hexagon, Art::ItemShape::Star};
    for (int i = 0; i < 6; ++i) {
        auto& item = GameObject::Create("World item " + std::to_string(i));
        // Six items 1.5 apart, from -3.75 to 3.75, which centres the row on the world's origin.
        item.GetTransform().SetLocalPosition({-3.75f + 1.5f * static_cast<float>(i), 5.2f, 0.f});
        auto& sprite = item.AddComponent<Platform::Render::SpriteRenderer>();
        sprite.Sprite = Art::Item(shapes[i], i + 1);
    }

    auto& title = UiObject("Title", canvas, {0.f, 720.f}, {900.f, 160.f});
    SlicedImage(title, Art::Panel("parchment"));
    Label(title, "<b>Fablegrove</b>", 96.f, Color::FromBytes(70, 44, 24));

    auto& panel = UiObject("Menu", canvas, {0.f, -120.f}, {820.f, 900.f});
    SlicedImage(panel, Art::Panel("light"));

    auto& currencies = UiObject("Currencies", panel, {0.f, 330.f}, {700.f, 120.f});
    const Art::Currency kinds[] = {Art::Currency::Energy, Art::Currency::Hard, Art::Currency::Star,
                                   Art::Currency::Token, Art::Currency::Dust};
    for (int i = 0; i < 5; ++i) {
        // Five icons 140 apart, from -280 to 280, centred in the row; each is 110 wide, which
        // leaves 30 between them.
        auto& icon = UiObject("Currency", currencies, {-280.f + 140.f * static_cast<float>(i), 0.f}, {110.f, 110.f});
        icon.AddComponent<Platform::Render::Image>().Sprite = Art::CurrencyIcon(kinds[i]);
    }

    // A horizontal strip of items: its frame, and inside the frame's rim the viewport that masks them.
    constexpr int stripItems = 12;
    constexpr float itemSize = 130.f;
    constexpr float itemStep = 150.f;
    // The space between two items, 150 - 130 = 20, also used as the margin before the first.
    constexpr float stripMargin = itemStep - itemSize;
    auto& strip = UiObject("Items", panel, {0.f, 80.f}, {700.f, 220.f});
    SlicedImage(strip, Art::Panel("dark"));
    auto& viewport = GameObject::Create<RectTransform>("Viewport", strip);
    // Pulled in by the rim on each side, so scrolling items are cut off inside the frame and not
    // drawn over its border.
    Stretch(viewport, PanelRim);
    viewport.AddComponent<Platform::Render::RectMask>();
    auto& content = GameObject::Create<RectTransform>("Content", viewport);
    // Tied to the viewport's left edge over its full height, with the pivot on that edge too: the
    // content grows to the right and begins with its first item in view.
    Rect(content).SetAnchors({0.f, 0.f}, {0.f, 1.f});
    Rect(content).SetPivot({0.f, 0.5f});
    // 20 + 150 * 12 = 1820 wide. The last item starts at 20 + 150 * 11 = 1670 and ends at 1800, so
    // the right margin is 20 as well. The height of 0 means no more and no less than the
    // viewport's.
    Rect(content).SetSizeDelta({stripMargin + itemStep * stripItems, 0.f});
    for (int i = 0; i < stripItems; ++i) {
        auto& item = UiObject("Item", content, {stripMargin + itemStep * static_cast<float>(i), 0.f},
                              {itemSize, itemSize});
        // With anchor and pivot on the left, x is the distance from the content's left edge to the
        // item's left edge, which the width above relies on.
        Rect(item).SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
        Rect(item).SetPivot({0.f, 0.5f});
        // Runs through the six shapes twice, while the second argument rises by one every two
        // items: 1 for the first two, 6 for the last two.
        item.AddComponent<Platform::Render::Image>().Sprite = Art::Item(shapes[i % 6], 1 + i / 2);
    }
    // Sits on the frame, not on the viewport, and moves sideways only.
    auto& scroll = strip.AddComponent<Platform::Ui::ScrollRect>();
    scroll.Vertical = false;
    scroll.SetViewport(&Rect(viewport));
    scroll.SetContent(&Rect(content));

    auto& play = TextButton(panel, "PlayGame", {0.f, -220.f}, {520.f, 170.f}, "green", "Play", 72.f, [actionsRef] {
                     if (actionsRef) {
                         actionsRef->Play();
                     }
                 }).object;
    // A gentle pulse that draws the eye to the button: it grows to 1.06 of its size and shrinks
    // back, over and over.
    Platform::Tween::Tweens::Scale(play.GetTransform(), 1.06f, 0.8f)
        ->SetEase(Platform::Tween::Ease::InOutSine)
        ->SetLoops(-1, Platform::Tween::LoopType::Yoyo);

    TextButton(canvas, "News", {0.f, -700.f}, {300.f, 120.f}, "blue", "News", 48.f, [actionsRef] {
        if (actionsRef) {
            actionsRef->ShowNews();
        }
    });

    // Along the panel's bottom, inside its rim.
    auto& hint = GameObject::Create<RectTransform>("Hint", panel);
    // Stretched across the panel's width, so the negative width below is taken off the panel's
    // own: two rims at each side. The text is raised from the bottom by the same two rims.
    Rect(hint).SetAnchors({0.f, 0.f}, {1.f, 0.f});
    Rect(hint).SetPivot({0.5f, 0.f});
    Rect(hint).SetAnchoredPosition({0.f, 2.f * PanelRim});
    Rect(hint).SetSizeDelta({-4.f * PanelRim, 60.f});
    Label(hint, "F1: debug panel", 34.f, Color::FromBytes(90, 90, 90));
}

// The test start screen's lobby: a message and a way back.
void BuildTestLobbyScene(Scene&) {
    auto& canvas = BuildStage(Color::FromBytes(40, 60, 96));
    auto& panel = UiObject("Lobby", canvas, {0.f, 0.f}, {820.f, 500.f});
    SlicedImage(panel, Art::Panel("light"));
    auto& text = UiObject("Message", panel, {0.f, 110.f}, {760.f, 160.f});
    Label(text, "The lobby opens here.", 56.f, Color::FromBytes(50, 50, 50));
    auto& back = UiObject("Back", panel, {0.f, -110.f}, {400.f, 150.f});
    SlicedImage(back, Art::Button("blue"));
    Label(back, "Back", 64.f, Color(1.f, 1.f, 1.f));
    // Detached because nobody keeps the subscription. The handler captures nothing, so it has no
    // object to outlive.
    back.AddComponent<Platform::Ui::Button>().OnClick.Subscribe([] { SceneManager::LoadScene(TestStartScene); }).Detach();
}

// The game's first scene, in which the game starts (the state Bootstrap): production bindings, and the
// stage behind the preloader. Leaving Bootstrap loads the main scene in its place.
void BuildStartScene(Scene&) {
    // Has to be in the scene by the time the project context is built, because BuildProjectContext
    // asks for the production flag while it puts the parts together.
    auto& settings = GameObject::Create("ProjectContextSettings");
    settings.AddComponent<Common::ProjectContextSettings>().IsProductionProjectContextRequired = true;
    BuildStage(Color::FromBytes(24, 32, 44));
}

// The main scene: the lobby's root, under which the lobby makes its screens, and the lobby's installer.
void BuildMainScene(Scene&) {
    auto& canvas = BuildStage(Color::FromBytes(40, 60, 96));
    // Stretched over the canvas, so the screens placed under it have the whole stage to fill.
    auto& lobby = GameObject::Create<RectTransform>("Lobby", canvas);
    Stretch(lobby);
    Meta::MetaStateService::Config config;
    // The three addresses are the ones registered with the lobby screens in
    // RegisterTemplatesAndScenes; a screen renamed there must be renamed here.
    config.BuilderTemplate = Platform::Assets::AssetReference(BuilderScreenAddress);
    config.GameScreenTemplate = Platform::Assets::AssetReference(GameScreenAddress);
    config.SettingsTemplate = Platform::Assets::AssetReference(SettingsScreenAddress);
    config.RootMeta = &lobby.GetTransform();
    config.MusicMeta = Platform::Audio::SoundGenerator().LobbyMusic();
    config.SfxMergeToBuilder = Platform::Audio::SoundGenerator().Click();
    auto& context = GameObject::Create("SceneContext").AddComponent<Platform::Di::SceneContext>();
    // A plain installer may point at the lobby's transform here, because this context is built
    // directly in the scene next to it and not copied from a template. The configuration is
    // complete before the installer is made from it.
    context.Installers = {std::make_shared<Meta::MetaInstaller>(config)};
}

} // namespace

// Reads a file under the catalogue's root folder. Null stands for a path that does not resolve, a
// missing file or one that cannot be read, so callers must accept null. The expected flag only
// decides whether a missing file is warned about; a failed read is always reported.
std::shared_ptr<const Platform::Assets::TextAsset> ShippedText(const std::string& path, bool expected) {
    const auto file =
        Platform::Assets::AssetPaths::ResolveUnder(Platform::Assets::Addressables::Catalogue().RootFolder(), path);
    std::error_code ec;
    // The error-code form does not throw: a path that cannot be examined counts as missing.
    if (!file || !std::filesystem::exists(*file, ec)) {
        if (expected) {
            Platform::Core::Console::Warning("Missing shipped file " + path);
        }
        return nullptr;
    }
    std::string error;
    // The file may exist and still fail to be read, which is why this is tested apart from the
    // check above.
    auto text = Platform::Core::ReadWholeFile(*file, error);
    if (!text) {
        Platform::Core::Console::Warning("Cannot read " + path + ": " + error);
        return nullptr;
    }
    // The text is moved, not copied, and shared as const, so those who hold it cannot change it
    // for each other.
    return std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{path, std::move(*text)});
}

void RegisterArt() {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    for (const auto& address : Art::StandardAddresses()) {
        // The address is captured by value, because the function is kept in the catalogue after
        // the loop variable is gone.
        catalogue.RegisterSprite(address, [address] { return Art::Find(address); });
    }
    // Sprite files under assets/ go through the renderer's image loader.
    Platform::Assets::AssetCatalogue::SetDefaultSpriteLoader(
        [](const std::string& path) { return Platform::Render::LoadSpriteFile(path); });
}

// Has to run before the first scene is loaded, since the start scene and the project context are
// themselves registered near its end.
void RegisterTemplatesAndScenes() {
    RegisterArt();
    RegisterHudTemplates();
    RegisterRewardTemplates();
    RegisterStoreTemplates();
    RegisterHubTemplates();
    Templates::Register("InfoDialog", [] { return BuildTextDialog<Dialogs::DialogView>("InfoDialog"); });
    Templates::Register(Balance::NotEnoughCurrencyDialogView::DialogAddress, [] {
        auto root = BuildTextDialog<Balance::NotEnoughCurrencyDialogView>("NotEnoughCurrencyDialog");
        // The labels are used without a test, so BuildTextDialog must give the dialog a text view
        // with a title and a close button.
        auto* texts = root->GetComponent<Dialogs::DialogTextView>();
        texts->TitleLabel->Value = "Oops!";
        texts->CloseButtonLabel->Value = "OK";
        return root;
    });
    // The address serves both as the key and as the name of the built object.
    Templates::Register(Dialogs::DialogMonoInstaller::YesNoDialogAddress,
                        [] { return BuildYesNoDialog(Dialogs::DialogMonoInstaller::YesNoDialogAddress); });
    Templates::Register(Settings::SettingsView::EnableNotificationsDialogAddress, [] {
        return BuildYesNoDialog(Settings::SettingsView::EnableNotificationsDialogAddress, "Notifications are off",
                                "The system does not let Fablegrove send notifications. Allow them in the settings?",
                                "Settings", "Not now");
    });
    Templates::Register(SettingsOverlayAddress, &BuildSettingsScreen);
    Templates::Register("LoadingScreen", &BuildLoadingScreen);
    Templates::Register("TransparentLoadingScreen", &BuildTransparentLoadingScreen);
    // A second registration, in the catalogue, points each address at the template of the same
    // name. Dialogs and screens opened by asset address need both; the two loading screens are not
    // in this list.
    for (const char* address : {"InfoDialog", Dialogs::DialogMonoInstaller::YesNoDialogAddress,
                                Settings::SettingsView::EnableNotificationsDialogAddress, SettingsOverlayAddress}) {
        Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate(address, address);
    }
    Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate(
        Balance::NotEnoughCurrencyDialogView::DialogAddress, Balance::NotEnoughCurrencyDialogView::DialogAddress);
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    using Proxy = Orchestration::TriggerStateProxy;
    // The builders are plain function pointers, so the lambdas below cannot capture anything. Each
    // makes a standard screen and then adds what it needs in the lobby.
    const std::vector<std::pair<std::string, std::shared_ptr<GameObject> (*)()>> lobbyScreens = {
        {BuilderScreenAddress, &BuildHomeScreen},
        {GameScreenAddress,
         [] {
             // The selection screen, whose way back is the lobby's.
             auto root = BuildGameSelectionScreen();
             // Placed on the screen's root, so it exists for as long as the button that calls it.
             auto& proxy = root->AddComponent<Orchestration::TriggerStateProxy>();
             // The path must match the names used by BuildGameSelectionScreen. If it is not found,
             // the screen is still registered, but its button gets no lobby action.
             if (auto* back = root->GetTransform().Find("Panel/Back")) {
                 auto& click = back->GetGameObject().AddComponent<LobbyButton>();
                 click.Proxy = &proxy;
                 click.Action = &Proxy::PlayBuilder;
             }
             return root;
         }},
        {SettingsScreenAddress,
         [] {
             // The settings screen in the lobby's own state, with the way back to the home screen.
             auto root = BuildSettingsScreen();
             // The same builder serves the overlay, which has its own address and a Close button.
             // Here the button goes through the proxy instead, so leaving is a change of state and
             // not the removal of a screen.
             auto& proxy = root->AddComponent<Orchestration::TriggerStateProxy>();
             auto back = TextButton(*root, "Back", {0.f, -560.f}, {400.f, 140.f}, "blue", "Back", 60.f);
             auto& click = back.object.AddComponent<LobbyButton>();
             click.Proxy = &proxy;
             click.Action = &Proxy::PlayBuilder;
             return root;
         }},
    };
    // Does both registrations together, so a lobby screen added to the list above needs nothing
    // more here.
    for (const auto& [address, build] : lobbyScreens) {
        Templates::Register(address, build);
        catalogue.RegisterEngineTemplate(address, address);
    }
    RegisterBuilderTemplates();
    RegisterMergeTemplates();
    RegisterBookTemplates();
    RegisterTutorialTemplates();
    // Registered under the default address of the project context, which is how the context comes
    // to be built without a call from this code.
    Templates::Register(Platform::Di::ContextRuntime::DefaultProjectContextAddress, &BuildProjectContext);
    SceneManager::RegisterScene(StartScene, &BuildStartScene);
    SceneManager::RegisterScene(MainScene, &BuildMainScene);
    RegisterPotionsScene();
    RegisterOrangeryScene();
    // The test scenes are registered beside the real ones, so either pair can be started by name.
    SceneManager::RegisterScene(TestStartScene, &BuildTestStartScene);
    SceneManager::RegisterScene(TestLobbyScene, &BuildTestLobbyScene);
}

} // namespace Fablegrove::App
