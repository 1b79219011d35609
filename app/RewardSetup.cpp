/*
 * Builds the reward dialogs and the bag's panel in code and puts them where the game can reach
 * them. BuildRewardDialogParts makes a dialog's object tree and returns handles into it;
 * BuildRewardDialog adds the view to the root and passes those handles on. RegisterRewardTemplates
 * stores builders, not dialogs, under the reward service's addresses, so nothing is built until a
 * template is asked for. AddRewardsToProjectContext works apart from them: it adds the installer
 * and, in production, builds the bag at once on its own canvas.
 */
#include "app/RewardSetup.h"

#include "app/UiParts.h"
#include "economy/hud/HudElementView.h"
#include "economy/inventory/InventoryItemView.h"
#include "economy/inventory/InventoryPanelView.h"
#include "economy/inventory/InventoryServiceDebugger.h"
#include "economy/reward/CompositeRewardView.h"
#include "economy/reward/CurrencyRewardView.h"
#include "economy/reward/GenericRewardDialogView.h"
#include "economy/reward/ItemRewardView.h"
#include "economy/reward/RewardMonoInstaller.h"
#include "economy/reward/RewardService.h"
#include "economy/reward/RewardServiceDebugger.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "framework/common/ui/ElevateView.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/assets/Addressables.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Templates.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RectMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"

#include <memory>
#include <string>
#include <vector>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
using Balance::CurrencyType;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

// Above the HUD (50); a bag opened for reward items rises above the dialogs (100).
constexpr int InventorySortingOrder = 55;
constexpr int RaisedBagSortingOrder = 110;

const Color Ink = Color::FromBytes(70, 44, 24);
const Color White(1.f, 1.f, 1.f);

// An item with its count in the corner, on `parent`.
template <class TView>
TView& AddItemView(GameObject& object) {
    // TView must have Icon, CountLayer and CountText; both the reward's and the bag's item views
    // are filled through here. The icon starts without a sprite and the count without text.
    auto& view = object.AddComponent<TView>();
    view.Icon = &AddImage(UiObject("Icon", object, {0.f, 0.f}, {110.f, 110.f}), nullptr);
    auto& count = UiObject("Count", object, {44.f, -44.f}, {56.f, 44.f});
    AddImage(count, Art::RoundedRect()).Color = Color::FromBytes(60, 48, 40);
    view.CountLayer = &count;
    view.CountText = &Label(count, "", 30.f, White);
    return view;
}

// One currency of a reward: its icon over its amount; the icons fly from where the icon sits.
Reward::CurrencyRewardView& AddCurrency(GameObject& row, CurrencyType type, float x, float size) {
    // The offsets keep the amount just under the icon at either size. With size 180 the icon
    // covers y from -60 to 120 and the amount from -118 to -62; with size 110 they cover -25 to 85
    // and -83 to -27. The gap is 2 both times.
    auto& object = UiObject(Balance::ToString(type), row, {x, 0.f}, {size, size + 60.f});
    auto& view = object.AddComponent<Reward::CurrencyRewardView>();
    view.CurrencyType = type;
    auto& icon = UiObject("Icon", object, {0.f, 30.f}, {size, size});
    view.IconImage = &AddImage(icon, nullptr);
    view.TrailStart = &icon.GetTransform();
    auto& amount = UiObject("Amount", object, {0.f, -size / 2.f}, {size + 40.f, 56.f});
    view.AmountText = &Label(amount, "", 44.f, Ink);
    return view;
}

} // namespace

RewardDialogParts BuildRewardDialogParts(const std::string& name, const std::string& title,
                                         const std::vector<CurrencyType>& currencies, bool withItems) {
    RewardDialogParts parts;
    // The heights and offsets that depend on withItems change together, so the layout keeps its
    // margins: the title's centre is 90 below the top edge in both frames (380 - 290 and 320 -
    // 230). A new frame height needs new offsets for the title, the row and the button.
    auto [root, framePointer] = BuildDialogFrame(name, {820.f, withItems ? 760.f : 640.f});
    auto& frame = *framePointer;
    Label(UiObject("Title", frame, {0.f, withItems ? 290.f : 230.f}, {740.f, 90.f}), title, 60.f, Ink);

    const bool single = currencies.size() == 1;
    const float size = single ? 180.f : 110.f;
    auto& row = UiObject("Rewards", frame, {0.f, withItems ? 110.f : 40.f}, {740.f, size + 60.f});
    auto& composite = row.AddComponent<Reward::CompositeRewardView>();
    // A dialog for one currency already has a 180 icon, so its scale stays 1. In a row of several
    // the icons are 110, and a scale of 1.4 brings one to 154.
    composite.SingleRewardScale = single ? Vector3{1.f, 1.f, 1.f} : Vector3{1.4f, 1.4f, 1.f};
    const float step = 140.f;
    // Centres the row: three currencies start at -140 and go on to 0 and 140, and a single one
    // stands at 0. Five still fit the 740 wide row (4 * 140 + 110 = 670), six do not. An empty
    // list adds no children, as the loop then never uses x.
    float x = -step * static_cast<float>(currencies.size() - 1) / 2.f;
    for (const auto type : currencies) {
        composite.Children.emplace_back(&AddCurrency(row, type, x, size));
        x += step;
    }
    parts.rewardView = &composite;
    if (withItems) {
        auto& items = UiObject("Items", frame, {0.f, -80.f}, {740.f, 130.f});
        // One item view in the middle of its row. Without items the list stays empty, and Assign
        // hands it on like that.
        parts.itemViews = {&AddItemView<Reward::ItemRewardView>(UiObject("Item", items, {0.f, 0.f}, {120.f, 120.f}))};
    }
    auto& collect = UiObject("Collect", frame, {0.f, withItems ? -250.f : -200.f}, {380.f, 130.f});
    SlicedImage(collect, Art::Button("green"));
    // Assign does not pass the label to the view; a caller that wants to change the text takes it
    // from the parts.
    parts.collectLabel = &Label(collect, "Collect", 52.f, White);
    parts.collectButton = &collect.AddComponent<Platform::Ui::Button>();

    // Moved last, once the tree is complete. The other parts only refer to objects inside this
    // tree, so whoever takes the parts must keep the root for as long as they are used.
    parts.root = std::move(root);
    return parts;
}

