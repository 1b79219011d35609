/*
 * Builds the object trees of the mini-games hub in code: the selection screen, three result
 * dialogs, the panel with a level's pay and the icons they show. A builder makes a tree, adds a
 * view component to it and points the view's fields at the parts, so the view finds its images,
 * labels and buttons without searching. Dialogs and booster icons are registered as builder
 * functions under an address, in both the engine's templates and the asset catalogue, while the
 * selection screen and the panel are built directly when their function is called. Rows of cards,
 * boosters and rewards start from one built view, and a small layout component keeps whatever is
 * shown in the row centred.
 */
#include "app/HubSetup.h"

#include "app/RewardSetup.h"
#include "app/SceneParts.h"
#include "board/merge/ItemValueView.h"
#include "economy/hud/CurrencyValueView.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "games/hub/GameBoosterView.h"
#include "games/hub/GameLostDialogView.h"
#include "games/hub/GameMonoInstaller.h"
#include "games/hub/GamePanelView.h"
#include "games/hub/GameRetryDialogView.h"
#include "games/hub/GameRewardDialogView.h"
#include "games/hub/GameRewardListView.h"
#include "games/hub/GameScreenView.h"
#include "games/hub/GameService.h"
#include "games/hub/GameServiceDebugger.h"
#include "games/hub/GameView.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/Subscription.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

const Color White(1.f, 1.f, 1.f);

// The icons the games' catalogue names, and the icons of the games' boosters.
struct IconArt {
    // The key the icon is loaded by; it has to match the requested address letter for letter.
    const char* address;
    const char* color;
    const char* label;
};
// These are registered as plain sprites, while the booster icons below become object templates, so
// the two tables can't be merged without changing how their entries are loaded.
constexpr IconArt GameIcons[] = {{"GameIcon_potions", "purple", "P"}, {"GameIcon_orangery", "orange", "O"}};
constexpr IconArt BoosterIcons[] = {{"potions_undo", "blue", "<"},
                                    {"potions_restart", "orange", "R"},
                                    {"potions_add_flask", "teal", "+"},
                                    {"TestGame_restart", "gray", "R"}};
// These boosters take a drawn figure in place of a colour and a letter, hence a table of their
// own.
constexpr std::pair<const char*, Art::Figure> OrangeryBoosterIcons[] = {
    {"orangery_extend_lives", Art::Figure::Heart},
    {"orangery_magnet", Art::Figure::Magnet},
    {"orangery_wasp_destroy", Art::Figure::Bubble}};

// Lays its active children out in a row, centred, `Step` apart: the cards and buttons that views copy.
class RowLayout final : public ComponentT<RowLayout> {
public:
    // The distance between the anchored positions of neighbours, not the gap between them: cards
    // 400 wide with a step of 440 leave 40 free.
    float Step = 300.f;

protected:
    // Placing the row anew at each late update lets it follow children that were copied, shown or
    // hidden since the last one, with no call from the view that changed them. It also means that
    // an x position set on a child from elsewhere is overwritten here.
    void LateUpdate() override {
        auto& transform = GetTransform();
        // Collected before anything is moved, because the first position depends on how many
        // children are shown.
        std::vector<RectTransform*> shown;
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            auto& child = transform.GetChild(i).GetGameObject();
            // Inactive children take no place, so the row closes up around them; a child without a
            // rect can't be placed and is passed over.
            if (child.ActiveSelf() && child.GetRectTransform()) {
                shown.push_back(child.GetRectTransform());
            }
        }
        // Three shown children with a step of 300 start at -300 and go on to 0 and 300; a single
        // one stays at 0. The test for an empty row matters because the size is unsigned, and 0 -
        // 1 would wrap to a huge number.
        float x = -Step * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0) / 2.f;
        for (auto* rect : shown) {
            // The child's own height in the row is kept; x alone belongs to the layout.
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
            x += Step;
        }
    }
};

