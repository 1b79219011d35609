/*
 * Builds the potions game's scene in code and registers it twice, once for the hub and once to run
 * by itself. Both versions go through BuildPotionsScene, whose flag decides on the stand-alone
 * container, the placing of the field and header, the Back button's action and the extra game
 * panel. The function creates the installers first, then the field, the view and the canvas, and
 * stores the parts in PotionsView's fields. The booster buttons call the view's methods directly,
 * while the panel that holds them slides on an animator driven by the bool "hidden".
 */
#include "app/PotionsScene.h"

#include "app/GameSetup.h"
#include "app/HubSetup.h"
#include "app/SceneParts.h"
#include "flow/orchestration/TriggerStateProxy.h"
#include "framework/logging/LogManager.h"
#include "games/common/MockGameMonoInstaller.h"
#include "games/potions/BackgroundView.h"
#include "games/potions/BoosterPriceView.h"
#include "games/potions/FlaskRig.h"
#include "games/potions/FlaskView.h"
#include "games/potions/PotionsMonoInstaller.h"
#include "games/potions/PotionsServiceDebugger.h"
#include "games/potions/PotionsView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/core/FileSystem.h"
#include "platform/di/Context.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;
namespace Potions = Games::Potions;

namespace {

constexpr const char* RulesFile = "games/potions.json";

// Where the booster panel rests on screen, and where it waits while hidden.
constexpr float PanelShownY = 140.f;
// The panel is 240 high and anchored to the bottom edge. With a centred pivot its top is at -240 +
// 120 = -120 while hidden, fully below the screen, and it covers 20 to 260 when shown at 140. A
// taller panel needs a lower hidden position.
constexpr float PanelHiddenY = -240.f;
constexpr float PanelSlideSeconds = 0.3f;

// Scene content read with the scene, as an editor would have put it on the installer; none when the file
// is missing or unreadable (the rules source then says so and no level loads).
std::shared_ptr<const Platform::Assets::TextAsset> SceneText(const std::string& relativePath) {
    const auto path = Platform::Assets::AssetPaths::ResolveUnder(
        Platform::Assets::Addressables::Catalogue().RootFolder(), relativePath);
    // This text is the reason logged when no path could be resolved, since ReadWholeFile is then
    // not called and cannot give one.
    std::string error = "the file lies outside the assets folder";
    const auto text = path ? Platform::Core::ReadWholeFile(*path, error) : std::nullopt;
    if (!text) {
        std::string message = "Failed to read ";
        message += relativePath;
        message += ": ";
        message += error;
        LogManager::GetLogger(LogChannels::Game).Error(message);
        // A failed read is logged and gives null, so the scene is still built, with no rules on
        // its installer.
        return nullptr;
    }
    return std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{relativePath, *text});
}

// Slides the booster panel in and out on its bool "hidden".
std::shared_ptr<const Platform::Anim::AnimatorController> BottomPanelController() {
    // Eases out: the panel starts fast and slows towards its goal. Halfway through showing, t =
    // 0.5 gives 1 - 0.5 * 0.5 = 0.75, so y is -240 + 380 * 0.75 = 45. Only y is changed; x keeps
    // its current value.
    const auto place = [](Platform::Anim::Animator& animator, float from, float to, float t) {
        if (auto* rect = animator.GetGameObject().GetRectTransform()) {
            const float eased = 1.f - (1.f - t) * (1.f - t);
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, from + (to - from) * eased});
        }
    };
    // "hidden" starts as true, which matches the position the panel is created at, so nothing
    // slides until it is cleared. The slides leave only at their end: if "hidden" is set again 0.1
    // s into Showing, the panel still finishes the other 0.2 s, reaches Shown and only then starts
    // Hiding. The resting states pass the same value as from and to, which pins the panel in
    // place.
    return Platform::Anim::AnimatorController::Builder("BottomPanel")
        .Bool("hidden", true)
        .State("Hidden", 1.f, true)
        .Sample([place](Platform::Anim::Animator& a, float) { place(a, PanelHiddenY, PanelHiddenY, 1.f); })
        .State("Showing", PanelSlideSeconds)
        .Sample([place](Platform::Anim::Animator& a, float t) { place(a, PanelHiddenY, PanelShownY, t); })
        .State("Shown", 1.f, true)
        .Sample([place](Platform::Anim::Animator& a, float) { place(a, PanelShownY, PanelShownY, 1.f); })
        .State("Hiding", PanelSlideSeconds)
        .Sample([place](Platform::Anim::Animator& a, float t) { place(a, PanelShownY, PanelHiddenY, t); })
        .Transition("Hidden", "Showing")
        .IfNot("hidden")
        .Transition("Showing", "Shown")
        .AfterExitTime(1.f)
        .Transition("Shown", "Hiding")
        .If("hidden")
        .Transition("Hiding", "Hidden")
        .AfterExitTime(1.f)
        .Build();
}