namespace {

// A reward dialog that shows its data and flies it in.
std::shared_ptr<GameObject> BuildRewardDialog(const std::string& name, const std::string& title,
                                              const std::vector<CurrencyType>& currencies, bool withItems) {
    auto parts = BuildRewardDialogParts(name, title, currencies, withItems);
    // The view has to offer RewardView, ItemRewardViews and CollectButton, the three fields Assign
    // fills in.
    parts.Assign(parts.root->AddComponent<Reward::GenericRewardDialogView>());
    return parts.root;
}

// The bag's four moves: opening and closing once, and the open and closed bag at rest; it lights up as it
// opens.
std::shared_ptr<const Platform::Anim::SkeletonData> BagSkeleton() {
    const auto light = [](float value) { return Color(value, value, value); };
    // Each move ends in the colour its resting state holds: opening goes from 0.75 to 1 and the
    // open bag stays at 1, closing goes back to 0.75 and the closed bag stays there. Change these
    // values in pairs, or the bag jumps in brightness between moves.
    return TintSkeleton("Bag", {{Inventory::InventoryPanelView::OpenAnimation, 0.25f, light(0.75f), light(1.f)},
                                {Inventory::InventoryPanelView::CloseAnimation, 0.25f, light(1.f), light(0.75f)},
                                {Inventory::InventoryPanelView::IdleOpenAnimation, 1.f, light(1.f), light(1.f)},
                                {Inventory::InventoryPanelView::IdleCloseAnimation, 1.f, light(0.75f), light(0.75f)}});
}

// The bag in the bottom-right corner: its toggle opens a strip of its items above it.
void BuildInventoryPanel(GameObject& parent) {
    auto& object = GameObject::Create<RectTransform>("InventoryPanel", parent);
    Stretch(object);
    auto& panel = object.AddComponent<Inventory::InventoryPanelView>();

    auto& mask = GameObject::Create<RectTransform>("Mask", object);
    Stretch(mask);
    // The dimming layer is created before the bag, so it lies behind it, and it starts switched
    // off to match the closed bag.
    AddImage(mask, Art::White(), true).Color = Color::Black().WithAlpha(0.25f);
    mask.SetActive(false);
    panel.Mask = &mask;

    auto& bag = UiObject("Bag", object, {-140.f, 330.f}, {200.f, 200.f});
    // With the anchors in the bottom-right corner the bag's position counts from there: its centre
    // is 140 from the right edge, which leaves 40 free beside the 200 wide bag on a screen of any
    // width.
    Rect(bag).SetAnchors({1.f, 0.f}, {1.f, 0.f});
    // A canvas of its own gives the bag a sorting order apart from the panel's, so that it can be
    // raised without taking the dimming layer along.
    bag.AddComponent<Canvas>();
    panel.Elevate = &bag.AddComponent<Common::ElevateView>(0, RaisedBagSortingOrder);
    auto& element = bag.AddComponent<Hud::HudElementView>();
    element.States = {Hud::HudMode::Merge};
    panel.HudElement = &element;

    auto& skeleton =
        UiObject("Skeleton", bag, {0.f, 0.f}, {180.f, 180.f}).AddComponent<Platform::Anim::SkeletonGraphic>();
    skeleton.Player.Data = BagSkeleton();
    // The first thing shown is the closed bag at rest, in step with the mask that starts inactive.
    skeleton.Player.StartingAnimation = Inventory::InventoryPanelView::IdleCloseAnimation;
    skeleton.Player.StartingLoop = true;
    // Named, so that on the board it is never taken for one of the board's items.
    skeleton.Placeholder = Art::Icon("teal", "BAG");
    panel.BagGraphic = &skeleton;
    auto& origin = UiObject("Origin", bag, {0.f, 0.f}, {0.f, 0.f});
    panel.Origin = &origin.GetTransform();

    auto& toggleObject = UiObject("Toggle", bag, {0.f, 0.f}, {200.f, 200.f});
    auto& hit = AddImage(toggleObject, Art::White(), true);
    // Fully transparent: the image is there to give the toggle an area to be touched on, while the
    // skeleton beneath it stays visible.
    hit.Color = Color(1.f, 1.f, 1.f, 0.f);
    auto& toggle = toggleObject.AddComponent<Platform::Ui::Toggle>();
    toggle.SetGraphic(&hit);
    panel.Toggle = &toggle;

    // The strip of items above the bag; its viewport, inside the frame's rim, masks them.
    auto& strip = UiObject("List", bag, {-260.f, 190.f}, {720.f, 170.f});
    // The strip's right edge lines up with the bag's: its centre is 260 to the left and half its
    // width is 360, which ends at 100, half the bag's width. Its lower edge is at 190 - 85 = 105,
    // just above the bag's top at 100.
    SlicedImage(strip, Art::Panel("light"));
    auto& viewport = GameObject::Create<RectTransform>("Viewport", strip);
    Stretch(viewport, 12.f);
    viewport.AddComponent<Platform::Render::RectMask>();
    auto& content = GameObject::Create<RectTransform>("Content", viewport);
    // Anchored to the viewport's left edge over its full height, with the pivot on the same edge,
    // so a change of width moves only the right end. The width of 1400 is more than the viewport's
    // 696 (720 less 12 on either side), which leaves something to scroll.
    Rect(content).SetAnchors({0.f, 0.f}, {0.f, 1.f});
    Rect(content).SetPivot({0.f, 0.5f});
    Rect(content).SetSizeDelta({1400.f, 0.f});
    auto& item = AddItemView<Inventory::InventoryItemView>(UiObject("Item", content, {80.f, 0.f}, {130.f, 130.f}));
    item.ItemButton = &item.GetGameObject().AddComponent<Platform::Ui::Button>();
    // A faint plate behind the icon and the count, on the same object as the button, so the whole
    // 130 x 130 square can be touched and not the icon alone.
    AddImage(item.GetGameObject(), Art::RoundedRect(), true).Color = Color(1.f, 1.f, 1.f, 0.2f);
    panel.ItemViews = {&item};
    panel.Content = &content;
    auto& scroll = strip.AddComponent<Platform::Ui::ScrollRect>();
    scroll.Vertical = false;
    scroll.SetViewport(&Rect(viewport));
    scroll.SetContent(&Rect(content));
    panel.ScrollView = &scroll;
    // The hint is a child of the strip and not of the content, so it stays in place when the list
    // scrolls; coming after the viewport, it is drawn over it.
    auto& empty = UiObject("Empty", strip, {0.f, 0.f}, {680.f, 80.f});
    Label(empty, "Your bag is empty.", 40.f, Ink);
    panel.EmptyHint = &empty;
}

} // namespace

