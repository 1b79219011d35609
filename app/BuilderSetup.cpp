/*
 * Builds in code the home screen, where locations are built block by block, the locations
 * themselves and the dialog for a completed one. The tables in Locations() drive BuildLocation,
 * which nests milestones and blocks; AddPrices then searches that finished tree for buy buttons,
 * so it has to run second. BuildHomeScreen returns a new tree, while RegisterBuilderTemplates
 * registers builder functions for the locations and the dialog under their addresses. Views and
 * animators meet through shared trigger and animation names, and some controllers find their
 * objects by child name, so a rename has to be made on both sides.
 */
#include "app/BuilderSetup.h"

#include "app/PanelSetup.h"
#include "app/UiParts.h"
#include "builder/builder/BuilderView.h"
#include "builder/builder/EntityAnimationViews.h"
#include "builder/builder/EntityViews.h"
#include "builder/builder/LocationCompleteDialogView.h"
#include "builder/builder/LocationPanelView.h"
#include "builder/builder/LocationView.h"
#include "economy/hud/CurrencyValueView.h"
#include "economy/reward/CompositeRewardView.h"
#include "economy/reward/CurrencyRewardView.h"
#include "flow/orchestration/TriggerStateProxy.h"
#include "framework/balance/CurrencyType.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Templates.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RectMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;
using Balance::CurrencyType;

