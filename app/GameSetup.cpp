#include "app/GameSetup.h"

#include "app/OrangeryScene.h"
#include "app/SceneParts.h"

#include "economy/balance/BalanceMonoInstaller.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "flow/consent/ConsentMonoInstaller.h"
#include "flow/environment/EnvironmentConfigDebugger.h"
#include "flow/environment/EnvironmentSelectionMenu.h"
#include "flow/network/NetworkMonoInstaller.h"
#include "flow/orchestration/OrchestrationDebugger.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "flow/user/UserInstaller.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/apppause/AppPauseInstaller.h"
#include "framework/apppause/AppPauseMonoService.h"
#include "framework/appstate/AppStateInstaller.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/common/bases/LoggerDebugger.h"
#include "framework/common/bases/ProjectContextSettings.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "framework/debugtools/AMonoDebugger.h"
#include "framework/multitouch/MultiTouchInstaller.h"
#include "framework/screenlocation/ScreenLocationInstaller.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/di/Context.h"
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
#include "presentation/audio/AudioMonoInstaller.h"
#include "presentation/audio/AudioServiceDebugger.h"
#include "presentation/audio/GameAudioMixer.h"
#include "presentation/dialogs/DialogMonoInstaller.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/IDialogService.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"
#include "presentation/loadingscreen/LoadingScreenMonoInstaller.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "presentation/loadingscreen/LoadingScreenView.h"

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

// The screen behind a dialog is dimmed to this.
constexpr float BackdropAlpha = 0.5f;

// Closes the dialog it belongs to when its button is clicked.
class CloseDialogButton final : public ComponentT<CloseDialogButton> {
public:
    Ref<Dialogs::DialogView> Dialog;

protected:
    void Awake() override {
        if (auto* button = GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                if (Dialog) {
                    Dialog->Close();
                }
            });
        }
    }

private:
    Platform::Engine::PerInstance<Platform::Core::Subscription> _click;
};

// The start screen's actions: music, click sounds and the loading screen on the way to the lobby.
class StartScreenActions final : public ComponentT<StartScreenActions> {
public:
    void Init(Platform::Di::Optional<LoadingScreen::ILoadingScreenService> loading,
              Platform::Di::Optional<Audio::IAudioService> audio,
              Platform::Di::Optional<Dialogs::IDialogService> dialogs) {
        _loading = loading.value;
        _audio = audio.value;
        _dialogs = dialogs.value;
    }
    using InjectMethods = Platform::Di::Methods<&StartScreenActions::Init>;

    Ref<Environment::EnvironmentSelectionMenu> Menu;