// A currency icon with its amount beside it.
Hud::CurrencyValueView& AddCurrencyValue(GameObject& object, float iconSize, float fontSize, Color color) {
    // Both offsets follow from the icon's size: at 70 the icon is placed at -41, and the amount at
    // 45 with a width of 110. The icon starts without a sprite and the amount without text; both
    // are handed to the view through its fields.
    auto& view = object.AddComponent<Hud::CurrencyValueView>();
    view.Icon = &AddImage(UiObject("Icon", object, {-iconSize / 2.f - 6.f, 0.f}, {iconSize, iconSize}), nullptr);
    auto& amount = UiObject("Amount", object, {iconSize / 2.f + 10.f, 0.f}, {iconSize + 40.f, iconSize});
    view.ValueText = &Label(amount, "", fontSize, color);
    return view;
}

// An item icon with its count in the corner.
Merge::ItemValueView& AddItemValue(GameObject& object, float size) {
    // The count's place scales with the icon, 40 right and 40 down for a size of 100, but its
    // plate stays 52 by 40 at any size. The layer points to the plate, which carries the number as
    // well, so plate and number can be switched together.
    auto& view = object.AddComponent<Merge::ItemValueView>();
    view.Icon = &AddImage(UiObject("Icon", object, {0.f, 0.f}, {size, size}), nullptr);
    auto& count = UiObject("Count", object, {size * 0.4f, -size * 0.4f}, {52.f, 40.f});
    AddImage(count, Art::RoundedRect()).Color = Color::FromBytes(60, 48, 40);
    view.CountLayer = &count;
    view.CountText = &Label(count, "", 28.f, White);
    return view;
}

// Two rows, the currencies over the items, each laid out from its first view.
Games::GameRewardListView& AddRewardList(GameObject& parent, Vector2 position, Color textColor) {
    // The list gets one view of each kind as a pattern, and the row layouts give copies their x
    // positions. Both steps leave 20 between neighbours: currencies are 180 wide and 200 apart,
    // items 110 wide and 130 apart.
    auto& object = UiObject("Rewards", parent, position, {700.f, 220.f});
    auto& list = object.AddComponent<Games::GameRewardListView>();
    auto& currencies = UiObject("Currencies", object, {0.f, 55.f}, {700.f, 90.f});
    currencies.AddComponent<RowLayout>().Step = 200.f;
    list.CurrencyViews = {&AddCurrencyValue(UiObject("Currency", currencies, {0.f, 0.f}, {180.f, 80.f}), 70.f, 40.f,
                                            textColor)};
    auto& items = UiObject("Items", object, {0.f, -60.f}, {700.f, 110.f});
    items.AddComponent<RowLayout>().Step = 130.f;
    list.ItemViews = {&AddItemValue(UiObject("Item", items, {0.f, 0.f}, {110.f, 110.f}), 100.f)};
    return list;
}

// A skeleton on the canvas whose animations tint it: a pulse from `from` to `to`, held at the end.
std::shared_ptr<const Platform::Anim::SkeletonData>
TintSkeleton(const std::string& name, const std::vector<std::pair<std::string, float>>& moves) {
    // Turns each pair of name and seconds into one animation. The names must be those the view
    // plays, which is why the callers pass the view's own constants.
    auto data = std::make_shared<Platform::Anim::SkeletonData>();
    data->Name = name;
    for (const auto& [move, seconds] : moves) {
        auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
        animation->Name = move;
        animation->Duration = seconds;
        // The duration is copied into the function, since sampling happens long after this loop
        // and the list of moves are gone.
        animation->Sample = [seconds = seconds](Platform::Anim::Skeleton& skeleton, float at) {
            // Time wraps at the duration, and a duration of zero takes the fixed value 1 rather
            // than dividing by zero. With 1.2 seconds, a time of 0.6 gives 0.5, and 1.2 gives 0
            // again.
            const float t = seconds > 0.f ? std::fmod(at, seconds) / seconds : 1.f;
            // Brightness goes from 0.7 up to 1 at the middle and back to 0.7. As it starts and
            // ends at the same value, wrapping the time makes no visible jump.
            const float light = 0.7f + 0.3f * std::sin(t * 3.14159265f);
            skeleton.Color = Color(light, light, light);
        };
        data->Animations.push_back(animation);
    }
    return data;
}

