/*
 * Builds the currency counters along the top, the navigation bar along the bottom and the token
 * that flies between places, then hands them to the installers on the project context. The two
 * bars and the landing picture are registered as templates under addresses, and the HUD
 * installer's configuration refers to them by the same addresses, so registration has to come
 * before the installer's references are loaded. Overlays with fixed sorting orders keep tokens
 * above the HUD. The bottom bar's movement is also defined here, as animation states that move the
 * bar and swell its toggles by name.
 */
#include "app/HudSetup.h"

#include "app/GameSetup.h"

#include "app/UiParts.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "economy/hud/BottomHudView.h"
#include "economy/hud/HudCurrencyView.h"
#include "economy/hud/HudMonoInstaller.h"
#include "economy/hud/HudServiceDebugger.h"
#include "economy/hud/TopHudView.h"
#include "economy/store/OpenStoreProxy.h"
#include "framework/common/ui/ElevateView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/AssetTypes.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Templates.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "presentation/trails/TrailItemView.h"
#include "presentation/trails/TrailMonoInstaller.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
using Balance::CurrencyType;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

// These addresses are used in the template registry, in the catalogue and in the installer's
// references, so they are kept as constants in one place.
constexpr const char* TopHudAddress = "TopHud";
constexpr const char* BottomHudAddress = "BottomHud";
constexpr const char* LandingAddress = "HudLanding";
// The overlays: the HUD over the scenes, flying tokens over the HUD, dialogs (100) over both.
constexpr int HudSortingOrder = 50;
// Must stay above the HUD's order and below the dialogs' 100, or tokens would vanish behind the
// counters or cross an open dialog.
constexpr int TrailSortingOrder = 90;
// The bar's resting position above the bottom edge. With a height of 180 it covers the stretch
// from 30 to 210.
constexpr float BarY = 120.f;
// How far hiding moves the bar down: from 120 to -200, where even its upper edge, 90 higher, is
// below the screen.
constexpr float BarSlide = 320.f;

const Color Ink = Color::FromBytes(60, 48, 40);

// The "+" on the energy and gem counters: opens the store on that currency's page.
class StoreButton final : public ComponentT<StoreButton> {
public:
    // Set after the component has been added, as is the type, so the click handler reads both at
    // the moment of the click and not when it subscribes.
    Ref<Store::OpenStoreProxy> Proxy;
    CurrencyType Type = CurrencyType::Energy;

protected:
    void Awake() override {
        // The button is looked up once, here, so it must already be on the object; without one,
        // the component does nothing.
        if (auto* button = GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                // Without a proxy a click is ignored.
                if (!Proxy) {
                    return;
                }
                // Whatever is not energy opens the page for hard currency. AddCounter puts this
                // button on those two counters alone; a further currency would need its own branch
                // here.
                if (Type == CurrencyType::Energy) {
                    Proxy.Get()->ShowStoreEnergy();
                } else {
                    Proxy.Get()->ShowStoreHard();
                }
            });
        }
    }

private:
    // The handler captures this component, so the subscription is kept in the component as well
    // rather than dropped when Awake returns.
    PerInstance<Platform::Core::Subscription> _click;
};

void AddStoreButton(GameObject& counter, CurrencyType type) {
    auto& object = UiObject("Store", counter, {92.f, 30.f}, {48.f, 48.f});
    AddImage(object, Art::Button("green"), true);
    auto& plus = UiObject("Plus", object, {0.f, 2.f}, {48.f, 48.f});
    Label(plus, "+", 40.f, Color(1.f, 1.f, 1.f)).Bold = true;
    // Added before StoreButton, whose Awake searches the same object for it.
    object.AddComponent<Platform::Ui::Button>();
    auto& click = object.AddComponent<StoreButton>();
    click.Proxy = &object.AddComponent<Store::OpenStoreProxy>();
    click.Type = type;
}

