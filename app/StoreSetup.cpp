/*
 * Builds the store dialog in code and registers it with the icons its entries use.
 * BuildStoreDialog puts a scrolling list into a dialog frame and calls BuildCategory, which calls
 * BuildItem, so the template holds one category with one entry and the views get references to
 * their parts. RegisterStoreTemplates stores this builder and the icon drawers for later use,
 * while AddStoreToProjectContext adds the installers to the project context.
 */
#include "app/StoreSetup.h"

#include "app/UiParts.h"
#include "economy/hud/CurrencyValueView.h"
#include "economy/purchase/PurchaseMonoInstaller.h"
#include "economy/store/StoreCategoryView.h"
#include "economy/store/StoreDialogView.h"
#include "economy/store/StoreItemView.h"
#include "economy/store/StoreMonoInstaller.h"
#include "economy/store/StoreService.h"
#include "economy/store/StoreServiceDebugger.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Templates.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/RectMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"

#include <memory>
#include <string>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

// Used for the category and for the list's starting height, so that the content fits the one
// category of the template exactly.
constexpr float CategoryHeight = 440.f;
const Color Ink = Color::FromBytes(70, 44, 24);
const Color White(1.f, 1.f, 1.f);

// The icons the shipped store configuration names, drawn as the currency each entry sells.
constexpr struct {
    const char* address;
    Art::Currency currency;
} EntryIcons[] = {{"EnergySmallIcon", Art::Currency::Energy},
                  {"EnergyLargeIcon", Art::Currency::Energy},
                  {"HardSmallIcon", Art::Currency::Hard},
                  {"HardLargeIcon", Art::Currency::Hard}};

// A currency icon with its amount beside it.
Hud::CurrencyValueView& AddCurrencyValue(GameObject& parent, const std::string& name, Vector2 position,
                                         float fontSize, const Color& color) {
    auto& object = UiObject(name, parent, position, {200.f, 60.f});
    auto& view = object.AddComponent<Hud::CurrencyValueView>();
    // The icon covers x from -88 to -32 and the value from -30 to 90, so the two stand side by
    // side without overlapping.
    view.Icon = &AddImage(UiObject("Icon", object, {-60.f, 0.f}, {56.f, 56.f}), nullptr);
    view.ValueText = &Label(UiObject("Value", object, {30.f, 0.f}, {120.f, 56.f}), "", fontSize, color);
    return view;
}

// One entry: a plate that is its button, with the icon, title, what it grants and its price.
Store::StoreItemView& BuildItem(GameObject& category) {
    auto& object = UiObject("Item", category, {-260.f, -60.f}, {240.f, 340.f});
    // Anchor and pivot are both at the top, so -60 is the gap between the category's top and the
    // entry's. The entry ends at 60 + 340 = 400 of the category's 440. At -260 it stands 10 from
    // the left edge, with room in the row for two more at 0 and 260.
    Rect(object).SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    Rect(object).SetPivot({0.5f, 1.f});
    SlicedImage(object, Art::Panel("light"));
    auto& view = object.AddComponent<Store::StoreItemView>();
    // The button is on the entry's own object, so a tap anywhere on the plate counts; the green
    // price plate is only a picture.
    view.Button = &object.AddComponent<Platform::Ui::Button>();
    view.TextTitle = &Label(UiObject("Title", object, {0.f, 140.f}, {220.f, 50.f}), "", 30.f, Ink);
    view.Icon = &AddImage(UiObject("Icon", object, {0.f, 50.f}, {120.f, 120.f}), nullptr);
    view.RewardView = &AddCurrencyValue(object, "Reward", {0.f, -40.f}, 38.f, Ink);
    auto& price = UiObject("Price", object, {0.f, -120.f}, {200.f, 76.f});
    SlicedImage(price, Art::Button("green"));
    // The price in a currency and the price in real money lie on the same spot of the plate. Both
    // are built here and handed to the view, so showing the two at once would print one over the
    // other.
    view.PriceView = &AddCurrencyValue(price, "Virtual", {0.f, 0.f}, 34.f, White);
    view.TextReal = &Label(UiObject("Real", price, {0.f, 0.f}, {180.f, 60.f}), "", 34.f, White);
    return view;
}

