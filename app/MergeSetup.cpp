/*
 * Registers the merge board's templates, which are built in code: the pooled parts, the board's
 * views, the screen and its dialogs, along with placeholder art for the configured items.
 * RegisterMergeTemplates is the way in; it gives Templates a builder for each address and also
 * enters the screen and the dialogs in the asset catalogue. A registered builder returns the root
 * of an object tree whose view components already point at their pictures, labels and buttons.
 * Builders reach each other's results by address through Templates::Get: the info panel takes the
 * item view, and the screen takes the parts and the board's views, so those must be registered by
 * then.
 */
#include "app/MergeSetup.h"

#include "app/GameSetup.h"

#include "app/BookSetup.h"
#include "app/QuestPanelSetup.h"
#include "app/SceneParts.h"
#include "app/UiParts.h"
#include "board/merge/ItemExtensions.h"
#include "board/merge/ItemView.h"
#include "board/merge/MergeCacheService.h"
#include "board/merge/MergeCellView.h"
#include "board/merge/MergeConfig.h"
#include "board/merge/MergeItemAssetViews.h"
#include "board/merge/MergeItemView.h"
#include "economy/dropmachine/DropMachineView.h"
#include "economy/hud/CurrencyValueView.h"
#include "economy/merge/ItemGroupViews.h"
#include "economy/merge/ItemInfoView.h"
#include "economy/merge/MergeContextMonoInstaller.h"
#include "economy/merge/MergeFieldView.h"
#include "economy/merge/MergeServiceDebugger.h"
#include "framework/common/ui/ElevateView.h"
#include "framework/common/ui/NoRenderingGraphic.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/core/Console.h"
#include "platform/di/Context.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Templates.h"
#include "platform/json/JsonBinding.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RectMask.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"

#include <array>
#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;
using Art::BoardPiece;
using Platform::Render::Image;