    void Play() {
        Click();
        if (auto* screens = dynamic_cast<LoadingScreen::LoadingScreenService*>(_loading.get())) {
            screens->Show(LoadingScreen::LoadingScreenType::Default, std::string("lobby"));
            screens->SetProgress(0.6f);
            screens->HideDelayed(0.8f);
        }
        if (Menu) {
            Menu->PlayGame();
        }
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
        _dialogs->ShowInfoDialog([](Dialogs::DialogView& view) {
            if (auto* texts = view.GetComponent<Dialogs::DialogTextView>()) {
                texts->SetTitle("Daily gift");
                texts->SetDescription("Come back tomorrow for another gift.");
                texts->SetCloseButtonText("Thanks");
            }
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

// A text dialog, shown through a TView: a backdrop over the whole screen, which dims what is behind and
// takes every touch meant for it, and a panel with a title, a message and a close button. Opening fades
// the backdrop in and grows the panel; closing runs it backwards.
template <class TView>
std::shared_ptr<GameObject> BuildTextDialog(const std::string& name) {
    auto root = GameObject::CreateDetached<RectTransform>(name);
    Stretch(*root);
    root->AddComponent<CanvasGroup>();
    auto& backdrop = GameObject::Create<RectTransform>("Backdrop", *root);
    Stretch(backdrop);
    auto& dim = backdrop.AddComponent<Platform::Render::Image>();
    dim.Sprite = Art::White();
    dim.Color = Color::Black().WithAlpha(BackdropAlpha);
    auto& frame = UiObject("Frame", *root, {0.f, 0.f}, {760.f, 560.f});
    SlicedImage(frame, Art::Panel("parchment"));
    auto& texts = root->AddComponent<Dialogs::DialogTextView>();
    auto& title = UiObject("Title", frame, {0.f, 190.f}, {680.f, 90.f});
    texts.TitleLabel = &Label(title, "", 60.f, Color::FromBytes(70, 44, 24));
    auto& description = UiObject("Description", frame, {0.f, 30.f}, {640.f, 200.f});
    texts.DescriptionLabel = &Label(description, "", 38.f, Color::FromBytes(60, 60, 60));
    auto& close = UiObject("Close", frame, {0.f, -180.f}, {360.f, 130.f});
    SlicedImage(close, Art::Button("blue"));
    texts.CloseButtonLabel = &Label(close, "", 52.f, Color(1.f, 1.f, 1.f));
    close.AddComponent<Platform::Ui::Button>();
    auto& animation = root->AddComponent<Dialogs::TweenDialogAnimationView>();
    animation.BgImage = &dim;
    animation.ScaleTransform = &frame.GetTransform();
    animation.ScaleFrom = {0.85f, 0.85f, 1.f};
    auto& view = root->AddComponent<TView>();
    close.AddComponent<CloseDialogButton>().Dialog = &view;
    return root;
}

// A full-screen curtain with the load's progress.
std::shared_ptr<GameObject> BuildLoadingScreen() {
    auto root = GameObject::CreateDetached<RectTransform>("LoadingScreen");
    Rect(*root).SetSizeDelta({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    auto& curtain = root->AddComponent<Platform::Render::Image>();
    curtain.Sprite = Art::White();
    curtain.Color = Color::FromBytes(24, 32, 44);
    auto& text = UiObject("Progress", *root, {0.f, 0.f}, {600.f, 120.f});
    auto& view = root->AddComponent<LoadingScreen::LoadingScreenView>();
    view.TextProgress = &Label(text, "0%", 72.f, Color(1.f, 1.f, 1.f));
    return root;
}

// Runs the pause installer with the pause service of the context's own object: a component's references
// follow the context when its template is copied, a plain installer's would still name the template's.
class AppPauseSceneInstaller final : public ComponentT<AppPauseSceneInstaller, Platform::Di::MonoInstaller> {
public:
    Ref<AppPause::AppPauseMonoService> Pause;

    void InstallBindings() override { AppPause::AppPauseInstaller(Pause).InstallBindings(Container()); }
};

// The mini-games' scenes, each started by itself, until the hub launches them.
class GameScenesDebugger final : public ComponentT<GameScenesDebugger, DebugTools::AMonoDebugger> {
public:
    std::string OptionCategory() const override { return "Games"; }

    void Orangery() { SceneManager::LoadSceneAsync(OrangeryScene).Forget(GetLog()); }

protected:
    void Start() override {
        AMonoDebugger::Start();
        FG_DEBUG_ACTION(&GameScenesDebugger::Orangery);
    }
};

// The process-wide context: every project installer and the debug components of the framework.
std::shared_ptr<GameObject> BuildProjectContext() {
    auto root = GameObject::CreateDetached("ProjectContext");
    auto& context = root->AddComponent<Platform::Di::ProjectContext>();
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
    root->AddComponent<ScreenLocation::ScreenLocationInstaller>();
    // Dialogs and loading screens live on a canvas of their own above every scene.
    auto& ui = GameObject::Create<RectTransform>("ProjectCanvas", *root);
    ui.AddComponent<Canvas>().SetSortingOrder(100);
    ui.AddComponent<Platform::Ui::GraphicRaycaster>();
    // Each root covers the screen, so a dialog's backdrop does too.
    auto& topRoot = GameObject::Create<RectTransform>("TopRoot", ui);
    Stretch(topRoot);
    auto& overlayRoot = GameObject::Create<RectTransform>("TopOverlayRoot", ui);
    Stretch(overlayRoot);
    auto& loadingRoot = GameObject::Create<RectTransform>("LoadingRoot", ui);
    Stretch(loadingRoot);
    auto& dialogs = root->AddComponent<Dialogs::DialogMonoInstaller>();
    dialogs.Config.TopRoot = &topRoot.GetTransform();
    dialogs.Config.TopOverlayRoot = &overlayRoot.GetTransform();
    dialogs.Config.InfoDialogReference = Platform::Assets::AssetReference("InfoDialog");
    auto& loading = root->AddComponent<LoadingScreen::LoadingScreenMonoInstaller>();
    loading.Config.LoadingScreens = {{LoadingScreen::LoadingScreenType::Default, "LoadingScreen"},
                                     {LoadingScreen::LoadingScreenType::Preloader, "LoadingScreen"}};
    loading.Config.LoadingScreenRoot = &loadingRoot.GetTransform();
    // Nothing hides the preloader until the lobby flow exists.
    loading.Config.ShowPreloader = false;

    auto& debug = GameObject::Create("Debug", *root);
    debug.AddComponent<Common::LoggerDebugger>();
    debug.AddComponent<Orchestration::OrchestrationDebugger>();
    debug.AddComponent<Audio::AudioServiceDebugger>();
    // Created with the project context, before the log-in: a tester's chosen game server holds from the start.
    debug.AddComponent<Environment::EnvironmentConfigDebugger>();
    debug.AddComponent<GameScenesDebugger>();
    return root;
}

// The first screen: the title, a panel with the play button, a strip of items to scroll through and a
// few items bobbing in the world behind it.
void BuildStartScene(Scene&) {
    auto& settings = GameObject::Create("ProjectContextSettings");
    settings.AddComponent<Common::ProjectContextSettings>().IsProductionProjectContextRequired = true;

    // The environment menu waits for the player here instead of moving on by itself.
    auto& menuObject = GameObject::Create("EnvironmentMenu");
    auto& menu = menuObject.AddComponent<Environment::EnvironmentSelectionMenu>();
    menu.SetAutoPlay(false);
    auto& actions = menuObject.AddComponent<StartScreenActions>();
    actions.Menu = &menu;
    Ref<StartScreenActions> actionsRef(actions);

    auto& canvas = *BuildStage(Color::FromBytes(46, 84, 62)).Canvas;

    const Art::ItemShape shapes[] = {Art::ItemShape::Circle,   Art::ItemShape::Square,  Art::ItemShape::Diamond,
                                     Art::ItemShape::Triangle, Art::ItemShape::Hexagon, Art::ItemShape::Star};
    for (int i = 0; i < 6; ++i) {
        auto& item = GameObject::Create("World item " + std::to_string(i));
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
        auto& icon = UiObject("Currency", currencies, {-280.f + 140.f * static_cast<float>(i), 0.f}, {110.f, 110.f});
        icon.AddComponent<Platform::Render::Image>().Sprite = Art::CurrencyIcon(kinds[i]);
    }

    // A horizontal strip of items: its frame, and inside the frame's rim the viewport that masks them.
    constexpr int stripItems = 12;
    constexpr float itemSize = 130.f;
    constexpr float itemStep = 150.f;
    constexpr float stripMargin = itemStep - itemSize;
    auto& strip = UiObject("Items", panel, {0.f, 80.f}, {700.f, 220.f});
    SlicedImage(strip, Art::Panel("dark"));
    auto& viewport = GameObject::Create<RectTransform>("Viewport", strip);
    Stretch(viewport, PanelRim);
    viewport.AddComponent<Platform::Render::RectMask>();
    auto& content = GameObject::Create<RectTransform>("Content", viewport);
    Rect(content).SetAnchors({0.f, 0.f}, {0.f, 1.f});
    Rect(content).SetPivot({0.f, 0.5f});
    Rect(content).SetSizeDelta({stripMargin + itemStep * stripItems, 0.f});
    for (int i = 0; i < stripItems; ++i) {
        auto& item = UiObject("Item", content, {stripMargin + itemStep * static_cast<float>(i), 0.f},
                              {itemSize, itemSize});
        Rect(item).SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
        Rect(item).SetPivot({0.f, 0.5f});
        item.AddComponent<Platform::Render::Image>().Sprite = Art::Item(shapes[i % 6], 1 + i / 2);
    }
    auto& scroll = strip.AddComponent<Platform::Ui::ScrollRect>();
    scroll.Vertical = false;
    scroll.SetViewport(&Rect(viewport));
    scroll.SetContent(&Rect(content));

    auto& play = UiObject("PlayGame", panel, {0.f, -220.f}, {520.f, 170.f});
    SlicedImage(play, Art::Button("green"));
    Label(play, "Play", 72.f, Color(1.f, 1.f, 1.f));
    auto& button = play.AddComponent<Platform::Ui::Button>();
    button.OnClick
        .Subscribe([actionsRef] {
            if (actionsRef) {
                actionsRef->Play();
            }
        })
        .Detach();
    Platform::Tween::Tweens::Scale(play.GetTransform(), 1.06f, 0.8f)
        ->SetEase(Platform::Tween::Ease::InOutSine)
        ->SetLoops(-1, Platform::Tween::LoopType::Yoyo);

    auto& news = UiObject("News", canvas, {0.f, -700.f}, {300.f, 120.f});
    SlicedImage(news, Art::Button("blue"));
    Label(news, "News", 48.f, Color(1.f, 1.f, 1.f));
    news.AddComponent<Platform::Ui::Button>()
        .OnClick
        .Subscribe([actionsRef] {
            if (actionsRef) {
                actionsRef->ShowNews();
            }
        })
        .Detach();

    // Along the panel's bottom, inside its rim.
    auto& hint = GameObject::Create<RectTransform>("Hint", panel);
    Rect(hint).SetAnchors({0.f, 0.f}, {1.f, 0.f});
    Rect(hint).SetPivot({0.5f, 0.f});
    Rect(hint).SetAnchoredPosition({0.f, 2.f * PanelRim});
    Rect(hint).SetSizeDelta({-4.f * PanelRim, 60.f});
    Label(hint, "F1: debug panel", 34.f, Color::FromBytes(90, 90, 90));
}

// The lobby until the home screen arrives: a message and a way back.
void BuildMainScene(Scene&) {
    auto& canvas = *BuildStage(Color::FromBytes(40, 60, 96)).Canvas;
    auto& panel = UiObject("Lobby", canvas, {0.f, 0.f}, {820.f, 500.f});
    SlicedImage(panel, Art::Panel("light"));
    auto& text = UiObject("Message", panel, {0.f, 110.f}, {760.f, 160.f});
    Label(text, "The lobby opens here.", 56.f, Color::FromBytes(50, 50, 50));
    auto& back = UiObject("Back", panel, {0.f, -110.f}, {400.f, 150.f});
    SlicedImage(back, Art::Button("blue"));
    Label(back, "Back", 64.f, Color(1.f, 1.f, 1.f));
    back.AddComponent<Platform::Ui::Button>().OnClick.Subscribe([] { SceneManager::LoadScene(StartScene); }).Detach();
}

} // namespace

void RegisterArt() {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    for (const auto& address : Art::StandardAddresses()) {
        catalogue.RegisterSprite(address, [address] { return Art::Find(address); });
    }
    // Sprite files under assets/ go through the renderer's image loader.
    Platform::Assets::AssetCatalogue::SetDefaultSpriteLoader(
        [](const std::string& path) { return Platform::Render::LoadSpriteFile(path); });
}

void RegisterTemplatesAndScenes() {
    RegisterArt();
    Templates::Register("InfoDialog", [] { return BuildTextDialog<Dialogs::DialogView>("InfoDialog"); });
    Templates::Register(Balance::NotEnoughCurrencyDialogView::DialogAddress, [] {
        auto root = BuildTextDialog<Balance::NotEnoughCurrencyDialogView>("NotEnoughCurrencyDialog");
        auto* texts = root->GetComponent<Dialogs::DialogTextView>();
        texts->TitleLabel->Value = "Oops!";
        texts->CloseButtonLabel->Value = "OK";
        return root;
    });
    Templates::Register("LoadingScreen", &BuildLoadingScreen);
    Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate("InfoDialog", "InfoDialog");
    Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate(
        Balance::NotEnoughCurrencyDialogView::DialogAddress, Balance::NotEnoughCurrencyDialogView::DialogAddress);
    Templates::Register(Platform::Di::ContextRuntime::DefaultProjectContextAddress, &BuildProjectContext);
    SceneManager::RegisterScene(StartScene, &BuildStartScene);
    SceneManager::RegisterScene(MainScene, &BuildMainScene);
    RegisterOrangeryScene();
}

} // namespace Fablegrove::App