namespace {

const Color Ink = Color::FromBytes(70, 44, 24);
const Color White(1.f, 1.f, 1.f);
// A block before it is built: a pale slot of its shape.
const Color Slot = Color::FromBytes(214, 222, 230);

// The location's size: wider than the screen, so it scrolls sideways.
constexpr float LocationWidth = 1800.f;
// The scroll strip on the screen has this height too, so a location fits it vertically and only
// the width overflows.
constexpr float LocationHeight = 1040.f;

// Given both to the pulse controllers and to the animation views that fire them; if the two
// differed, blocks and ribbons would not swell.
constexpr const char* CompleteTrigger = "complete";
constexpr const char* CompletedBool = "completed";

// One block on a location: where it stands, how big, its colour once built, and the block it waits for.
struct BlockLook {
    // Becomes the view's EntityId and the object's name. A later block's after refers to it, so
    // change both together.
    const char* id;
    const char* name;
    // Measured from the location's centre, because the milestone stretches over the whole
    // location. The gate at x -560, 220 wide, spans -670 to -450 in a range of -900 to 900.
    Vector2 position;
    Vector2 size;
    Color color;
    // The id of the block that must come first, or null for a block that waits for none; AddBlock
    // picks the view's class by it.
    const char* after = nullptr;
};

// The order of the milestones in a location matters: the blocks of earlier ones are drawn as
// finished scenery in later ones.
struct MilestoneLook {
    const char* id;
    const char* name;
    std::vector<BlockLook> blocks;
};

// The address is the key for loading, while the title is both the root object's name and the text
// on the sign.
struct LocationLook {
    const char* address;
    const char* title;
    Color sky;
    Color ground;
    std::vector<MilestoneLook> milestones;
};

// The shipped locations (assets/builder/config.json), block by block.
const std::vector<LocationLook>& Locations() {
    // Built on the first call and kept until the program ends. The registered builders hold
    // references to the elements, so the list must not be changed or made local.
    static const std::vector<LocationLook> locations = {
        {"Locations/Meadow",
         "Meadow",
         Color::FromBytes(150, 204, 240),
         Color::FromBytes(120, 186, 92),
         {{"fence",
           "Fence",
           {{"gate", "Gate", {-560.f, -160.f}, {220.f, 260.f}, Color::FromBytes(166, 112, 64)},
            {"posts", "Posts", {-200.f, -200.f}, {360.f, 180.f}, Color::FromBytes(140, 96, 60)},
            {"bench", "Bench", {200.f, -250.f}, {260.f, 110.f}, Color::FromBytes(190, 130, 70)}}},
          {"well",
           "Well",
           {{"stones", "Stones", {520.f, -190.f}, {280.f, 200.f}, Color::FromBytes(150, 150, 160)},
            {"roof", "Roof", {520.f, 40.f}, {340.f, 150.f}, Color::FromBytes(196, 72, 60), "stones"}}}}},
        {"Locations/Mill",
         "Mill",
         Color::FromBytes(250, 210, 160),
         Color::FromBytes(176, 160, 96),
         {{"wheel",
           "Water wheel",
           {{"axle", "Axle", {-480.f, -120.f}, {120.f, 120.f}, Color::FromBytes(110, 80, 50)},
            {"paddles", "Paddles", {-480.f, -120.f}, {320.f, 320.f}, Color::FromBytes(150, 110, 70), "axle"}}},
          {"millhouse",
           "Mill house",
           {{"walls", "Walls", {220.f, -140.f}, {420.f, 300.f}, Color::FromBytes(230, 220, 200)},
            {"sails", "Sails", {220.f, 160.f}, {360.f, 300.f}, Color::FromBytes(240, 240, 250), "walls"}}}}},
        {"Locations/Harbour",
         "Harbour",
         Color::FromBytes(170, 200, 230),
         Color::FromBytes(70, 130, 190),
         {{"pier",
           "Pier",
           {{"planks", "Planks", {-260.f, -220.f}, {700.f, 90.f}, Color::FromBytes(160, 116, 70)},
            {"lantern", "Lantern", {-520.f, -40.f}, {90.f, 260.f}, Color::FromBytes(250, 210, 90)},
            {"boat", "Boat", {340.f, -230.f}, {360.f, 140.f}, Color::FromBytes(210, 80, 70), "planks"}}}}},
    };
    return locations;
}

// The pale slot fades into the built block, which then swells once; its buy button goes and its name shows.
Builder::BlockView& AddBlock(GameObject& milestone, const BlockLook& look) {
    auto& object = UiObject(look.id, milestone, look.position, look.size);
    Builder::BlockView* view = nullptr;
    // In Meadow, roof names stones and gets a DependentBlockView that waits for it, while gate
    // names nothing and gets a plain BlockView. The base pointer lets the rest of the set-up serve
    // both.
    if (look.after) {
        auto& dependent = object.AddComponent<Builder::DependentBlockView>();
        dependent.FromBlockId = look.after;
        view = &dependent;
    } else {
        view = &object.AddComponent<Builder::BlockView>();
    }
    view->EntityId = look.id;

    // The coloured parts have their own holder because the pop scales it; the name, buy button and
    // hint stay outside and keep their size.
    auto& shape = GameObject::Create<RectTransform>("Shape", object);
    Stretch(shape);
    auto& idle = AddImage(UiObject("Slot", shape, {0.f, 0.f}, look.size), Art::RoundedRect());
    idle.Color = Slot;
    idle.Type = Platform::Render::ImageType::Sliced;
    // Same place and size as the slot and created after it, so the built colour covers the slot
    // exactly once it is faded in.
    auto& built = AddImage(UiObject("Built", shape, {0.f, 0.f}, look.size), Art::RoundedRect());
    built.Color = look.color;
    built.Type = Platform::Render::ImageType::Sliced;
    auto& fade = shape.AddComponent<Builder::TweenEntityAnimationView>();
    fade.LayerIdle = &idle;
    fade.LayerCompleted = &built;

    // Narrow blocks still get a readable label: the lantern is 90 wide but its name gets 160,
    // while the posts keep their own 360.
    auto& name = UiObject("Name", object, {0.f, 0.f}, {std::max(look.size.x, 160.f), 50.f});
    Label(name, look.name, 34.f, White);
    // Floats just above the block. For the gate, 260 high, the centre is at 130 + 50 = 180, so the
    // button's lower edge at 138 clears the block's top by 8.
    auto& buy = UiObject("Buy", object, {0.f, look.size.y / 2.f + 50.f}, {170.f, 84.f});
    SlicedImage(buy, Art::Button("green")).RaycastTarget = true;
    // Takes the left part of the button, from -70 to -10; the price added by AddPrices begins
    // where it ends.
    AddImage(UiObject("Star", buy, {-40.f, 0.f}, {60.f, 60.f}), Art::CurrencyIcon(Art::Currency::Star));
    view->ButtonComplete = &buy.AddComponent<Platform::Ui::Button>();
    // Sits on the block's own object, which stays active, and not on one of the two objects it
    // switches.
    auto& switcher = object.AddComponent<Builder::SwitchEntityAnimationView>();
    switcher.Idle = &buy;
    switcher.Completed = &name;

    auto& pop = object.AddComponent<Builder::AnimatorEntityAnimationView>();
    pop.Animator = &shape.AddComponent<Platform::Anim::Animator>(PulseController("BlockPop", {{CompleteTrigger, 0.18f}}, 0.35f));
    pop.CompleteTrigger = CompleteTrigger;
    view->AnimationViews = {&switcher, &fade, &pop};

    // Reaches 40 beyond the block on every side and comes last, so the flash is drawn over the
    // whole block.
    auto& hint = UiObject("Hint", object, {0.f, 0.f}, {look.size.x + 80.f, look.size.y + 80.f});
    view->AnimationHint =
        &AddSkeleton(hint, FlashSkeleton("BlockHint", "idle", 0.f, {{Builder::BlockView::HintAnimation, 0.9f}}),
                     "idle", Art::Sparkle());
    return *view;
}

// The built blocks of an earlier milestone, drawn as they stand.
void AddBuiltDecor(GameObject& milestone, const MilestoneLook& earlier) {
    for (const auto& block : earlier.blocks) {
        // Plain images without a BlockView, so they cannot be bought and AddPrices passes them by.
        // The prefix keeps their names apart from the ids of real blocks.
        auto& built = AddImage(UiObject(std::string("Built ") + block.id, milestone, block.position, block.size),
                               Art::RoundedRect());
        built.Color = block.color;
        built.Type = Platform::Render::ImageType::Sliced;
    }
}

// Children are created from back to front: sky, ground and sign first, then the milestones, which
// therefore draw over them.
std::shared_ptr<GameObject> BuildLocation(const LocationLook& look) {
    auto root = GameObject::CreateDetached<RectTransform>(look.title);
    Stretch(*root);
    auto& location = root->AddComponent<Builder::LocationView>();
    auto& sky = GameObject::Create<RectTransform>("Sky", *root);
    Stretch(sky);
    AddImage(sky, Art::White()).Color = look.sky;
    // Rests on the location's lower edge: the centre at -520 + 190 = -330 and a height of 380 give
    // a band from -520 to -140.
    auto& ground = UiObject("Ground", *root, {0.f, -LocationHeight / 2.f + 190.f}, {LocationWidth, 380.f});
    AddImage(ground, Art::White()).Color = look.ground;
    // Held in the top left corner of the location, 40 from the left edge and 25 from the top, so
    // it scrolls away with the scenery.
    auto& title = UiObject("Title", *root, {-LocationWidth / 2.f + 260.f, LocationHeight / 2.f - 70.f}, {440.f, 90.f});
    SlicedImage(title, Art::Panel("parchment"));
    Label(title, look.title, 48.f, Ink);

    for (std::size_t m = 0; m < look.milestones.size(); ++m) {
        const auto& milestoneLook = look.milestones[m];
        auto& object = GameObject::Create<RectTransform>(milestoneLook.id, *root);
        Stretch(object);
        auto& milestone = object.AddComponent<Builder::MilestoneView>();
        milestone.EntityId = milestoneLook.id;
        // The first milestone adds nothing here; Meadow's well, at index 1, adds the three blocks
        // of the fence. This runs before the milestone's own blocks so that those are drawn on
        // top.
        for (std::size_t e = 0; e < m; ++e) {
            AddBuiltDecor(object, look.milestones[e]);
        }
        for (const auto& blockLook : milestoneLook.blocks) {
            milestone.BlockViews.emplace_back(&AddBlock(object, blockLook));
        }
        // Its completion: a ribbon that shows and swells.
        auto& ribbon = UiObject("Done", object, {0.f, 260.f}, {720.f, 130.f});
        SlicedImage(ribbon, Art::Button("orange"));
        Label(ribbon, std::string(milestoneLook.name) + " built!", 56.f, White);
        // Hidden until the milestone is complete. The switch that shows it is on the milestone's
        // object, since the ribbon itself is inactive.
        ribbon.SetActive(false);
        auto& show = object.AddComponent<Builder::SwitchEntityAnimationView>();
        show.Completed = &ribbon;
        auto& swell = object.AddComponent<Builder::AnimatorEntityAnimationView>();
        swell.Animator = &ribbon.AddComponent<Platform::Anim::Animator>(
            PulseController("MilestoneDone", {{CompleteTrigger, 0.25f}}, 1.2f));
        swell.CompleteTrigger = CompleteTrigger;
        // The switch is listed ahead of the swell, whose animator sits on the ribbon that the
        // switch turns on.
        milestone.AnimationViews = {&show, &swell};
        location.MilestoneViews.emplace_back(&milestone);
    }
    return root;
}

// The prices come from the configuration: each buy button shows its block's price once the block is set.
class BlockPriceLabel final : public ComponentT<BlockPriceLabel> {
public:
    // Both references are resolved again on each update and may come back empty, in which case the
    // label is left alone.
    Ref<Builder::BlockView> Block;
    Ref<Platform::Render::Text> Text;

protected:
    // Polls because the block's data may arrive after the label is made. Until then Block() is
    // null and the text stays empty.
    void Update() override {
        const auto* block = Block.Get();
        auto* text = Text.Get();
        if (block && text && block->Block()) {
            const auto value = std::to_string(block->Block()->BuildPrice().Value());
            // Writes only on a change, so an unchanged price does not touch the text every frame.
            if (text->Value != value) {
                text->Value = value;
            }
        }
    }
};

// Expects the tree from BuildLocation to be complete, as blocks added later would get no price.
// Inactive blocks are included by the true argument.
void AddPrices(GameObject& location) {
    for (auto* block : location.GetComponentsInChildren<Builder::BlockView>(true)) {
        if (auto* button = block->ButtonComplete.Get()) {
            // A child of the button, so it disappears with it once the block is built. It spans
            // -10 to 70, right of the star.
            auto& price = UiObject("Price", button->GetGameObject(), {30.f, 0.f}, {80.f, 60.f});
            auto& label = price.AddComponent<BlockPriceLabel>();
            label.Block = block;
            label.Text = &Label(price, "", 40.f, White);
        }
    }
}

// The layouts of the panels: the dust panel at home, the stars while picking blocks.
std::shared_ptr<const Platform::Anim::AnimatorController> PanelsController() {
    // Serves both directions: shown is how far the picking layout has come in. At t 0.25 it is
    // 0.25 while revealing and 0.75 on the way home, and the two layouts get the scales 1 - shown
    // and shown.
    const auto show = [](Platform::Anim::Animator& animator, bool reveal, float t) {
        auto& transform = animator.GetTransform();
        const float shown = reveal ? t : 1.f - t;
        // Looks among the children of the animator's object, so these names must match those in
        // BuildBuilderScreen. The button also called Reveal hangs from the screen's root and is
        // not found here.
        if (auto* home = transform.Find("Home")) {
            home->SetLocalScale({1.f - shown, 1.f - shown, 1.f});
            // Each layout is switched off only at its zero end, so both are active during the
            // change and just one when it is over.
            home->GetGameObject().SetActive(shown < 1.f);
        }
        if (auto* picking = transform.Find("Reveal")) {
            picking->SetLocalScale({shown, shown, 1.f});
            picking->GetGameObject().SetActive(shown > 0.f);
        }
    };
    // The order of the chain counts: a Sample belongs to the State before it, and a condition to
    // the transition before it. One bool drives both ways, so clearing it is enough to return
    // home.
    return Platform::Anim::AnimatorController::Builder("BuilderPanels")
        .Bool(Builder::BuilderView::RevealBool)
        .State("Home", 0.2f)
        .Sample([show](Platform::Anim::Animator& animator, float t) { show(animator, false, t); })
        .State("Reveal", 0.2f)
        .Sample([show](Platform::Anim::Animator& animator, float t) { show(animator, true, t); })
        .AnyStateTransition("Reveal")
        .If(Builder::BuilderView::RevealBool)
        .AnyStateTransition("Home")
        .IfNot(Builder::BuilderView::RevealBool)
        .Build();
}

// The progress of the location: the star on the left, where the flying stars land, and the bar with its
// counter.
Builder::LocationPanelView& AddLocationPanel(GameObject& parent, Vector2 position) {
    // From left to right the star takes -365 to -255 and the bar -230 to 330, inside the panel's
    // half width of 380.
    auto& root = UiObject("LocationPanel", parent, position, {760.f, 120.f});
    SlicedImage(root, Art::Panel("dark"));
    auto& panel = root.AddComponent<Builder::LocationPanelView>();
    const auto starFlash = FlashSkeleton("Star", "rest", 1.f, {{Builder::LocationPanelView::StarAnimation, 0.4f}});

    auto& star = UiObject("Star", root, {-310.f, 0.f}, {110.f, 110.f});
    panel.AnimationStar = &AddSkeleton(star, starFlash, "rest", Art::CurrencyIcon(Art::Currency::Star));
    panel.AnimationTarget = &star.GetTransform();

    auto& slider = ReadOnlyBar(root, "Bar", {50.f, 0.f}, {560.f, 56.f}, Color::FromBytes(250, 196, 60));
    auto& bar = slider.GetGameObject();
    panel.ProgressBlocks = &slider;
    panel.AnimatorProgress = &bar.AddComponent<Platform::Anim::Animator>(
        PulseController("LocationBar", {{Builder::LocationPanelView::CollectTrigger, 0.05f}}, 0.4f));
    // Hangs from the bar, so it follows the bar's pulse and adds its own on top; both animators
    // listen for the same trigger.
    auto& counter = UiObject("Counter", bar, {0.f, 0.f}, {540.f, 56.f});
    panel.TextBlocks = &Label(counter, "", 38.f, White);
    panel.AnimatorText = &counter.AddComponent<Platform::Anim::Animator>(
        PulseController("LocationCounter", {{Builder::LocationPanelView::CollectTrigger, 0.2f}}, 0.3f));

    // The flying star, copied for each flight.
    auto& sphere = UiObject("FlyingStar", root, {0.f, 0.f}, {90.f, 90.f});
    AddSkeleton(sphere, FlashSkeleton("FlyingStar", "rest", 1.f, {{Builder::LocationPanelView::StarAnimation, 1.3f}}),
                "rest", Art::CurrencyIcon(Art::Currency::Star));
    // The pattern stays off, otherwise a still star would show in the middle of the panel, where
    // it is placed.
    sphere.SetActive(false);
    panel.AnimationSphere = &sphere;

    const Platform::Audio::SoundGenerator sounds;
    panel.SfxStarFly = sounds.Whoosh();
    panel.SfxProgress = sounds.Chime();
    return panel;
}

// Holds references only and owns nothing: both are valid as long as the parent's tree lives.
// Callers need the object to add components or hide it, and the button to hand to a view.
struct ScreenButton {
    GameObject& object;
    Platform::Ui::Button& button;
};

ScreenButton AddButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                       const std::string& color, const std::string& text) {
    auto& object = UiObject(name, parent, position, size);
    SlicedImage(object, Art::Button(color)).RaycastTarget = true;
    Label(object, text, 56.f, White);
    return {object, object.AddComponent<Platform::Ui::Button>()};
}