namespace {

// The board configuration the game ships (the local server's too); its items get their placeholder art.
constexpr const char* ShippedBoardConfigPath = "board/merge_config.json";

// The parts' templates, each an engine template of its own that the screen's installer names.
constexpr const char* DefaultAssetAddress = "Merge/DefaultAsset";
// The two containers are built without a sprite and wait for a loaded one, while the default asset
// above comes with its own question mark picture.
constexpr const char* IconContainerAddress = "Merge/IconContainer";
constexpr const char* AnimationContainerAddress = "Merge/AnimationContainer";
constexpr const char* LockedAddress = "Merge/Locked";
constexpr const char* BubbleAddress = "Merge/Bubble";
constexpr const char* BlockerAddress = "Merge/Blocker";

// The board: cells of this size in rows of the book's width (six), and the items on them.
constexpr float CellSize = 140.f;
// Six cells and five gaps make 6 x 140 + 5 x 10 = 890, which is the frame's 950 less an inset of
// 30 on either side. A change to the cell size, the spacing or the column count has to keep this
// sum in step with BoardFrame.
constexpr float CellSpacing = 10.f;
constexpr int BoardColumns = 6;
// Leaves (140 - 124) / 2 = 8 units of the cell visible on each side of an item.
constexpr float ItemSize = 124.f;

// The screen from the top down (1080 x 1920, positions from its centre): the HUD's counters, a free band for
// the quest cards and the book's cover, the board, the item panel (the HUD's bag stands to its right), and
// at the bottom the way back and the drop machine.
constexpr float HudBand = 160.f;
constexpr float QuestBand = 260.f;
constexpr float BoardFrame = 950.f;
// 960 is half the screen's height, so this is the board's upper edge measured from the centre: 960
// - 160 - 260 - 10 = 530. The board then reaches down to 530 - 950 = -420, with its centre at 55.
constexpr float BoardTop = 960.f - HudBand - QuestBand - 10.f;
constexpr float BoardCentreY = BoardTop - BoardFrame / 2.f;
constexpr Vector2 InfoPanelSize{800.f, 240.f};
// Ten units under the board: 530 - 950 - 10 - 120 = -550, so the panel spans -430 to -670. Moved
// 110 to the left, it ends at x = 290 and leaves 250 units of the 1080 free on its right.
constexpr Vector2 InfoPanelCentre{-110.f, BoardTop - BoardFrame - 10.f - InfoPanelSize.y / 2.f};
// The stand is 210 high and so spans -725 to -935: 55 units below the info panel and 25 above the
// screen's bottom edge at -960.
constexpr float MachineCentreY = -830.f;
// A dragged or flying item is drawn above the board and the HUD.
constexpr int DraggedOrder = 60;
// Lower than DraggedOrder, so an item in the player's hand stays above one that is still flying.
constexpr int FlyingOrder = 58;

const Color Ink = Color::FromBytes(60, 50, 40);
const Color White = Color(1.f, 1.f, 1.f);

// Keeps the sprite's proportions inside the object's rectangle. Callers may pass a null sprite for
// a picture that gets its content later.
Image& Picture(GameObject& object, std::shared_ptr<const Platform::Render::Sprite> sprite) {
    auto& image = AddImage(object, std::move(sprite));
    image.PreserveAspect = true;
    return image;
}

// A square child showing one board piece. It is returned by reference so that the caller can store
// its address in a view; the parent's tree holds the object itself.
GameObject& Layer(GameObject& parent, const std::string& name, BoardPiece piece, Vector2 position, float size) {
    auto& object = UiObject(name, parent, position, {size, size});
    AddImage(object, Art::BoardPieceSprite(piece));
    return object;
}

// ---- art -------------------------------------------------------------------------------------------------

// A placeholder for every item of the shipped configuration, under the item's own addresses: a chain's items
// share a shape and a colour and carry their tier; the items off the chains look like what they are.
void RegisterBoardArt() {
    // Runs in two passes whose order matters. The chains come first and claim their items'
    // addresses with a shape and a tier; the second pass then gives art by type to the items whose
    // icon address is still free. The other way round, chain items would get the plain icons of
    // their type and lose their tier.
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    // A missing or unreadable file is reported by the read.
    const auto text = ShippedText(ShippedBoardConfigPath, true);
    if (!text) {
        return;
    }
    Merge::MergeConfig config;
    try {
        config = Platform::Json::Deserialize<Merge::MergeConfig>(text->Text);
    } catch (const std::exception& failure) {
        // A document that can't be parsed costs only the placeholder art: the function returns
        // with a warning, and RegisterMergeTemplates goes on to register the templates.
        Platform::Core::Console::Warning(std::string("No board art: ") + failure.what());
        return;
    }
    // Puts one sprite under both of an item's addresses. Empty addresses are skipped, and an
    // address already in the catalogue keeps what it has, so the first registration wins, whether
    // it came from here or from elsewhere.
    const auto put = [&catalogue](const Merge::ItemConfig& item, std::shared_ptr<const Platform::Render::Sprite> sprite) {
        for (const auto* address : {&item.IconAsset(), &item.AnimationAsset()}) {
            if (!address->empty() && !catalogue.Contains(*address)) {
                // The factory captures the shared pointer by value, which keeps the sprite alive
                // for as long as the catalogue holds the factory; each call returns that same
                // sprite.
                catalogue.RegisterSprite(*address, [sprite] { return sprite; });
            }
        }
    };
    const std::array shapes{Art::ItemShape::Star,   Art::ItemShape::Square,  Art::ItemShape::Hexagon,
                            Art::ItemShape::Circle, Art::ItemShape::Diamond, Art::ItemShape::Triangle};
    // A list of its own, empty if the document has none. The raw pointers that find returns refer
    // to items owned by this list, so it must stay unchanged for as long as they are used.
    const auto items = config.ItemConfigs().value_or(Merge::ItemConfigList());
    // A linear search that passes over null entries and returns the first item with the id, or
    // null if a chain names an item that isn't configured.
    const auto find = [&items](const std::string& id) -> const Merge::ItemConfig* {
        for (const auto& item : items) {
            if (item && item->Id() == id) {
                return item.get();
            }
        }
        return nullptr;
    };
    std::size_t chain = 0;
    for (const auto& group : config.ItemGroups().value_or(Merge::ItemGroupList())) {
        if (!group) {
            continue;
        }
        // Shapes go round in a ring of six: the first chain gets the star, the sixth the triangle
        // and the seventh the star again. Null groups are skipped before the counter moves, so
        // they use up no shape.
        const auto shape = shapes[chain++ % shapes.size()];
        int tier = 0;
        for (const auto& id : group->MergeSequence()) {
            // Counted before the lookup, so an unknown id still takes its place: in a sequence of
            // three whose second item is missing, the third still shows tier 3.
            ++tier;
            if (const auto* item = find(id)) {
                // Tiers beyond the highest one the art can show all get that highest mark.
                put(*item, Art::Item(shape, std::min(tier, Art::MaxTier)));
            }
        }
    }
    int generators = 0;
    for (const auto& item : items) {
        // Passes over null entries, items drawn as part of a chain and items whose icon address
        // was filled earlier. The check looks at the icon address alone.
        if (!item || catalogue.Contains(item->IconAsset())) {
            continue;
        }
        std::string initials;
        // Ids of one letter or none are fine here: substr then gives what there is, and the
        // initials come out shorter or empty.
        for (const char c : item->Id().substr(0, 2)) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char can hold for bytes outside ASCII.
            initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        switch (item->Type()) {
        case Merge::ItemType::Booster:
            // Two boosters are recognised by id and get a picture of their effect; other boosters
            // fall back to purple with their initials, so a new one needs no change here.
            put(*item, item->Id() == "multiplier" ? Art::Icon("orange", "x2")
                       : item->Id() == "separator" ? Art::Icon("teal", "1/2")
                                                   : Art::Icon("purple", initials));
            break;
        case Merge::ItemType::GameBonusLevel:
            put(*item, Art::Icon("red", initials));
            break;
        case Merge::ItemType::Consumable:
            put(*item, Art::Icon("yellow", "+"));
            break;
        case Merge::ItemType::Lootbox:
            put(*item, Art::BoardPieceSprite(BoardPiece::Crate));
            break;
        case Merge::ItemType::Item:
            // Items with charges give out items: a pouch or a crate with its charges; anything else carries
            // its initials.
            if (item->ChargesMax() > 0) {
                // The counter moves only for items with charges, so these alternate: pouch, crate,
                // pouch and so on in configuration order. An item with 3 charges shows 3, and
                // larger counts stop at MaxTier.
                put(*item, Art::Generator(generators++ % 2 == 0 ? BoardPiece::Pouch : BoardPiece::Crate,
                                          std::min(item->ChargesMax(), Art::MaxTier)));
            } else {
                put(*item, Art::Icon("gray", initials));
            }
            break;
        }
    }
}

// ---- pooled parts ----------------------------------------------------------------------------------------

// A picture of an item: the one given to the template, or a loaded one put on it.
std::shared_ptr<GameObject> BuildAssetView(const std::string& name, std::shared_ptr<const Platform::Render::Sprite> sprite) {
    // The root is detached because this is a template and has no place in a scene. Passing null
    // for the sprite gives an empty container whose Picture is still wired and ready for a sprite.
    auto root = GameObject::CreateDetached<RectTransform>(name);
    Rect(*root).SetSizeDelta({ItemSize, ItemSize});
    auto& view = root->AddComponent<Merge::MergeItemAssetView>();
    view.Picture = &Picture(*root, std::move(sprite));
    return root;
}

// The overlay of a modifier around the item's icon: its piece drawn over the icon, faded by its skeleton
// (one idle per level, a removal and an activation that fade the overlay out).
std::shared_ptr<GameObject> BuildModifierView(const std::string& name, BoardPiece piece,
                                             const std::vector<float>& idleAlphas) {
    // The number of alphas decides the number of levels, and each level adds three animations.
    // With {0.7, 0.85, 1} there are nine: idle0, remove0, activate0, idle1 and so on up to
    // activate2. The view gets the names in three lists indexed by level, so these lists and the
    // skeleton's animation names must stay in agreement.
    auto root = GameObject::CreateDetached<RectTransform>(name);
    Rect(*root).SetSizeDelta({ItemSize, ItemSize});
    auto& view = root->AddComponent<Merge::MergeItemModifierView>();
    // Created before the overlay so that the item's picture lies beneath the modifier's piece,
    // which is drawn over it.
    auto& asset = GameObject::Create<RectTransform>("Asset", *root);
    Stretch(asset);
    view.AssetRoot = &asset.GetTransform();
    std::vector<TintMove> moves;
    std::vector<std::string> idles;
    std::vector<std::string> removals;
    std::vector<std::string> activations;
    for (std::size_t level = 0; level < idleAlphas.size(); ++level) {
        const auto shade = White.WithAlpha(idleAlphas[level]);
        idles.push_back("idle" + std::to_string(level));
        removals.push_back("remove" + std::to_string(level));
        activations.push_back("activate" + std::to_string(level));
        // The order of these three pushes is relied on below, where the index modulo 3 picks the
        // kind of animation. The idle starts and ends on the same shade and so holds still; the
        // removal goes from that shade to transparent in 0.35 seconds; the activation goes from
        // full white to the shade in 0.3 seconds. The names stay empty here because they come from
        // the lists.
        moves.push_back({"", 1.f, shade, shade});
        moves.push_back({"", 0.35f, shade, White.WithAlpha(0.f)});
        moves.push_back({"", 0.3f, White, shade});
    }
    auto data = std::make_shared<Platform::Anim::SkeletonData>();
    data->Name = name;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Turns the flat index back into kind and level: i = 4 gives 4 % 3 = 1, a removal, and 4 /
        // 3 = 1, the second level, hence "remove1".
        const auto& list = i % 3 == 0 ? idles : (i % 3 == 1 ? removals : activations);
        auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
        animation->Name = list[i / 3];
        animation->Duration = moves[i].seconds;
        // Captures a copy of the move, since the vector is gone once the builder returns while the
        // skeleton data lives on.
        animation->Sample = [move = moves[i]](Platform::Anim::Skeleton& skeleton, float seconds) {
            // A move without duration counts as finished, which avoids a division by zero. The
            // clamp holds the last colour for times past the end: in a removal of 0.35 seconds, a
            // sample at 0.5 gives t = 1, fully transparent.
            const float t = std::clamp(move.seconds > 0.f ? seconds / move.seconds : 1.f, 0.f, 1.f);
            skeleton.Color = Color::Lerp(move.from, move.to, t);
        };
        data->Animations.push_back(animation);
    }
    auto& overlay = GameObject::Create<RectTransform>("Overlay", *root);
    Stretch(overlay);
    auto& skeleton = overlay.AddComponent<Platform::Anim::SkeletonGraphic>();
    skeleton.Player.Data = data;
    skeleton.Placeholder = Art::BoardPieceSprite(piece);
    // The overlay covers the whole item, so it must not catch the touches meant for what lies
    // under it.
    skeleton.RaycastTarget = false;
    view.Skeleton = &skeleton;
    view.IdleAnimations = idles;
    view.RemoveAnimations = removals;
    view.ActivateAnimations = activations;
    // Of the three modifiers only the bubble asks for a randomised idle.
    view.RandomizeIdleAnimation = piece == BoardPiece::Bubble;
    return root;
}