// A counter on a dark plate: the icon on the left, the amount on the right, the countdown under the plate;
// the energy and the gems can be bought from their counters.
void AddCounter(GameObject& parent, CurrencyType type, float x) {
    // Hangs from the middle of the top edge: x counts from the centre and the plate sits 70 below
    // the edge. The object's name is made from the currency's name, so counters can be told apart
    // in the tree.
    auto& object = UiObject("Counter" + Balance::ToString(type), parent, {x, -70.f}, {200.f, 92.f});
    Rect(object).SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    object.AddComponent<Canvas>();
    object.AddComponent<Common::ElevateView>(0, 60);
    AddImage(object, Art::Panel("dark"));
    auto& counter = object.AddComponent<Hud::HudCurrencyView>();
    counter.Type = type;
    // Energy is the one counter that shows its cap; the longer text is why its font below is 32
    // and not 40.
    counter.ShowMaxCap = type == CurrencyType::Energy;
    counter.PunchScale = {0.25f, 0.25f, 0.f};
    counter.AnimationDuration = 0.25f;
    counter.Icon = &AddImage(UiObject("Icon", object, {-62.f, 0.f}, {80.f, 80.f}), nullptr);
    auto& value = UiObject("Value", object, {34.f, 0.f}, {132.f, 60.f});
    counter.ValueText = &Label(value, "", counter.ShowMaxCap ? 32.f : 40.f, Color(1.f, 1.f, 1.f));
    // The plate ends 46 below its centre and the timer's box starts at 48, so the countdown clears
    // it by 2.
    auto& timer = UiObject("Timer", object, {0.f, -68.f}, {180.f, 40.f});
    counter.TimerText = &Label(timer, "", 30.f, Color::FromBytes(255, 236, 170));
    // The other currencies get no button, since StoreButton has pages for these two alone.
    if (type == CurrencyType::Energy || type == CurrencyType::Hard) {
        AddStoreButton(object, type);
    }
}

std::shared_ptr<GameObject> BuildTopHud() {
    auto root = GameObject::CreateDetached<RectTransform>("TopHud");
    Stretch(*root);
    root->AddComponent<Hud::TopHudView>();
    const float spacing = 212.f;
    for (const auto type : Balance::CurrencyTypes) {
        // The place comes from the currency's enum value, with value 2 in the centre: 0 gives
        // -424, 1 gives -212 and 3 gives 212. Renumbering the enum therefore reorders the
        // counters, and a new value extends the row to one side. Plates are 200 wide, which leaves
        // 12 between them.
        AddCounter(*root, type, spacing * (static_cast<float>(type) - 2.f));
    }
    return root;
}

// The bar's states: the selected toggle swells once; hiding slides the bar down, showing slides it back.
std::shared_ptr<const Platform::Anim::AnimatorController> BottomBarController() {
    using Platform::Anim::Animator;
    // Puts the bar a given distance below its resting place: 0 is fully shown, BarSlide fully
    // hidden.
    const auto place = [](Animator& animator, float offset) {
        Rect(animator.GetGameObject()).SetAnchoredPosition({0.f, BarY - offset});
    };
    // Makes the sampling function for one toggle. It first sets the bar to its resting place, so
    // choosing a mode also brings back a bar that was sliding or hidden. The toggle is found by
    // its object name, and a name that matches nothing leaves the bar still without an error.
    const auto select = [place](const char* toggleName) {
        return [place, toggleName](Animator& animator, float t) {
            place(animator, 0.f);
            if (auto* toggle = animator.GetTransform().Find(toggleName)) {
                // Half a sine wave: scale 1 at the start, 1.12 at the middle and 1 again at the
                // end, so the toggle finishes at its normal size.
                const float scale = 1.f + 0.12f * std::sin(t * Mathf::Pi);
                toggle->SetLocalScale({scale, scale, 1.f});
            }
        };
    };
    // In this chain a sample belongs to the state named just before it, and a condition to the
    // transition just before it, so the order of the calls matters. Shown runs the offset from 320
    // down to 0 and Hidden runs it back; halfway, both have the bar at -40. The Campus state
    // swells the toggle called Home: states follow the view's triggers, not the toggles' names.
    return Platform::Anim::AnimatorController::Builder("BottomHud")
        .Trigger(Hud::BottomHudView::CampusTrigger)
        .Trigger(Hud::BottomHudView::AdventureTrigger)
        .Trigger(Hud::BottomHudView::SettingsTrigger)
        .Trigger(Hud::BottomHudView::HideTrigger)
        .Trigger(Hud::BottomHudView::ShowTrigger)
        .State("Shown", 0.3f)
        .Sample([place](Animator& animator, float t) { place(animator, BarSlide * (1.f - t)); })
        .State("Hidden", 0.3f)
        .Sample([place](Animator& animator, float t) { place(animator, BarSlide * t); })
        .State("Campus", 0.3f)
        .Sample(select("Home"))
        .State("Adventure", 0.3f)
        .Sample(select("Adventure"))
        .State("Settings", 0.3f)
        .Sample(select("Settings"))
        .AnyStateTransition("Shown")
        .If(Hud::BottomHudView::ShowTrigger)
        .AnyStateTransition("Hidden")
        .If(Hud::BottomHudView::HideTrigger)
        .AnyStateTransition("Campus", true)
        .If(Hud::BottomHudView::CampusTrigger)
        .AnyStateTransition("Adventure", true)
        .If(Hud::BottomHudView::AdventureTrigger)
        .AnyStateTransition("Settings", true)
        .If(Hud::BottomHudView::SettingsTrigger)
        .Build();
}