// The play button leads to the board.
class PlayButton final : public ComponentT<PlayButton> {
public:
    // Read at the click and not in Awake, so it can be assigned after the component has been
    // added.
    Ref<Orchestration::TriggerStateProxy> Proxy;

protected:
    // Needs a Button on the same object, which AddButton has added beforehand; without one nothing
    // is subscribed.
    void Awake() override {
        if (auto* button = GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                if (auto* proxy = Proxy.Get()) {
                    proxy->PlayMergeField();
                }
            });
        }
    }

private:
    // Kept in the component because the handler captures this and must not outlive it.
    PerInstance<Platform::Core::Subscription> _click;
};

std::shared_ptr<GameObject> BuildBuilderScreen() {
    auto root = GameObject::CreateDetached<RectTransform>("BuilderScreen");
    Stretch(*root);
    auto& proxy = root->AddComponent<Orchestration::TriggerStateProxy>();
    auto& view = root->AddComponent<Builder::BuilderView>();

    // The location scrolls sideways in a masked strip between the progress panel and the buttons.
    auto& strip = UiObject("Scroll", *root, {0.f, 150.f}, {1080.f, LocationHeight});
    auto& viewport = GameObject::Create<RectTransform>("Viewport", strip);
    Stretch(viewport);
    viewport.AddComponent<Platform::Render::RectMask>();
    AddImage(viewport, Art::White(), true).Color = Color::FromBytes(40, 60, 96);
    auto& content = GameObject::Create<RectTransform>("Content", viewport);
    // Anchored to the viewport's left edge over its full height and growing to the right. The size
    // delta therefore means a width of 1800 and no extra height, which leaves 1800 - 1080 = 720 to
    // scroll.
    Rect(content).SetAnchors({0.f, 0.f}, {0.f, 1.f});
    Rect(content).SetPivot({0.f, 0.5f});
    Rect(content).SetSizeDelta({LocationWidth, 0.f});
    auto& scroll = strip.AddComponent<Platform::Ui::ScrollRect>();
    scroll.Vertical = false;
    scroll.SetViewport(&Rect(viewport));
    scroll.SetContent(&Rect(content));
    view.Scroll = &scroll;
    // A location's root stretches to its parent, so placed here it takes the content's full 1800
    // by 1040.
    view.LocationRoot = &Rect(content);

    // The side arrows that point at a hinted block off the screen.
    const auto arrow = [&](const char* name, float x, const char* glyph) {
        auto& object = UiObject(name, *root, {x, 150.f}, {110.f, 110.f});
        AddImage(object, Art::Icon("yellow", glyph));
        // Both arrows use the same trigger but have an animator each, so one side can pulse
        // without the other.
        return &object.AddComponent<Platform::Anim::Animator>(
            PulseController(name, {{Builder::BuilderView::HintTrigger, 0.3f}}, 0.5f));
    };
    view.AnimatorHintLeft = arrow("HintLeft", -470.f, "<");
    view.AnimatorHintRight = arrow("HintRight", 470.f, ">");

    // A common parent for the two layouts: PanelsController runs here and finds them as direct
    // children by the names Home and Reveal.
    auto& panels = GameObject::Create<RectTransform>("Panels", *root);
    Stretch(panels);
    auto& home = GameObject::Create<RectTransform>("Home", panels);
    Stretch(home);
    auto& reveal = GameObject::Create<RectTransform>("Reveal", panels);
    Stretch(reveal);
    // Matches the end of the controller's Home state, so the picking layout does not show before
    // the first sample.
    reveal.SetActive(false);
    AddBuilderPanels(home, {0.f, -640.f}, reveal, {-340.f, 840.f});
    view.AnimatorPanels = &panels.AddComponent<Platform::Anim::Animator>(PanelsController());
    AddLocationPanel(*root, {0.f, 740.f});

    auto revealButton = AddButton(*root, "Reveal", {-250.f, -470.f}, {400.f, 140.f}, "orange", "Build");
    view.ButtonReveal = &revealButton.button;
    auto play = AddButton(*root, "Play", {250.f, -470.f}, {400.f, 140.f}, "green", "Play");
    play.object.AddComponent<PlayButton>().Proxy = &proxy;
    // The view gets the object here and not the button, because the click is handled by PlayButton
    // through the proxy.
    view.ButtonPlay = &play.object;
    auto back = AddButton(*root, "Back", {340.f, 840.f}, {300.f, 120.f}, "blue", "Back");
    view.ButtonBack = &back.button;

    auto& comingSoon = UiObject("ComingSoon", *root, {0.f, 150.f}, {900.f, 420.f});
    SlicedImage(comingSoon, Art::Panel("parchment"));
    Label(UiObject("Text", comingSoon, {0.f, 0.f}, {800.f, 300.f}),
          "Every place is built!\nNew places are on their way.", 52.f, Ink);
    // Created late, so it lies over the location, but off, so the message does not show while
    // there is something to build.
    comingSoon.SetActive(false);
    view.ComingSoonTemplate = &comingSoon;

    const Platform::Audio::SoundGenerator sounds;
    view.SfxBlockComplete = {sounds.Pop(), sounds.Chime()};
    view.SfxHint = sounds.Click();
    return root;
}