// One board item: its hit area, its picture and its marks, lifted over the board and the HUD while it is
// dragged or flies.
std::shared_ptr<GameObject> BuildItemView() {
    // The root is as large as a cell while the picture inside is ItemSize, so the hit area also
    // takes in the margin around the picture. NoRenderingGraphic provides that area without
    // drawing anything.
    auto root = GameObject::CreateDetached<RectTransform>("ItemView");
    Rect(*root).SetSizeDelta({CellSize, CellSize});
    root->AddComponent<Common::NoRenderingGraphic>();
    root->AddComponent<Canvas>();
    root->AddComponent<Common::ElevateView>(0, FlyingOrder);
    auto& view = root->AddComponent<Merge::MergeItemView>();
    // The order in which children are created is the order in which they are drawn. The merge
    // highlight comes first to lie behind the item's picture; the selection, the hint and the
    // other marks follow and lie over it.
    view.LayerMergeHighlight = &Layer(*root, "Highlight", BoardPiece::Highlight, {0.f, 0.f}, CellSize);
    auto& asset = UiObject("Asset", *root, {0.f, 0.f}, {ItemSize, ItemSize});
    view.ItemAssetRoot = &asset.GetTransform();
    view.LayerSelected = &Layer(*root, "Selected", BoardPiece::Selection, {0.f, 0.f}, CellSize);
    view.LayerHint = &Layer(*root, "Hint", BoardPiece::Hint, {0.f, 0.f}, CellSize);
    view.LayerDrop = &Layer(*root, "Drop", BoardPiece::Drop, {0.f, 0.f}, CellSize);
    auto& energy = UiObject("Energy", *root, {50.f, 50.f}, {46.f, 46.f});
    AddImage(energy, Art::CurrencyIcon(Art::Currency::Energy));
    view.LayerEnergy = &energy;
    // Sits in the same upper right corner as the energy mark, a little larger and created after
    // it, so it covers that mark where both are shown.
    auto& clock = UiObject("Clock", *root, {48.f, 48.f}, {54.f, 54.f});
    auto& fill = AddImage(clock, Art::BoardPieceSprite(BoardPiece::Clock));
    // A radial fill lets the clock show a share of its circle, so progress can be displayed by
    // changing the fill amount alone.
    fill.Type = Platform::Render::ImageType::Filled;
    fill.Fill = Platform::Render::FillMethod::Radial360;
    view.LayerClock = &fill;
    view.LayerCheckmark = &Layer(*root, "Checkmark", BoardPiece::Checkmark, {-50.f, -50.f}, 46.f);
    auto& sparkle = UiObject("Merge", *root, {0.f, 0.f}, {CellSize * 1.3f, CellSize * 1.3f});
    auto& animation = sparkle.AddComponent<Platform::Anim::SkeletonGraphic>();
    // The animation names are the view's own constants, so that what it plays is found in this
    // skeleton. A merge fades from white in 0.45 seconds, a booster from warm yellow in 0.6; both
    // end transparent.
    animation.Player.Data = TintSkeleton("MergeSparkle", {{Merge::MergeItemView::MergeAnimation, 0.45f, White, White.WithAlpha(0.f)},
                                                          {Merge::MergeItemView::BoosterAnimation, 0.6f,
                                                           Color::FromBytes(255, 220, 90), White.WithAlpha(0.f)}});
    animation.Placeholder = Art::Sparkle();
    animation.RaycastTarget = false;
    view.AnimationMerge = &animation;
    view.SfxClick = Platform::Audio::SoundGenerator().Click();
    view.DragSortingOrder = DraggedOrder;
    view.SpawnSortingOrder = FlyingOrder;
    return root;
}