// The tree is made detached, without a parent, and the caller receives it to place where it wants.
// The view sits on the root and its fields point to objects further down the same tree.
std::shared_ptr<GameObject> BuildSelectionScreen() {
    auto root = GameObject::CreateDetached<RectTransform>("GameScreen");
    Stretch(*root);
    auto& view = root->AddComponent<Games::GameScreenView>();
    view.CanvasGroup = &root->AddComponent<CanvasGroup>();
    auto& panel = GameObject::Create<RectTransform>("Panel", *root);
    Stretch(panel, 60.f);
    SlicedImage(panel, Art::Panel("light"));
    auto& heading = UiObject("Title", panel, {0.f, 560.f}, {800.f, 160.f});
    Label(heading, "<b>Mini-games</b>", 96.f, DialogTitleColor);

    // The machine the token flies into.
    auto& machineFrame = UiObject("Machine", panel, {0.f, 250.f}, {520.f, 360.f});
    SlicedImage(machineFrame, Art::Panel("blue"));
    auto& machine = UiObject("Skeleton", machineFrame, {0.f, 20.f}, {300.f, 220.f})
                        .AddComponent<Platform::Anim::SkeletonGraphic>();
    // Keyed by the view's constants, so renaming an animation there carries over to this data by
    // itself.
    machine.Player.Data = TintSkeleton("Machine", {{Games::GameScreenView::LoadingToGoAnimation, 0.6f},
                                                    {Games::GameScreenView::GoIdleAnimation, 1.2f}});
    machine.Placeholder = Art::Icon("teal", "GO");
    view.AnimationMachine = &machine;
    Label(UiObject("Caption", machineFrame, {0.f, -135.f}, {480.f, 70.f}), "Pick a game", 44.f, DialogTextColor);
    // Placed at the same spot as the machine's skeleton and added after it, so the two coincide
    // when the token is shown.
    auto& token = UiObject("Token", machineFrame, {0.f, 20.f}, {120.f, 120.f});
    auto& tokenSkeleton = token.AddComponent<Platform::Anim::SkeletonGraphic>();
    tokenSkeleton.Player.Data = TintSkeleton("Token", {{Games::GameScreenView::TokenFlyAnimation, 0.5f}});
    tokenSkeleton.Placeholder = Art::CurrencyIcon(Art::Currency::Token);
    view.AnimationToken = &tokenSkeleton;
    // Hidden from the start; the view holds the skeleton and can reach the object through it.
    token.SetActive(false);

    // The cards, in a row; the first is copied for every further game.
    auto& cards = UiObject("Games", panel, {0.f, -250.f}, {900.f, 480.f});
    // Two cards land at -220 and 220 and take 840 of the row's 900. A third would need 1280, so a
    // longer list of games calls for a smaller step or narrower cards.
    cards.AddComponent<RowLayout>().Step = 440.f;
    auto& card = UiObject("Game", cards, {0.f, 0.f}, {400.f, 460.f});
    SlicedImage(card, Art::Panel("parchment"));
    auto& gameView = card.AddComponent<Games::GameView>();
    gameView.Icon = &AddImage(UiObject("Icon", card, {0.f, 40.f}, {260.f, 260.f}), nullptr);
    gameView.Button = &card.AddComponent<Platform::Ui::Button>();
    // The locked layer has the card's full size and is added after the icon so that it covers it.
    // The plate for the temporary unlock comes later still and stays readable over the shade.
    auto& locked = UiObject("Locked", card, {0.f, 0.f}, {400.f, 460.f});
    AddImage(locked, Art::RoundedRect()).Color = Color::Black().WithAlpha(0.55f);
    AddImage(UiObject("Lock", locked, {0.f, 40.f}, {140.f, 140.f}), Art::Icon("gray", "X"));
    gameView.LayerLocked = &locked;
    auto& tempUnlock = UiObject("TempUnlock", card, {0.f, -170.f}, {340.f, 80.f});
    SlicedImage(tempUnlock, Art::Panel("dark"));
    gameView.TextTempUnlock = &Label(tempUnlock, "", 40.f, White);
    view.GameViews = {&gameView};

    // No click handler is attached here. The button is known to the lobby by its name, so the name
    // has to stay as it is.
    TextButton(panel, "Back", {0.f, -640.f}, {400.f, 140.f}, "blue", "Back", 60.f);
    return root;
}

