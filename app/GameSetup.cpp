#include "GameSetup.h"

#include "flow/consent/ConsentMonoInstaller.h"
#include "flow/environment/EnvironmentSelectionMenu.h"
#include "flow/network/NetworkMonoInstaller.h"
#include "flow/orchestration/OrchestrationDebugger.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/common/CommonMonoInstaller.h"
#include "framework/common/LoggerDebugger.h"
#include "framework/common/ProjectContextSettings.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "presentation/audio/AudioMonoInstaller.h"
#include "presentation/audio/GameAudioMixer.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/di/Context.h"
#include "platform/render/TextureFiles.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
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
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/ScrollRect.h"

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

// The process-wide context: every project installer and the debug components of the framework.
std::shared_ptr<GameObject> BuildProjectContext() {
    auto root = GameObject::CreateDetached("ProjectContext");
    root->AddComponent<Platform::Di::ProjectContext>();
    root->AddComponent<Common::CommonMonoInstaller>();
    root->AddComponent<Analytics::AnalyticsMonoInstaller>();
    root->AddComponent<CustomTime::CustomTimeMonoInstaller>();
    root->AddComponent<Orchestration::OrchestrationMonoInstaller>();
    root->AddComponent<Audio::AudioMonoInstaller>().SetAudioMixer(Audio::GameAudioMixer::Create());
    root->AddComponent<Network::NetworkMonoInstaller>();
    root->AddComponent<Consent::ConsentMonoInstaller>();
    auto& debug = GameObject::Create("Debug", *root);
    debug.AddComponent<Common::LoggerDebugger>();
    debug.AddComponent<Orchestration::OrchestrationDebugger>();
    return root;
}

RectTransform& Rect(GameObject& object) { return *object.GetRectTransform(); }

GameObject& UiObject(const std::string& name, GameObject& parent, Vector2 anchoredPosition, Vector2 size) {
    auto& object = GameObject::Create<RectTransform>(name, parent);
    Rect(object).SetAnchoredPosition(anchoredPosition);
    Rect(object).SetSizeDelta(size);
    return object;
}

Platform::Render::Text& Label(GameObject& parent, const std::string& text, float size, Color color) {
    auto& object = UiObject("Label", parent, {0.f, 0.f}, Rect(parent).SizeDelta());
    auto& label = object.AddComponent<Platform::Render::Text>();
    label.Value = text;
    label.FontSize = size;
    label.Color = color;
    label.RaycastTarget = false;
    return label;
}

// A camera for the world, the event system, and an overlay canvas that covers the screen.
GameObject& BuildStage(Color background) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(background);

    GameObject::Create("EventSystem").AddComponent<Platform::Ui::EventSystem>();

    auto& canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<Platform::Ui::GraphicRaycaster>();
    return canvasObject;
}