// ---- the board's views -----------------------------------------------------------------------------------

Quillmoor::Fablegrove::Hud::CurrencyValueView& PriceButton(GameObject& parent, const std::string& name,
                                                            Vector2 position, const std::string& color,
                                                            const std::string& caption) {
    // The button and the currency view sit on the same object. Callers rely on this: they keep the
    // returned view for the price and fetch the button from it with GetComponent. The icon and the
    // value start empty and are filled through the view.
    auto& object = UiObject(name, parent, position, {230.f, 96.f});
    SlicedImage(object, Art::Button(color));
    object.AddComponent<Platform::Ui::Button>();
    Label(UiObject("Caption", object, {-40.f, 0.f}, {130.f, 60.f}), caption, 34.f, White);
    auto& value = object.AddComponent<Quillmoor::Fablegrove::Hud::CurrencyValueView>();
    value.Icon = &AddImage(UiObject("Icon", object, {52.f, 0.f}, {44.f, 44.f}), nullptr);
    value.ValueText = &Label(UiObject("Value", object, {88.f, 0.f}, {50.f, 60.f}), "", 34.f, White);
    return value;
}

// The panel under the board: the selected item as on the board, its icon and name, its prices and what
// they buy, a bubble's seconds, and the info button.
Merge::ItemInfoView& BuildInfoPanel(GameObject& parent) {
    auto& panel = UiObject("ItemInfo", parent, InfoPanelCentre, InfoPanelSize);
    SlicedImage(panel, Art::Panel("light"));
    auto& info = panel.AddComponent<Merge::ItemInfoView>();
    // A copy of the board's own item template, so the panel shows an item with the same picture
    // and marks as the board does. The template's builder must be registered before this runs.
    auto& shown = Templates::Instantiate(*Templates::Get(MergeItemViewAddress).GetComponent<Merge::MergeItemView>(),
                                         &panel.GetTransform());
    // The copy is for display only, so its hit area is switched off and touches pass through it.
    // The component is used without a null check, which holds because BuildItemView puts it on the
    // root.
    shown.GetComponent<Common::NoRenderingGraphic>()->RaycastTarget = false;
    Rect(shown.GetGameObject()).SetAnchoredPosition({-310.f, 0.f});
    info.MergeItem = &shown;
    auto& icon = UiObject("Icon", panel, {-180.f, 65.f}, {56.f, 56.f});
    auto& itemView = icon.AddComponent<Merge::ItemView>();
    itemView.Icon = &Picture(icon, nullptr);
    // A child of the icon, so it is shown, hidden and moved along with it. Its position counts
    // from the icon: -180 + 230 puts the centre at x = 50 in the panel.
    auto& name = UiObject("Name", icon, {230.f, 0.f}, {400.f, 60.f});
    itemView.NameText = &Label(name, "", 42.f, Ink);
    itemView.NameText->Alignment = Platform::Render::TextAlignment::Left;
    itemView.NameText->Bold = true;
    info.ItemIcon = &itemView;
    // Opening and selling never apply to one item, so they share a place; a speed-up comes beside a sale.
    info.UnlockValue = &PriceButton(panel, "Unlock", {-40.f, -50.f}, "green", "Open");
    info.ButtonUnlock = info.UnlockValue->GetComponent<Platform::Ui::Button>();
    info.SellValue = &PriceButton(panel, "Sell", {-40.f, -50.f}, "blue", "Sell");
    info.ButtonSell = info.SellValue->GetComponent<Platform::Ui::Button>();
    info.SpeedUp = &PriceButton(panel, "SpeedUp", {200.f, -50.f}, "orange", "Now");
    info.ButtonSpeedUp = info.SpeedUp->GetComponent<Platform::Ui::Button>();
    // Has the place and size of the sell button and stands in for it with a plain word in place of
    // a price, so the two are meant to be shown in turn.
    auto& zero = UiObject("ZeroSell", panel, {-40.f, -50.f}, {230.f, 96.f});
    Label(zero, "Free", 34.f, Ink);
    info.ZeroSellValue = &zero;
    auto infoButton = TextButton(panel, "InfoButton", {345.f, 70.f}, {76.f, 76.f}, "blue", "?", 46.f);
    info.ButtonInfo = infoButton.object.GetComponent<Platform::Ui::Button>();
    auto& nothing = UiObject("NoItemSelected", panel, {0.f, 0.f}, {740.f, 90.f});
    Label(nothing, "Tap an item to see what it is", 40.f, Ink);
    info.NoItemSelected = &nothing;
    // The caption and the unit are children of the number's object, so switching that one object
    // switches the whole phrase: "Opens in" to the left, the number, and "s" to the right.
    auto& countdown = UiObject("TimeToActivate", panel, {285.f, -50.f}, {90.f, 50.f});
    auto& seconds = countdown.AddComponent<Platform::Render::Text>();
    seconds.FontSize = 38.f;
    seconds.Color = Ink;
    seconds.Bold = true;
    seconds.RaycastTarget = false;
    info.TimeToActivate = &seconds;
    Label(UiObject("Caption", countdown, {-120.f, 0.f}, {160.f, 50.f}), "Opens in", 32.f, Ink);
    Label(UiObject("Unit", countdown, {65.f, 0.f}, {40.f, 50.f}), "s", 32.f, Ink);
    return info;
}