// The backpack: closed at first, it opens and glows yellow, then grey once the reward is out.
std::shared_ptr<const Platform::Anim::SkeletonData> BackpackSkeleton() {
    using Dialog = Builder::LocationCompleteDialogView;
    const auto brown = Color::FromBytes(170, 120, 80);
    const auto yellow = Color::FromBytes(255, 220, 90);
    const auto grey = Color::FromBytes(170, 170, 170);
    // Each row gives a name, a length and the colours at start and end. A row starts in the colour
    // the one before ended in, so the backpack goes from brown to yellow to grey without a jump.
    return TintSkeleton("Backpack", {{"closed", 1.f, brown, brown},
                                     {Dialog::OpeningAnimation, 0.5f, brown, yellow},
                                     {Dialog::IdleYellowAnimation, 1.f, yellow, yellow},
                                     {Dialog::YellowToGreyAnimation, 0.4f, yellow, grey},
                                     {Dialog::IdleGreyAnimation, 1.f, grey, grey}});
}

// The backpack's opening swaps the open button for the collect button; a reward piece rises out of it.
std::shared_ptr<const Platform::Anim::AnimatorController> OpenController() {
    // Runs on the dialog's frame and finds the buttons there by name. The closed state has no
    // sample, so the buttons keep the state they were built with until the trigger fires.
    return Platform::Anim::AnimatorController::Builder("BackpackOpen")
        .Trigger(Builder::LocationCompleteDialogView::OpenToCollectTrigger)
        .State("Closed", 1.f, true)
        .State("Open", 0.5f)
        .Sample([](Platform::Anim::Animator& animator, float t) {
            if (auto* open = animator.GetTransform().Find("Open")) {
                open->GetGameObject().SetActive(false);
            }
            if (auto* collect = animator.GetTransform().Find("Collect")) {
                // At t 0 both buttons are off; the collect button appears from the next sample on,
                // so the two are not shown together in their shared place.
                collect->GetGameObject().SetActive(t > 0.f);
            }
        })
        .AnyStateTransition("Open")
        .If(Builder::LocationCompleteDialogView::OpenToCollectTrigger)
        .Build();
}