// The first screen: the title, a panel with the play button, a strip of items to scroll through and a
// few items bobbing in the world behind it.
void BuildStartScene(Scene&) {
    auto& settings = GameObject::Create("ProjectContextSettings");
    settings.AddComponent<Common::ProjectContextSettings>().IsProductionProjectContextRequired = true;

    // The environment menu waits for the player here instead of moving on by itself.
    auto& menu = GameObject::Create("EnvironmentMenu").AddComponent<Environment::EnvironmentSelectionMenu>();
    menu.SetAutoPlay(false);

    auto& canvas = BuildStage(Color::FromBytes(46, 84, 62));

    const Art::ItemShape shapes[] = {Art::ItemShape::Circle, Art::ItemShape::Square, Art::ItemShape::Diamond,
                                     Art::ItemShape::Triangle, Art::ItemShape::Hexagon, Art::ItemShape::Star};
    for (int i = 0; i < 6; ++i) {
        auto& item = GameObject::Create("World item " + std::to_string(i));
        item.GetTransform().SetLocalPosition({-3.75f + 1.5f * static_cast<float>(i), 5.2f, 0.f});
        auto& sprite = item.AddComponent<Platform::Render::SpriteRenderer>();
        sprite.Sprite = Art::Item(shapes[i], i + 1);
    }

    auto& title = UiObject("Title", canvas, {0.f, 720.f}, {900.f, 160.f});
    title.AddComponent<Platform::Render::Image>().Sprite = Art::Panel("parchment");
    Label(title, "<b>Fablegrove</b>", 96.f, Color::FromBytes(70, 44, 24));

    auto& panel = UiObject("Menu", canvas, {0.f, -120.f}, {820.f, 900.f});
    panel.AddComponent<Platform::Render::Image>().Sprite = Art::Panel("light");

    auto& currencies = UiObject("Currencies", panel, {0.f, 330.f}, {700.f, 120.f});
    const Art::Currency kinds[] = {Art::Currency::Energy, Art::Currency::Hard, Art::Currency::Star,
                                   Art::Currency::Token, Art::Currency::Dust};
    for (int i = 0; i < 5; ++i) {
        auto& icon = UiObject("Currency", currencies, {-280.f + 140.f * static_cast<float>(i), 0.f}, {110.f, 110.f});
        icon.AddComponent<Platform::Render::Image>().Sprite = Art::CurrencyIcon(kinds[i]);
    }

    // A horizontal strip of items in a masked viewport.
    auto& viewport = UiObject("Items", panel, {0.f, 80.f}, {700.f, 220.f});
    viewport.AddComponent<Platform::Render::Image>().Sprite = Art::Panel("dark");
    viewport.AddComponent<Platform::Render::RectMask>();
    auto& content = UiObject("Content", viewport, {0.f, 0.f}, {1900.f, 200.f});
    Rect(content).SetPivot({0.f, 0.5f});
    Rect(content).SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    for (int i = 0; i < 12; ++i) {
        auto& item = UiObject("Item", content, {90.f + 150.f * static_cast<float>(i), 0.f}, {130.f, 130.f});
        Rect(item).SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
        item.AddComponent<Platform::Render::Image>().Sprite = Art::Item(shapes[i % 6], 1 + i / 2);
    }
    auto& scroll = viewport.AddComponent<Platform::Ui::ScrollRect>();
    scroll.Vertical = false;
    scroll.SetViewport(&Rect(viewport));
    scroll.SetContent(&Rect(content));

    auto& play = UiObject("PlayGame", panel, {0.f, -220.f}, {520.f, 170.f});
    auto& playImage = play.AddComponent<Platform::Render::Image>();
    playImage.Sprite = Art::Button("green");
    Label(play, "Play", 72.f, Color(1.f, 1.f, 1.f));
    auto& button = play.AddComponent<Platform::Ui::Button>();
    Ref<Environment::EnvironmentSelectionMenu> menuRef(menu);
    button.OnClick
        .Subscribe([menuRef] {
            if (menuRef) {
                menuRef->PlayGame();
            }
        })
        .Detach();
    Platform::Tween::Tweens::Scale(play.GetTransform(), 1.06f, 0.8f)
        ->SetEase(Platform::Tween::Ease::InOutSine)
        ->SetLoops(-1, Platform::Tween::LoopType::Yoyo);

    auto& hint = UiObject("Hint", panel, {0.f, -380.f}, {760.f, 80.f});
    Label(hint, "Press F1 for the debug panel", 34.f, Color::FromBytes(90, 90, 90));
}

// The lobby until the home screen arrives: a message and a way back.
void BuildMainScene(Scene&) {
    auto& canvas = BuildStage(Color::FromBytes(40, 60, 96));
    auto& panel = UiObject("Lobby", canvas, {0.f, 0.f}, {820.f, 500.f});
    panel.AddComponent<Platform::Render::Image>().Sprite = Art::Panel("light");
    auto& text = UiObject("Message", panel, {0.f, 110.f}, {760.f, 160.f});
    Label(text, "The lobby opens here.", 56.f, Color::FromBytes(50, 50, 50));
    auto& back = UiObject("Back", panel, {0.f, -110.f}, {400.f, 150.f});
    back.AddComponent<Platform::Render::Image>().Sprite = Art::Button("blue");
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
    Templates::Register(Platform::Di::ContextRuntime::DefaultProjectContextAddress, &BuildProjectContext);
    SceneManager::RegisterScene(StartScene, &BuildStartScene);
    SceneManager::RegisterScene(MainScene, &BuildMainScene);
}

} // namespace Fablegrove::App