// The machine's look follows whether it can drop: grey and still when it cannot.
std::shared_ptr<const Platform::Anim::AnimatorController> MachineController(const std::string& name) {
    // Makes a sampler that ignores the time and sets one fixed colour. It tints the image on the
    // animator's own object and does nothing if there is none, which lets the machine and its
    // stand share this recipe.
    const auto tint = [](Color color) {
        return [color](Platform::Anim::Animator& animator, float) {
            if (auto* image = animator.GetComponent<Image>()) {
                image->Color = color;
            }
        };
    };
    return Platform::Anim::AnimatorController::Builder(name)
        .Bool(DropMachine::DropMachineView::ActiveParameter)
        .Trigger(DropMachine::DropMachineView::ForceTrigger)
        .State("Off", 1.f, true)
        .Sample(tint(Color::FromBytes(150, 150, 150)))
        .State("On", 1.f, true)
        .Sample(tint(White))
        .AnyStateTransition("On")
        .If(DropMachine::DropMachineView::ActiveParameter)
        .AnyStateTransition("Off")
        .IfNot(DropMachine::DropMachineView::ActiveParameter)
        .Build();
}

// Three objects, each with its own animator: the stand and the machine turn grey or white with the
// active state, and the click object pulses when pressed. Keeping them apart lets the pulse play
// without disturbing the tint.
void BuildDropMachine(GameObject& parent) {
    auto& stand = UiObject("DropMachine", parent, {0.f, MachineCentreY}, {240.f, 210.f});
    auto& standImage = SlicedImage(stand, Art::Panel("blue"));
    standImage.RaycastTarget = false;
    auto& machine = UiObject("Machine", stand, {0.f, 0.f}, {190.f, 190.f});
    AddImage(machine, Art::BoardPieceSprite(BoardPiece::Machine), true);
    auto& view = machine.AddComponent<DropMachine::DropMachineView>();
    view.Animator = &machine.AddComponent<Platform::Anim::Animator>(MachineController("DropMachine"));
    view.BgAnimator = &stand.AddComponent<Platform::Anim::Animator>(MachineController("DropMachineStand"));
    auto& click = UiObject("Click", machine, {0.f, 0.f}, {190.f, 190.f});
    view.ClickAnimator = &click.AddComponent<Platform::Anim::Animator>(
        PulseController("DropMachineClick", {{DropMachine::DropMachineView::ClickTrigger, 0.15f}}, 0.25f));
    view.SfxClick = Platform::Audio::SoundGenerator().Pop();
    // Up out of the hopper and over the board, then down onto the cell.
    for (const auto point : {Vector2{0.f, 90.f}, Vector2{160.f, 420.f}}) {
        // The points are empty objects placed relative to the machine, so the path moves with it.
        // With the machine at -830, the first lies at height -740, by its upper edge, and the
        // second at (160, -410), just inside the board's lower edge at -420. Their order in the
        // list is the order of the path.
        view.DropPath.push_back(&UiObject("Path", machine, point, {10.f, 10.f}).GetTransform());
    }
}