// One category: its heading over a row of entries; the dialog stacks copies of it in the list.
Store::StoreCategoryView& BuildCategory(GameObject& content) {
    auto& object = UiObject("Category", content, {0.f, 0.f}, {780.f, CategoryHeight});
    Rect(object).SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    Rect(object).SetPivot({0.5f, 1.f});
    auto& view = object.AddComponent<Store::StoreCategoryView>();
    auto& name = UiObject("Name", object, {0.f, -30.f}, {700.f, 56.f});
    // Only the anchors move to the top and the pivot stays in the middle, so the 56 high heading
    // covers 2 to 58 below the category's top and ends just above the entries at 60.
    Rect(name).SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    view.TextName = &Label(name, "", 44.f, Ink);
    view.ItemViews = {&BuildItem(object)};
    return view;
}

// The store: the dialog frame with the title, the scrolling list of categories and the close button.
std::shared_ptr<GameObject> BuildStoreDialog() {
    auto [root, framePointer] = BuildDialogFrame("StoreDialog", {880.f, 1320.f});
    auto& frame = *framePointer;
    Label(UiObject("Title", frame, {0.f, 580.f}, {700.f, 90.f}), "Store", 64.f, Ink);

    auto& dialog = root->AddComponent<Store::StoreDialogView>();
    auto& list = UiObject("List", frame, {0.f, -10.f}, {820.f, 1000.f});
    SlicedImage(list, Art::Panel("light")).Color = Color(1.f, 1.f, 1.f, 0.5f);
    auto& viewport = GameObject::Create<RectTransform>("Viewport", list);
    Stretch(viewport, 12.f);
    viewport.AddComponent<Platform::Render::RectMask>();
    auto& content = GameObject::Create<RectTransform>("Content", viewport);
    // The content takes the viewport's full width and hangs from its top edge. With the pivot
    // there too, added height grows downwards and the first category stays in place.
    Rect(content).SetAnchors({0.f, 1.f}, {1.f, 1.f});
    Rect(content).SetPivot({0.5f, 1.f});
    Rect(content).SetSizeDelta({0.f, CategoryHeight});
    auto& scroll = list.AddComponent<Platform::Ui::ScrollRect>();
    // The categories are stacked, so the list scrolls up and down only.
    scroll.Horizontal = false;
    scroll.SetViewport(&Rect(viewport));
    scroll.SetContent(&Rect(content));
    dialog.Scroll = &scroll;
    dialog.CategoryViews = {&BuildCategory(content)};

    // The button's top is at -520 and the list ends at -510, so 10 stay free between them; a
    // taller list would run into the button.
    auto& close = UiObject("Close", frame, {0.f, -580.f}, {360.f, 120.f});
    SlicedImage(close, Art::Button("blue"));
    Label(close, "Close", 48.f, White);
    close.AddComponent<Platform::Ui::Button>();
    // The button closes this dialog through the view on the root, which is why the view is added
    // before the button is built.
    close.AddComponent<CloseDialogButton>().Dialog = &dialog;

    return root;
}

} // namespace

void RegisterStoreTemplates() {
    // Both calls are needed: the first stores the builder, the second lets the asset catalogue
    // find it by the same address.
    Templates::Register(Store::StoreService::StoreDialogAddress, &BuildStoreDialog);
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    catalogue.RegisterEngineTemplate(Store::StoreService::StoreDialogAddress, Store::StoreService::StoreDialogAddress);
    for (const auto& icon : EntryIcons) {
        // Copied so that each drawer holds its own currency and does not refer to the loop's
        // variable. The icon is drawn when the drawer is called, not here.
        const auto currency = icon.currency;
        catalogue.RegisterSprite(icon.address, [currency] { return Art::CurrencyIcon(currency); });
    }
}

void AddStoreToProjectContext(GameObject& projectContext, GameObject& debug) {
    // Both installers are added in every context; only the debug options depend on the production
    // flag.
    projectContext.AddComponent<Purchase::PurchaseMonoInstaller>();
    projectContext.AddComponent<Store::StoreMonoInstaller>();
    // The store's service exists in production contexts only.
    if (Common::AProjectContextMonoInstaller::FindProductionFlag()) {
        debug.AddComponent<Store::StoreServiceDebugger>();
    }
}

} // namespace Fablegrove::App