// What one booster button shows beside it: a badge with either the free uses left or the price.
struct BoosterBadge {
    // Plain pointers to objects in the scene. They stay null until BuildBadge fills them and own
    // nothing, so the struct can be dropped once AssignTo has run.
    GameObject* hint = nullptr;
    GameObject* freeHint = nullptr;
    Platform::Render::Text* freeText = nullptr;
    Potions::BoosterPriceView* price = nullptr;

    // Hands the badge's parts to the view's fields for them.
    void AssignTo(Ref<GameObject>& hintField, Ref<GameObject>& freeHintField, Ref<Platform::Render::Text>& freeTextField,
                  Ref<Potions::BoosterPriceView>& priceField) const {
        // The view has a separate set of fields for each booster. Taking them by reference lets
        // one function fill any set, but the caller must pass four fields of the same booster.
        hintField = hint;
        freeHintField = freeHint;
        freeTextField = freeText;
        priceField = price;
    }
};

// Builds both faces of the badge at the same spot, and leaves both active. The free text is a
// sibling of the green plate, not its child, so switching off the plate alone does not hide the
// text. The price's icon and amount are children of the price plate and go with it.
BoosterBadge BuildBadge(GameObject& button) {
    BoosterBadge badge;
    auto& hint = UiObject("Hint", button, {0.f, 0.f}, {150.f, 90.f});
    // Moves the badge from the button's centre to its top right corner. The position is set after
    // the anchors because it is measured from them: 20 to the left and 10 down from the corner.
    Rect(hint).SetAnchors({1.f, 1.f}, {1.f, 1.f});
    Rect(hint).SetAnchoredPosition({-20.f, -10.f});
    badge.hint = &hint;
    auto& free = UiObject("FreeHint", hint, {0.f, 0.f}, {150.f, 90.f});
    // The badge overlaps the button, so its plates ignore raycasts and a tap on them still reaches
    // the button.
    SlicedImage(free, Art::Button("green")).RaycastTarget = false;
    badge.freeHint = &free;
    auto& freeText = UiObject("FreeText", hint, {0.f, 0.f}, {150.f, 90.f});
    badge.freeText = &Label(freeText, "", 28.f, Color::White());
    auto& price = UiObject("Price", hint, {0.f, 0.f}, {150.f, 80.f});
    SlicedImage(price, Art::Panel("dark")).RaycastTarget = false;
    auto& priceView = price.AddComponent<Potions::BoosterPriceView>();
    auto& icon = UiObject("Icon", price, {-40.f, 0.f}, {56.f, 56.f});
    auto& iconImage = icon.AddComponent<Platform::Render::Image>();
    iconImage.RaycastTarget = false;
    priceView.Icon = &iconImage;
    auto& amount = UiObject("Amount", price, {24.f, 0.f}, {80.f, 70.f});
    priceView.Amount = &Label(amount, "", 36.f, Color::White());
    // Pairs the economy's currency types with the art's own enum, so that a price in any of these
    // five can find its icon by type. A new currency needs a row here to have an icon in the
    // badge.
    const std::pair<Balance::CurrencyType, Art::Currency> currencies[] = {
        {Balance::CurrencyType::Energy, Art::Currency::Energy}, {Balance::CurrencyType::Hard, Art::Currency::Hard},
        {Balance::CurrencyType::Star, Art::Currency::Star},     {Balance::CurrencyType::Token, Art::Currency::Token},
        {Balance::CurrencyType::Dust, Art::Currency::Dust}};
    for (const auto& [type, art] : currencies) {
        priceView.Icons[type] = Art::CurrencyIcon(art);
    }
    badge.price = &priceView;
    return badge;
}