// The board screen's views: the board of cells on its frame, the info panel and the drop machine, with the band
// under the HUD's counters left free for the quest cards and the book's cover.
std::shared_ptr<GameObject> BuildBoardViews() {
    auto root = GameObject::CreateDetached<RectTransform>("BoardViews");
    Stretch(*root);
    auto& view = root->AddComponent<Merge::MergeFieldView>();
    auto& frame = UiObject("Board", *root, {0.f, BoardCentreY}, {BoardFrame, BoardFrame});
    SlicedImage(frame, Art::Panel("parchment")).RaycastTarget = false;
    auto& cells = GameObject::Create<RectTransform>("Cells", frame);
    // The inset of 30 leaves exactly the 890 units that six columns and their gaps need.
    Stretch(cells, 30.f);
    auto& grid = cells.AddComponent<Platform::Ui::GridLayoutGroup>();
    grid.CellSize = {CellSize, CellSize};
    grid.Spacing = {CellSpacing, CellSpacing};
    grid.ConstraintCount = BoardColumns;
    grid.CenterRows = true;
    auto& cell = UiObject("Cell", cells, {0.f, 0.f}, {CellSize, CellSize});
    auto& tile = SlicedImage(cell, Art::BoardPieceSprite(BoardPiece::Cell));
    tile.Color = Color::FromBytes(226, 208, 160);
    // One cell is built here and the list holds just that one. The grid places cells by its column
    // count, so the number of rows follows from how many cells it contains.
    view.CellViews = {&cell.AddComponent<Merge::MergeCellView>()};
    view.ItemInfo = &BuildInfoPanel(*root);
    BuildDropMachine(*root);
    BuildQuestPanel(*root);
    const Platform::Audio::SoundGenerator sounds;
    // Eight entries, the lower four a chime and the upper four the brighter success sound; the
    // position in the list is what tells them apart.
    view.SfxMerge = {sounds.Chime(), sounds.Chime(), sounds.Chime(), sounds.Chime(),
                     sounds.Success(), sounds.Success(), sounds.Success(), sounds.Success()};
    view.SfxDropped = sounds.Pop();
    view.SfxSold = sounds.Chime();
    view.SfxSwapped = sounds.Whoosh();
    view.SfxSelected = sounds.Click();
    return root;
}