// The frame and the shared reward parts come from the common builder. The view has to exist before
// the parts can be assigned to it, and the collect label is set separately, after that.
std::shared_ptr<GameObject> BuildResultRewardDialog() {
    // The whole currency table is passed on, so a currency added to the table reaches this dialog
    // without a change here.
    const std::vector<Balance::CurrencyType> all(std::begin(Balance::CurrencyTypes), std::end(Balance::CurrencyTypes));
    auto parts = BuildRewardDialogParts("GameRewardDialog", "Level won!", all, true);
    auto& view = parts.root->AddComponent<Games::GameRewardDialogView>();
    parts.Assign(view);
    view.TextCollect = parts.collectLabel;
    return parts.root;
}

// Offers boosters above the rewards still to be won. The close button is bound to the view here,
// while a booster's button is handed to its own view.
std::shared_ptr<GameObject> BuildLostDialog() {
    auto [root, frame] = BuildDialogFrame("GameLostDialog", {860.f, 900.f});
    auto& view = root->AddComponent<Games::GameLostDialogView>();
    Label(UiObject("Title", *frame, {0.f, 370.f}, {760.f, 90.f}), "Out of moves", 60.f, DialogTitleColor);
    Label(UiObject("Offer", *frame, {0.f, 280.f}, {760.f, 70.f}), "A booster keeps you going:", 40.f, DialogTextColor);
    auto& boosters = UiObject("Boosters", *frame, {0.f, 150.f}, {800.f, 180.f});
    // Buttons are 200 wide and 240 apart, so three of them take 680 of the row's 800.
    boosters.AddComponent<RowLayout>().Step = 240.f;
    auto& booster = UiObject("Booster", boosters, {0.f, 0.f}, {200.f, 170.f});
    SlicedImage(booster, Art::Button("green"));
    auto& boosterView = booster.AddComponent<Games::GameBoosterView>();
    boosterView.Button = &booster.AddComponent<Platform::Ui::Button>();
    // An empty slot for the booster's picture, 100 by 100, the same size that RegisterBoosterIcon
    // gives its icons; change both together.
    boosterView.Root = &UiObject("Icon", booster, {0.f, 20.f}, {100.f, 100.f}).GetTransform();
    auto& free = UiObject("Free", booster, {60.f, 50.f}, {100.f, 90.f});
    SlicedImage(free, Art::Button("yellow"));
    boosterView.TextFreeCount = &Label(free, "", 26.f, White);
    boosterView.Price = &AddCurrencyValue(UiObject("Price", booster, {0.f, -55.f}, {160.f, 50.f}), 44.f, 32.f, White);
    view.BoosterViews = {&boosterView};
    Label(UiObject("Still", *frame, {0.f, 10.f}, {760.f, 70.f}), "Still to win:", 40.f, DialogTextColor);
    view.Rewards = &AddRewardList(*frame, {0.f, -140.f}, DialogTitleColor);
    auto close = TextButton(*frame, "Close", {0.f, -350.f}, {360.f, 130.f}, "blue", "Give up", 48.f);
    OnClick<&Games::GameLostDialogView::OnButtonCloseClick>(close.object, view);
    return root;
}

// The retry button carries its price inside itself, so the one object is both the button the view
// holds and the parent of the price.
std::shared_ptr<GameObject> BuildRetryDialog() {
    auto [root, frame] = BuildDialogFrame("GameRetryDialog", {760.f, 620.f});
    auto& view = root->AddComponent<Games::GameRetryDialogView>();
    Label(UiObject("Title", *frame, {0.f, 220.f}, {680.f, 90.f}), "Try again?", 60.f, DialogTitleColor);
    auto retry = TextButton(*frame, "Retry", {0.f, 30.f}, {420.f, 150.f}, "green", "Retry", 52.f);
    // The label moves up by 22 to make room for the price, which sits at -38 on the same button of
    // height 150.
    Rect(retry.label.GetGameObject()).SetAnchoredPosition({0.f, 22.f});
    view.ButtonRetry = retry.object.GetComponent<Platform::Ui::Button>();
    view.PriceRetry = &AddCurrencyValue(UiObject("Price", retry.object, {0.f, -38.f}, {200.f, 56.f}), 48.f, 36.f, White);
    OnClick<&Games::GameRetryDialogView::OnButtonRetryClick>(retry.object, view);
    auto close = TextButton(*frame, "Close", {0.f, -200.f}, {360.f, 120.f}, "blue", "Leave", 48.f);
    OnClick<&Games::GameRetryDialogView::OnButtonCloseClick>(close.object, view);
    return root;
}