// The name is used twice, as the object's name and as the text on the button. BottomBarController
// finds the toggles by that object name, so changing the visible text here also needs a change
// there.
Platform::Ui::Toggle& AddNavigationToggle(GameObject& bar, Platform::Ui::ToggleGroup& group, const char* name,
                                          Art::Navigation glyph, float x) {
    auto& object = UiObject(name, bar, {x, 0.f}, {290.f, 150.f});
    AddImage(object, Art::Button("blue"), true);
    // The highlight is 8 smaller than the button each way, which leaves a blue rim of 4. It is
    // added before the icon and the name so that they stay on top of it.
    auto& highlight = AddImage(UiObject("Selected", object, {0.f, 0.f}, {282.f, 142.f}), Art::RoundedRect());
    highlight.Color = Color::FromBytes(255, 214, 90);
    auto& icon = AddImage(UiObject("Icon", object, {0.f, 18.f}, {80.f, 80.f}), Art::NavigationIcon(glyph));
    icon.Color = Ink;
    auto& label = UiObject("Name", object, {0.f, -46.f}, {280.f, 44.f});
    Label(label, name, 32.f, Ink);
    auto& toggle = object.AddComponent<Platform::Ui::Toggle>();
    // The highlight is the toggle's own graphic, so it follows the on and off state, and the group
    // keeps the three toggles exclusive.
    toggle.SetGraphic(&highlight);
    toggle.SetGroup(&group);
    return toggle;
}

// Toggles 290 wide at -320, 0 and 320 leave gaps of 30 and take 930 of the bar's 1000.
std::shared_ptr<GameObject> BuildBottomHud() {
    auto root = GameObject::CreateDetached<RectTransform>("BottomHud");
    Rect(*root).SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    Rect(*root).SetAnchoredPosition({0.f, BarY});
    Rect(*root).SetSizeDelta({1000.f, 180.f});
    AddImage(*root, Art::Panel("light"), true);
    auto& group = root->AddComponent<Platform::Ui::ToggleGroup>();
    auto& bar = root->AddComponent<Hud::BottomHudView>();
    // The animator has to sit on the bar's root, because its samples move the object it is on and
    // look for the toggles beneath it.
    bar.Animator = &root->AddComponent<Platform::Anim::Animator>(BottomBarController());
    bar.HomeToggle = &AddNavigationToggle(*root, group, "Home", Art::Navigation::Home, -320.f);
    bar.AdventureToggle = &AddNavigationToggle(*root, group, "Adventure", Art::Navigation::Adventure, 0.f);
    bar.SettingsToggle = &AddNavigationToggle(*root, group, "Settings", Art::Navigation::Settings, 320.f);
    // One toggle on from the start, so the group switches none on by itself; the bar shows the mode.
    bar.HomeToggle->SetIsOnWithoutNotify(true);
    return root;
}

std::shared_ptr<GameObject> BuildLanding() {
    auto root = GameObject::CreateDetached<RectTransform>("HudLanding");
    Rect(*root).SetSizeDelta({150.f, 150.f});
    AddImage(*root, Art::Sparkle());
    return root;
}