// The board screen: its own context with the installer of the board's cache, pools, views and dialog,
// the garden behind the board, and the way back home.
std::shared_ptr<GameObject> BuildMergeScreen() {
    // The children are created from back to front: background, pools, views, book panel and
    // finally the back button. The proxy and the context sit on the root, and the installer added
    // below gets its settings through plain fields.
    auto root = GameObject::CreateDetached<RectTransform>("MergeScreen");
    Stretch(*root);
    auto& proxy = root->AddComponent<Orchestration::TriggerStateProxy>();
    root->AddComponent<Platform::Di::GameObjectContext>();
    auto& background = GameObject::Create<RectTransform>("Background", *root);
    Stretch(background);
    AddImage(background, Art::White(), true).Color = Color::FromBytes(86, 130, 78);
    auto& pools = GameObject::Create<RectTransform>("Pools", *root);
    Stretch(pools);
    // Each kind of pooled object gets a parent of its own under "Pools", which keeps icons,
    // animations, modifiers and items apart from each other and from the views on show.
    const auto pool = [&pools](const char* name) { return &GameObject::Create<RectTransform>(name, pools).GetTransform(); };
    auto& views = GameObject::Create<RectTransform>("ViewRoot", *root);
    Stretch(views);

    auto& installer = root->AddComponent<Merge::MergeContextMonoInstaller>();
    auto& config = installer.CacheServiceConfig;
    // Both helpers hand out pointers into the registered templates and make no copies, so the
    // templates have to outlive the installer's use of them.
    const auto asset = [](const char* address) {
        return Templates::Get(address).GetComponent<Merge::MergeItemAssetView>();
    };
    const auto overlay = [](const char* address) {
        return Templates::Get(address).GetComponent<Merge::MergeItemModifierView>();
    };
    config.DefaultTemplate = asset(DefaultAssetAddress);
    config.IconSpriteContainer = asset(IconContainerAddress);
    config.AnimationSpriteContainer = asset(AnimationContainerAddress);
    config.IconPoolRoot = pool("Icons");
    config.AnimationPoolRoot = pool("Animations");
    config.LockedModifier = overlay(LockedAddress);
    config.BubbleModifier = overlay(BubbleAddress);
    config.BlockerModifier = overlay(BlockerAddress);
    config.ModifierPoolRoot = pool("Modifiers");
    installer.ItemViewTemplate = Templates::Get(MergeItemViewAddress).GetComponent<Merge::MergeItemView>();
    installer.ItemPoolRoot = pool("Items");
    // Here the template's whole object is named, not one of its components as for the item view
    // above, because the board, the info panel, the drop machine and the quest panel hang together
    // under its root.
    installer.ViewTemplate = &Templates::Get(MergeBoardViewsAddress);
    installer.ViewRoot = &views.GetTransform();
    installer.ItemGroupDialog = Platform::Assets::AssetReference(ItemGroupDialogAddress);
    AddBookPanel(*root);

    // Above the views: the way back to the home screen, at the bottom left beside the drop machine.
    auto back = TextButton(*root, "Back", {0.f, 0.f}, {200.f, 100.f}, "blue", "Back", 44.f);
    // Anchored to the lower left corner so that the button keeps its distance there on screens of
    // other proportions. The centre at (130, 130) with a size of 200 x 100 leaves 30 units to the
    // left and 80 below. The position is set after the anchors because it is measured from them.
    Rect(back.object).SetAnchors({0.f, 0.f}, {0.f, 0.f});
    Rect(back.object).SetAnchoredPosition({130.f, 130.f});
    auto& click = back.object.AddComponent<LobbyButton>();
    click.Proxy = &proxy;
    // The action is a pointer to a member function, called on the proxy set one line up; both are
    // needed for a press to do anything.
    click.Action = &Orchestration::TriggerStateProxy::PlayBuilder;
    return root;
}

// ---- dialogs ---------------------------------------------------------------------------------------------

// The item-chain dialog: the book's title over a scrolled list of the chains, each a row of its items with
// an arrow between two of them, four to a line.
std::shared_ptr<GameObject> BuildItemGroupDialog() {
    // Within the frame's 1320 units the title spans 525 to 615, the viewport -520 to 480 and the
    // close button -635 to -525, so a change to one height has to leave room for its neighbours.
    // One row, one item and one arrow are built as samples for the views' lists.
    auto [root, frame] = BuildDialogFrame(ItemGroupDialogAddress, {940.f, 1320.f});
    auto& dialog = root->AddComponent<Merge::ItemGroupDialogView>();
    auto& title = UiObject("Title", *frame, {0.f, 570.f}, {820.f, 90.f});
    dialog.TextDescription = &Label(title, "", 56.f, DialogTitleColor);
    auto& viewport = UiObject("Viewport", *frame, {0.f, -20.f}, {860.f, 1000.f});
    viewport.AddComponent<Platform::Render::RectMask>();
    // Fully transparent, so it shows nothing, but it gives the viewport a surface that can be
    // dragged between the rows as well.
    AddImage(viewport, Art::White(), true).Color = Color(0.f, 0.f, 0.f, 0.f);
    auto& content = GameObject::Create<RectTransform>("Content", viewport);
    // Anchored and pivoted at the top edge, so the list starts at its first row and grows
    // downwards. The height of 1000 is a starting value equal to the viewport's; FitHeight then
    // adapts it to the rows.
    Rect(content).SetAnchors({0.f, 1.f}, {1.f, 1.f});
    Rect(content).SetPivot({0.5f, 1.f});
    Rect(content).SetSizeDelta({0.f, 1000.f});
    auto& rows = content.AddComponent<Platform::Ui::GridLayoutGroup>();
    rows.CellSize = {840.f, 330.f};
    rows.Spacing = {0.f, 12.f};
    rows.ConstraintCount = 1;
    rows.CenterRows = true;
    rows.FitHeight = true;
    auto& scroll = viewport.AddComponent<Platform::Ui::ScrollRect>();
    scroll.Horizontal = false;
    scroll.SetViewport(&Rect(viewport));
    scroll.SetContent(&Rect(content));
    dialog.ScrollRect = &scroll;

    auto& row = UiObject("Row", content, {0.f, 0.f}, {840.f, 330.f});
    SlicedImage(row, Art::Panel("light")).RaycastTarget = false;
    auto& group = row.AddComponent<Merge::ItemGroupView>();
    auto& description = UiObject("Description", row, {0.f, 130.f}, {780.f, 50.f});
    group.TextDescription = &Label(description, "", 34.f, Ink);
    auto& items = UiObject("Items", row, {0.f, -30.f}, {800.f, 250.f});
    auto& line = items.AddComponent<Platform::Ui::GridLayoutGroup>();
    line.CellSize = {108.f, 108.f};
    line.Spacing = {4.f, 14.f};
    // Items and arrows share the grid, and n items have n - 1 arrows between them. Four items to a
    // line make 2 x 4 - 1 = 7 columns, which take 7 x 108 + 6 x 4 = 780 of the 800 units. Two
    // lines need 2 x 108 + 14 = 230 of the 250.
    line.ConstraintCount = 2 * Merge::ItemGroupView::MaxColumnCount - 1;
    line.CenterRows = true;
    auto& item = UiObject("Item", items, {0.f, 0.f}, {108.f, 108.f});
    auto& itemView = item.AddComponent<Merge::ItemGroupItemView>();
    itemView.Icon = &Picture(item, nullptr);
    auto& notFound = UiObject("NotFound", item, {0.f, 0.f}, {108.f, 108.f});
    itemView.IconNotFound = &Picture(notFound, nullptr);
    // The black tint turns whatever sprite is put here into a translucent silhouette.
    itemView.IconNotFound->Color = Color(0.f, 0.f, 0.f, 0.55f);
    group.ItemViews = {&itemView};
    // Takes up a full cell of the grid like an item does; the smaller picture of 60 is a child so
    // that the cell's size doesn't stretch it.
    auto& arrow = UiObject("Arrow", items, {0.f, 0.f}, {108.f, 108.f});
    AddImage(UiObject("Picture", arrow, {0.f, 0.f}, {60.f, 60.f}), Art::BoardPieceSprite(BoardPiece::Arrow));
    group.Arrows = {&arrow.GetTransform()};
    dialog.ItemGroupViews = {&group};

    auto close = TextButton(*frame, "Close", {0.f, -580.f}, {320.f, 110.f}, "blue", "Close");
    close.object.AddComponent<CloseDialogButton>().Dialog = &dialog;
    return root;
}