// Both registrations are needed: the catalogue entry leads from the address to a template name,
// and the engine's templates lead from that name to the builder. One string serves as address and
// name, which keeps the two in step.
void RegisterTemplate(const char* address, Templates::Builder build) {
    Templates::Register(address, std::move(build));
    Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate(address, address);
}

// A booster's icon, as the hub's dialogs and panels load it: one picture at the booster's address, drawn
// when the icon is first loaded.
void RegisterBoosterIcon(const char* address, std::function<std::shared_ptr<const Platform::Render::Sprite>()> draw) {
    // The address is captured as a bare pointer, so it must outlive the registration. The callers
    // take it from constant tables of string literals, which last as long as the program; a
    // temporary string's characters would not.
    RegisterTemplate(address, [address, draw = std::move(draw)] {
        auto root = GameObject::CreateDetached<RectTransform>(address);
        Rect(*root).SetSizeDelta({100.f, 100.f});
        AddImage(*root, draw());
        return root;
    });
}

} // namespace

// Has to run before the first load of one of these addresses. The functions capture their table
// entry or figure by value, so they don't depend on the loop variables once the loops end.
void RegisterHubTemplates() {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    for (const auto& icon : GameIcons) {
        catalogue.RegisterSprite(icon.address, [icon] { return Art::Icon(icon.color, icon.label); });
    }
    for (const auto& icon : BoosterIcons) {
        RegisterBoosterIcon(icon.address, [icon] { return Art::Icon(icon.color, icon.label); });
    }
    // The orangery's boosters show the pictures of its own booster buttons.
    for (const auto& [address, figure] : OrangeryBoosterIcons) {
        RegisterBoosterIcon(address, [figure] { return Art::FigureSprite(figure); });
    }
    // The dialogs are registered under the service's own address constants, so the address asked
    // for and the address registered can't drift apart.
    RegisterTemplate(Games::GameService::RewardDialogAddress, &BuildResultRewardDialog);
    RegisterTemplate(Games::GameService::LostDialogAddress, &BuildLostDialog);
    RegisterTemplate(Games::GameService::RetryDialogAddress, &BuildRetryDialog);
}

// Gives the builder in the unnamed namespace a name other files can call. Each call builds a new,
// independent tree.
std::shared_ptr<GameObject> BuildGameSelectionScreen() {
    return BuildSelectionScreen();
}

// The installer is added whatever the production flag says; the flag decides about the debug
// options alone.
void AddHubToProjectContext(GameObject& projectContext, GameObject& debug) {
    projectContext.AddComponent<Games::GameMonoInstaller>();
    // The hub exists in production contexts only.
    if (Common::AProjectContextMonoInstaller::FindProductionFlag()) {
        debug.AddComponent<Games::GameServiceDebugger>();
    }
}

// Built straight onto the given canvas rather than registered as a template. The reward list is
// lowered by 30 to clear the caption: its currency row reaches up to 70, which is where the
// caption's box begins.
void AddGamePanel(GameObject& canvas) {
    auto& panel = UiObject("GamePanel", canvas, {0.f, 480.f}, {760.f, 260.f});
    SlicedImage(panel, Art::Panel("dark"));
    Label(UiObject("Caption", panel, {0.f, 95.f}, {700.f, 50.f}), "This level pays", 34.f, White);
    auto& view = panel.AddComponent<Games::GamePanelView>();
    view.Rewards = &AddRewardList(panel, {0.f, -30.f}, White);
}

} // namespace Fablegrove::App