void RegisterRewardTemplates() {
    // The builder below keeps its own copy of this list, because it is called after this function
    // has returned.
    const std::vector<CurrencyType> all(std::begin(Balance::CurrencyTypes), std::end(Balance::CurrencyTypes));
    Templates::Register(Reward::RewardService::GenericRewardDialogAddress,
                        [all] { return BuildRewardDialog("GenericRewardDialog", "Your reward", all, true); });
    Templates::Register(Reward::RewardService::EnergyRewardDialogAddress, [] {
        return BuildRewardDialog("EnergyRewardDialog", "Energy for you", {CurrencyType::Energy}, false);
    });
    Templates::Register(Reward::RewardService::HardRewardDialogAddress, [] {
        return BuildRewardDialog("HardRewardDialog", "A gift for you", {CurrencyType::Hard}, false);
    });
    // An address needs both entries: Templates holds the builder, and the catalogue leads from the
    // address to the template, here under the same name. A new reward dialog has to be added to
    // this list as well as registered above.
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    for (const auto* address :
         {Reward::RewardService::GenericRewardDialogAddress, Reward::RewardService::EnergyRewardDialogAddress,
          Reward::RewardService::HardRewardDialogAddress}) {
        catalogue.RegisterEngineTemplate(address, address);
    }
}

void AddRewardsToProjectContext(GameObject& projectContext, GameObject& debug) {
    // The installer is added in every context; outside production this is all the function does,
    // and `debug` stays untouched.
    projectContext.AddComponent<Reward::RewardMonoInstaller>();
    // The bag's and the rewards' services exist in production contexts only.
    if (Common::AProjectContextMonoInstaller::FindProductionFlag()) {
        auto& canvas = Overlay("InventoryCanvas", projectContext, InventorySortingOrder);
        // The bag's toggle, items and scrolling strip take touches, which needs a raycaster on
        // this overlay.
        canvas.AddComponent<Platform::Ui::GraphicRaycaster>();
        BuildInventoryPanel(canvas);
        debug.AddComponent<Inventory::InventoryServiceDebugger>();
        debug.AddComponent<Reward::RewardServiceDebugger>();
    }
}

} // namespace Fablegrove::App