// The info dialogs of the blocker and the boosters, by the addresses the board opens them at.
struct InfoText {
    // The pointers refer to string constants that last for the whole run, so entries can be copied
    // freely. Text built at run time must not be put here.
    const char* address;
    const char* title;
    const char* text;
};
// An entry here is all a further info dialog needs: the loop in RegisterMergeTemplates registers
// its builder and its catalogue address. The address has to match the one the dialog is opened at.
constexpr InfoText InfoDialogs[] = {
    {Merge::ItemInfoView::BlockerInfoDialogAddress, "Brambles",
     "Brambles block a cell. Merge items next to them to clear them away, or open them for gems."},
    {"MultiplierBoosterInfoDialog", "Multiplier", "Drop it on an item to get a second one just like it."},
    {"SeparatorBoosterInfoDialog", "Separator", "Drop it on an item to split it into two of the tier below."},
    {"PurifierBoosterInfoDialog", "Purifier", "Drop it next to locked items and brambles to free them."},
};

} // namespace

// The parts are registered in order of dependence: the item view before the board's views, which
// copy it, and the screen after all of them. The parts are fetched by Templates::Get and need no
// catalogue entry; the screen and the dialogs get one under the same address, so they can also be
// loaded as assets.
void RegisterMergeTemplates() {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    RegisterBoardArt();
    const std::vector<std::pair<std::string, Templates::Builder>> parts = {
        {DefaultAssetAddress, [] { return BuildAssetView("DefaultAsset", Art::Icon("gray", "?")); }},
        {IconContainerAddress, [] { return BuildAssetView("IconContainer", nullptr); }},
        {AnimationContainerAddress, [] { return BuildAssetView("AnimationContainer", nullptr); }},
        {LockedAddress, [] { return BuildModifierView("Locked", BoardPiece::Lock, {1.f}); }},
        {BubbleAddress, [] { return BuildModifierView("Bubble", BoardPiece::Bubble, {0.9f}); }},
        {BlockerAddress, [] { return BuildModifierView("Blocker", BoardPiece::Bramble, {0.7f, 0.85f, 1.f}); }},
        {MergeItemViewAddress, &BuildItemView},
        {MergeBoardViewsAddress, &BuildBoardViews},
    };
    for (const auto& [address, build] : parts) {
        Templates::Register(address, build);
    }
    Templates::Register(MergeScreenAddress, &BuildMergeScreen);
    catalogue.RegisterEngineTemplate(MergeScreenAddress, MergeScreenAddress);
    Templates::Register(ItemGroupDialogAddress, &BuildItemGroupDialog);
    catalogue.RegisterEngineTemplate(ItemGroupDialogAddress, ItemGroupDialogAddress);
    for (const auto& dialog : InfoDialogs) {
        // The entry is captured by value, so the builder doesn't depend on the loop variable when
        // it is called later.
        Templates::Register(dialog.address, [dialog] {
            auto root = BuildTextDialog<Dialogs::DialogView>(dialog.address);
            // Used without a null check, so BuildTextDialog must keep providing this component
            // along with its title, description and button labels.
            auto* texts = root->GetComponent<Dialogs::DialogTextView>();
            texts->TitleLabel->Value = dialog.title;
            texts->DescriptionLabel->Value = dialog.text;
            texts->CloseButtonLabel->Value = "OK";
            return root;
        });
        catalogue.RegisterEngineTemplate(dialog.address, dialog.address);
    }
}

// Touches only the debug object it is given; the board's services are set up by the installer on
// the merge screen.
void AddMergeToProjectContext(GameObject& debug) {
    debug.AddComponent<Merge::MergeServiceDebugger>();
}

} // namespace Fablegrove::App