// Makes a button and hands its badge back through the last parameter. The badge is built after the
// label, so it is drawn over the button's face. At 290 wide and 340 apart, neighbouring buttons
// keep a gap of 50.
Platform::Ui::Button& BoosterButton(GameObject& panel, const std::string& name, const std::string& text, float x,
                                    const char* color, BoosterBadge& badge) {
    auto& object = UiObject(name, panel, {x, 0.f}, {290.f, 170.f});
    SlicedImage(object, Art::Button(color));
    Label(object, text, 44.f, Color::White());
    auto& button = object.AddComponent<Platform::Ui::Button>();
    badge = BuildBadge(object);
    return button;
}

// The scene of the game: launched by the hub, whose container the game's service registers with, or by
// itself with the stand-alone container.
void BuildPotionsScene(bool standAlone) {
    auto& context = GameObject::Create("SceneContext");
    context.AddComponent<Platform::Di::SceneContext>();
    if (standAlone) {
        context.AddComponent<Games::Common::MockGameMonoInstaller>();
    }
    // The rules are assigned after the component has been added, so the installer cannot use them
    // in its constructor. They may be null.
    context.AddComponent<Potions::PotionsMonoInstaller>().PotionsConfig = SceneText(RulesFile);

    auto& canvas = BuildStage(Color::FromBytes(58, 40, 78), true);
    const Platform::Audio::SoundGenerator sounds;

    // Behind the flasks, a tap on nothing.
    auto& background = GameObject::Create("Background");
    // The larger z puts the tap area behind the flasks, so that a flask gets the tap where both
    // lie under the finger. It is not a child of the game object and keeps its full size when the
    // game is scaled down for the hub.
    background.GetTransform().SetLocalPosition({0.f, 0.f, 1.f});
    background.AddComponent<Platform::Ui::BoxCollider2D>().Size = {12.f, 20.f};
    auto& backgroundView = background.AddComponent<Potions::BackgroundView>();

    auto& game = GameObject::Create("Potions");
    if (!standAlone) {
        // Launched from the hub, the level's reward panel sits under the header: the flasks fit between it
        // and the boosters, two full rows included.
        game.GetTransform().SetLocalPosition({0.f, -1.3f, 0.f});
        // The scale applies to the children before the offset: a flask part at y = 2 ends up at 2
        // * 0.9 - 1.3 = 0.5.
        game.GetTransform().SetLocalScale({0.9f, 0.9f, 1.f});
    }
    auto& field = GameObject::Create("Flasks", game);
    field.GetTransform().SetLocalPosition({0.f, 0.f, 0.f});
    auto& flask = Potions::FlaskRig::Build(field);
    flask.SfxFill = sounds.Pop();
    flask.SfxRollOver = sounds.Chime();

    auto& view = game.AddComponent<Potions::PotionsView>();
    view.Root = &field.GetTransform();
    view.Flasks = {&flask};
    view.Background = &backgroundView;
    view.Music = sounds.LobbyMusic();
    view.SfxPick = sounds.Click();
    const Ref<Potions::PotionsView> viewRef(view);

    // Launched from the hub, the HUD's counters run along the top: the header sits below them.
    const float headerY = standAlone ? 820.f : 690.f;
    // The title and the Back button share headerY, so both move down by 130 in the hub version.
    auto& level = UiObject("Level", canvas, {0.f, headerY}, {560.f, 120.f});
    view.CurrentLevelText = &Label(level, "", 72.f, Color::White());
    view.CurrentLevelText->Bold = true;

    auto& loading = UiObject("Loading", canvas, {0.f, 0.f}, {600.f, 120.f});
    Label(loading, "Loading...", 56.f, Color::FromBytes(220, 210, 235));
    view.Loading = &loading;

    auto& back = UiObject("Back", canvas, {-390.f, headerY}, {240.f, 120.f});
    SlicedImage(back, Art::Button("gray"));
    Label(back, "Back", 48.f, Color::White());
    auto& backButton = back.AddComponent<Platform::Ui::Button>();
    if (standAlone) {
        backButton.OnClick.Subscribe([] { SceneManager::LoadScene(MainScene); }).Detach();
    } else {
        // Leaving the game state takes the game back to the lobby.
        const Ref<Orchestration::TriggerStateProxy> proxy(back.AddComponent<Orchestration::TriggerStateProxy>());
        // The handler keeps a Ref and asks it for the proxy at each click, so a click after the
        // proxy is gone does nothing.
        backButton.OnClick
            .Subscribe([proxy] {
                if (auto* state = proxy.Get()) {
                    state->LoadMeta();
                }
            })
            .Detach();
        AddGamePanel(canvas);
    }

    // The boosters, along the bottom of the screen.
    auto& panel = UiObject("BottomPanel", canvas, {0.f, PanelHiddenY}, {1040.f, 240.f});
    // Anchored to the middle of the bottom edge, so the shown and hidden heights count from there
    // whatever the screen's height.
    Rect(panel).SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    SlicedImage(panel, Art::Panel("dark"));
    // The group sits on the panel itself, so one setting covers all three boosters and their
    // badges.
    view.CanvasGroup = &panel.AddComponent<CanvasGroup>();
    view.BottomHudAnimator = &panel.AddComponent<Platform::Anim::Animator>(BottomPanelController());
    BoosterBadge undo;
    BoosterBadge restart;
    BoosterBadge addFlask;
    auto& undoButton = BoosterButton(panel, "Undo", "Undo", -340.f, "blue", undo);
    auto& restartButton = BoosterButton(panel, "Restart", "Restart", 0.f, "orange", restart);
    auto& addFlaskButton = BoosterButton(panel, "AddFlask", "+ Flask", 340.f, "teal", addFlask);
    // The actions are bound to the view at compile time, so renaming one of these methods breaks
    // the build here and not the button at run time.
    OnClick<&Potions::PotionsView::UndoAction>(undoButton.GetGameObject(), view);
    OnClick<&Potions::PotionsView::RestartLevel>(restartButton.GetGameObject(), view);
    OnClick<&Potions::PotionsView::AddFlask>(addFlaskButton.GetGameObject(), view);
    view.UndoButton = &undoButton;
    view.AddFlaskButton = &addFlaskButton;
    // This has to follow the BoosterButton calls above, as the badges hold only null pointers
    // before them.
    undo.AssignTo(view.UndoHint, view.FreeUndoHint, view.FreeUndoText, view.UndoPriceView);
    restart.AssignTo(view.RestartHint, view.FreeRestartHint, view.FreeRestartText, view.RestartPriceView);
    addFlask.AssignTo(view.AddFlaskHint, view.FreeAddFlaskHint, view.FreeAddFlaskText, view.AddFlaskPriceView);

    GameObject::Create("Debug").AddComponent<Potions::PotionsServiceDebugger>();
}

} // namespace

// Only the builders are registered here. Each captures nothing and builds its scene from scratch
// when it is called, so no state carries over through them from one load to the next.
void RegisterPotionsScene() {
    SceneManager::RegisterScene(PotionsScene, [](Scene&) { BuildPotionsScene(false); });
    SceneManager::RegisterScene(PotionsStandAloneScene, [](Scene&) { BuildPotionsScene(true); });
    Platform::Assets::Addressables::Catalogue().RegisterScene(PotionsScene, std::string(PotionsScene));
}

} // namespace Fablegrove::App