// The HUD configuration document as the installer is given it; none when the file cannot be read, which
// the configuration source reports.
std::shared_ptr<const Platform::Assets::TextAsset> ReadHudConfig() {
    // Passing false keeps the reader from warning about a missing file. The result may then be
    // empty and reaches the installer that way.
    return ShippedText(HudConfigPath, false);
}

} // namespace

void RegisterHudTemplates() {
    Templates::Register(TopHudAddress, &BuildTopHud);
    Templates::Register(BottomHudAddress, &BuildBottomHud);
    Templates::Register(LandingAddress, &BuildLanding);
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    // Each template's address doubles as its name in the engine, so the string registered above
    // and the one given to the catalogue must be the same.
    for (const auto* address : {TopHudAddress, BottomHudAddress, LandingAddress}) {
        catalogue.RegisterEngineTemplate(address, address);
    }
}

// Sets up the trails first and the HUD second; the sorting orders, not this sequence, decide which
// overlay is on top. The template, the overlays and their roots are all made under the project
// context, so the pointers given to the installers refer to objects in the same tree as the
// installers.
void AddHudToProjectContext(GameObject& projectContext, GameObject& debug) {
    // Tokens are made from an inactive template and fly on an overlay above the HUD, at screen pixels.
    auto& tokenTemplate = GameObject::Create<RectTransform>("TrailToken", projectContext);
    // Switched off before the view is added, so the component joins an object that is already
    // inactive.
    tokenTemplate.SetActive(false);
    auto& token = tokenTemplate.AddComponent<Trails::TrailItemView>();
    token.IconImage = &AddImage(UiObject("Icon", tokenTemplate, {0.f, 0.f}, {84.f, 84.f}), nullptr);
    auto& trailCanvas = Overlay("TrailCanvas", projectContext, TrailSortingOrder);
    auto& tokens = UiObject("Tokens", trailCanvas, {0.f, 0.f}, {0.f, 0.f});
    auto& trails = projectContext.AddComponent<Trails::TrailMonoInstaller>();
    trails.TrailItemTemplate = &token;
    trails.TrailItemPoolRoot = &tokens.GetTransform();
    trails.TrailServiceConfig.SpeedUpTimeScale = 2.f;
    // The values are filled in by position, so reordering the fields of this configuration type
    // would silently give them other meanings.
    trails.TrailServiceConfig.DefaultTrailConfig = {1.f, 0.25f, 0.5f, 110.f, 0.3f, 0.08f, 20};

    auto& hudCanvas = Overlay("HudCanvas", projectContext, HudSortingOrder);
    // The HUD's overlay gets a raycaster because it holds buttons and toggles. None is added to
    // the trail overlay, whose tokens are not there to be clicked.
    hudCanvas.AddComponent<Platform::Ui::GraphicRaycaster>();
    auto& hudRoot = GameObject::Create<RectTransform>("HudRoot", hudCanvas);
    // The root fills the overlay, so the bars' anchors at the top and bottom edges refer to the
    // whole screen.
    Stretch(hudRoot);
    auto& hud = projectContext.AddComponent<Hud::HudMonoInstaller>();
    hud.HudConfigJson = ReadHudConfig();
    // A reference, so the lines below write into the installer's own configuration; a copy would
    // leave the installer without them.
    auto& config = hud.HudServiceConfig;
    config.TopHudReference = Platform::Assets::AssetReference(TopHudAddress);
    config.BottomHudReference = Platform::Assets::AssetReference(BottomHudAddress);
    config.LandingAnimationReference = Platform::Assets::AssetReference(LandingAddress);
    config.LandingAnimationDuration = 0.3f;
    config.HudRoot = &hudRoot.GetTransform();
    config.SfxCurrencyDeposit = Platform::Audio::SoundGenerator().Pop();

    // The HUD's services exist in production contexts only (a test scene has none).
    if (Common::AProjectContextMonoInstaller::FindProductionFlag()) {
        debug.AddComponent<Hud::HudServiceDebugger>();
    }
}

} // namespace Fablegrove::App