std::shared_ptr<const Platform::Anim::AnimatorController> FlyController() {
    // After one full flight the state goes back to Idle, which samples nothing, so the piece stays
    // where the flight ended until the next trigger.
    return Platform::Anim::AnimatorController::Builder("RewardFly")
        .Trigger(Builder::LocationCompleteDialogView::ItemFlyTrigger)
        .State("Idle", 1.f, true)
        .State("Fly", 0.6f)
        .Sample([](Platform::Anim::Animator& animator, float t) {
            // Swells and shrinks in half a sine wave: 0.6 at the start, 1.2 at t 0.5 and 0.6 again
            // at the end.
            const float scale = 0.6f + 0.6f * std::sin(t * Mathf::Pi);
            animator.GetTransform().SetLocalScale({scale, scale, 1.f});
            // Sets the position outright, replacing the one given when the piece was built: y runs
            // from -40 through 60 to 160.
            Rect(animator.GetGameObject()).SetAnchoredPosition({0.f, -40.f + 200.f * t});
        })
        .AnyStateTransition("Fly", true)
        .If(Builder::LocationCompleteDialogView::ItemFlyTrigger)
        .Transition("Fly", "Idle")
        .AfterExitTime(1.f)
        .Build();
}

std::shared_ptr<GameObject> BuildLocationCompleteDialog() {
    auto root = GameObject::CreateDetached<RectTransform>("LocationCompleteDialog");
    Stretch(*root);
    root->AddComponent<CanvasGroup>();
    // A sibling of the frame and not its parent, so the dimming keeps covering the screen while
    // the frame is scaled.
    auto& backdrop = GameObject::Create<RectTransform>("Backdrop", *root);
    Stretch(backdrop);
    auto& dim = AddImage(backdrop, Art::White(), true);
    dim.Color = Color::Black().WithAlpha(0.5f);
    auto& frame = UiObject("Frame", *root, {0.f, 0.f}, {860.f, 980.f});
    SlicedImage(frame, Art::Panel("parchment"));
    Label(UiObject("Title", frame, {0.f, 400.f}, {780.f, 90.f}), "Location complete!", 64.f, Ink);

    auto& dialog = root->AddComponent<Builder::LocationCompleteDialogView>();
    auto& backpack = UiObject("Backpack", frame, {0.f, 120.f}, {300.f, 300.f});
    // The start animation must be one of the names in BackpackSkeleton.
    dialog.AnimationBackpack = {&AddSkeleton(backpack, BackpackSkeleton(), "closed", Art::Item(Art::ItemShape::Hexagon, 4))};

    // Created after the backpack and at the same place, so it draws in front. The one piece
    // carries both icon and amount, which fly together because the animator is on their parent.
    auto& piece = UiObject("Piece", frame, {0.f, 120.f}, {200.f, 200.f});
    auto& value = piece.AddComponent<Hud::CurrencyValueView>();
    value.Icon = &AddImage(UiObject("Icon", piece, {0.f, 20.f}, {140.f, 140.f}), nullptr);
    value.ValueText = &Label(UiObject("Amount", piece, {0.f, -80.f}, {200.f, 60.f}), "", 48.f, Ink);
    piece.SetActive(false);
    dialog.CurrencyRewardView = &value;
    dialog.AnimatorCurrencyReward = &piece.AddComponent<Platform::Anim::Animator>(FlyController());

    // A slot per currency, filled as the pieces land.
    auto& row = UiObject("Rewards", frame, {0.f, -170.f}, {780.f, 200.f});
    auto& composite = row.AddComponent<Reward::CompositeRewardView>();
    // Five slots 140 apart from -280 to 280 are centred on the row, with gaps of 10 between slots
    // of 130. Another currency needs a new start value to stay centred.
    float x = -280.f;
    for (const auto type : {CurrencyType::Hard, CurrencyType::Energy, CurrencyType::Star, CurrencyType::Dust,
                            CurrencyType::Token}) {
        auto& slot = UiObject(Balance::ToString(type), row, {x, 0.f}, {130.f, 190.f});
        auto& reward = slot.AddComponent<Reward::CurrencyRewardView>();
        reward.CurrencyType = type;
        auto& icon = UiObject("Icon", slot, {0.f, 30.f}, {110.f, 110.f});
        reward.IconImage = &AddImage(icon, nullptr);
        reward.TrailStart = &icon.GetTransform();
        reward.AmountText = &Label(UiObject("Amount", slot, {0.f, -55.f}, {170.f, 56.f}), "", 44.f, Ink);
        // The same views go into the composite and into the dialog's own list, in the same order;
        // a new slot has to be added to both.
        composite.Children.emplace_back(&reward);
        dialog.RewardViews.emplace_back(&reward);
        x += 140.f;
    }
    dialog.RewardView = &composite;

    auto open = AddButton(frame, "Open", {0.f, -380.f}, {380.f, 130.f}, "orange", "Open");
    dialog.OpenButton = &open.button;
    // Lies exactly where the open button is and starts hidden. OpenController looks for the names
    // Open and Collect under the frame, so they must stay as they are.
    auto collect = AddButton(frame, "Collect", {0.f, -380.f}, {380.f, 130.f}, "green", "Collect");
    collect.object.SetActive(false);
    dialog.CollectButton = &collect.button;
    dialog.AnimatorCollect = &frame.AddComponent<Platform::Anim::Animator>(OpenController());

    const Platform::Audio::SoundGenerator sounds;
    dialog.SfxBackpackAppear = sounds.Pop();
    dialog.SfxBackpackUnzip = sounds.Whoosh();
    dialog.SfxBackpackGlow = sounds.Chime();
    dialog.SfxItemFly = sounds.Whoosh();

    auto& animation = root->AddComponent<Dialogs::TweenDialogAnimationView>();
    animation.BgImage = &dim;
    // Scaling the frame takes everything in it along, from 0.85 of its size; the dimmed backdrop
    // is handed over separately.
    animation.ScaleTransform = &frame.GetTransform();
    animation.ScaleFrom = {0.85f, 0.85f, 1.f};
    return root;
}

} // namespace

// The returned tree has no parent yet; the caller holds it and has to place it.
std::shared_ptr<GameObject> BuildHomeScreen() {
    return BuildBuilderScreen();
}

void RegisterBuilderTemplates() {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    for (const auto& look : Locations()) {
        // Prices are added to every newly built location, as each has its own buttons. The
        // captured reference stays valid because Locations() returns a static list.
        Templates::Register(look.address, [&look] {
            auto location = BuildLocation(look);
            AddPrices(*location);
            return location;
        });
        // Template and catalogue entry share one address, so both lines must use the same value
        // for the location to be found.
        catalogue.RegisterEngineTemplate(look.address, look.address);
    }
    Templates::Register(Builder::LocationCompleteDialogView::DialogAddress, &BuildLocationCompleteDialog);
    catalogue.RegisterEngineTemplate(Builder::LocationCompleteDialogView::DialogAddress,
                                     Builder::LocationCompleteDialogView::DialogAddress);
}

} // namespace Fablegrove::App
