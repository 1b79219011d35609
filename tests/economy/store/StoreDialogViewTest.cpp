/*
 * Opens a real store dialog over a fake model and fake services, and checks what it shows, where
 * it scrolls and what it reports. The fixture builds the view tree by hand, and each test fills
 * the model, opens the dialog on a category type and steps frames. The dialog gets its model
 * before the tests fill it, so it has to read the categories when it opens. Icons load over
 * several frames and the scroll waits for them, so a position is only meaningful after enough
 * steps.
 */
#include "economy/store/StoreDialogView.h"

#include "economy/store/StoreCategoryView.h"
#include "economy/store/StoreItemView.h"
#include "economy/store/StoreRecords.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/ui/ScrollRect.h"
#include "tests/flow/deeplink/DeeplinkTestDoubles.h"
#include "tests/framework/common/AssetViewFixture.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Store {
namespace {

using Platform::Engine::GameObject;
using Platform::Engine::RectTransform;

// Keeps the event names in the order sent and ignores the payloads, so a test can't check those
// here.
class RecordingSwrveService final : public Swrve::ISwrveService {
public:
    void SendCustomEvent(const std::string& eventName, const std::optional<Swrve::SwrvePayload>&) override {
        events.push_back(eventName);
    }
    std::vector<std::string> events;
};

// Tests assign the list directly and must do so before opening the dialog.
class FakeStoreModel final : public IStoreModel {
public:
    Platform::Core::ReadOnlyList<const IStoreCategory> Categories() const override { return categories; }
    std::vector<std::shared_ptr<StoreCategory>> categories;
};

// A product with just an id and a virtual price, enough for an entry to count as available.
std::shared_ptr<Purchase::Product> Sellable(const std::string& id) {
    auto product = std::make_shared<Purchase::Product>();
    product->SetId(id);
    product->SetPriceType(Purchase::ProductPriceType::Virtual);
    return product;
}

// "<type>:<name>:<priority>" with one available entry per product id given (none given: an entry whose
// product is missing, so the category is not available).
std::shared_ptr<StoreCategory> Category(StoreCategoryType type, const std::string& name, int priority,
                                        std::vector<std::pair<std::string, int>> entries) {
    auto category = std::make_shared<StoreCategory>();
    category->SetType(type);
    category->SetName(name);
    category->SetPriority(priority);
    std::vector<std::shared_ptr<StoreItem>> items;
    for (const auto& [productId, itemPriority] : entries) {
        auto item = std::make_shared<StoreItem>();
        item->SetProductId(productId);
        item->SetCategory(type);
        item->SetTitle(productId);
        // The fixture registers sprites for the ids a to e under this same path, so an entry with
        // another id has no icon to load.
        item->SetIconAsset("Icons/" + productId);
        item->SetPriority(itemPriority);
        // The id "missing" is the marker for an entry without a product; such an entry must not be
        // shown, whatever its priority.
        if (productId != "missing") {
            item->SetProduct(Sellable(productId));
        }
        items.push_back(item);
    }
    category->SetItems(std::move(items));
    return category;
}

// A store dialog built the way the game's template is: a scroll list whose content holds one category
// view (300 tall) with one entry view, each copied as needed.
class StoreDialogViewTest : public Testing::AssetViewTest {
protected:
    // The sprites are registered before any dialog exists, and the services MakeDialog passes on
    // are already there because the field initialisers run before this body.
    StoreDialogViewTest() {
        for (const std::string id : {"a", "b", "c", "d", "e"}) {
            Catalogue().RegisterSprite("Icons/" + id, [] { return std::make_shared<Platform::Render::Sprite>(); });
        }
        MakeDialog();
    }

    // A fresh dialog; the list shows 250 of the content's height at a time, its top at the content's top.
    void MakeDialog() {
        auto& root = GameObject::Create<RectTransform>("Store");
        dialog = &root.AddComponent<StoreDialogView>();
        // The qualified name reaches the base view's Init; the dialog's own Init, which takes the
        // model and the services, follows once the views are wired.
        dialog->AView::Init({}, analytics, instantiator);
        auto& list = GameObject::Create<RectTransform>("List", root);
        auto& viewport = GameObject::Create<RectTransform>("Viewport", list);
        auto& content = GameObject::Create<RectTransform>("Content", viewport);
        // The viewport is lower than a single category. Two categories make 600 of content, which
        // leaves 350 to scroll, enough to bring the second one, 300 down, to the top.
        viewport.GetComponent<RectTransform>()->SetSizeDelta({600.f, 250.f});
        // Anchoring and pivoting at the top edge makes the content's y the distance scrolled: 0 at
        // the start, 300 once one category has moved out above.
        content.GetComponent<RectTransform>()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        content.GetComponent<RectTransform>()->SetPivot({0.5f, 1.f});
        auto& scroll = list.AddComponent<Platform::Ui::ScrollRect>();
        scroll.SetViewport(viewport.GetComponent<RectTransform>());
        scroll.SetContent(content.GetComponent<RectTransform>());
        dialog->Scroll = &scroll;
        auto& categoryObject = GameObject::Create<RectTransform>("Category", content);
        categoryObject.GetComponent<RectTransform>()->SetSizeDelta({600.f, 300.f});
        auto& category = instantiator->InstantiateComponent<StoreCategoryView>(categoryObject);
        category.TextName = &GameObject::Create<RectTransform>("Name", categoryObject).AddComponent<Platform::Render::Text>();
        auto& itemObject = GameObject::Create<RectTransform>("Item", categoryObject);
        auto& item = instantiator->InstantiateComponent<StoreItemView>(itemObject);
        item.Icon = &itemObject.AddComponent<Platform::Render::Image>();
        category.ItemViews = {&item};
        // The dialog gets one category view with one entry view as its templates, so a test with
        // more categories or entries also covers the copying.
        dialog->CategoryViews = {&category};
        // Comes last, after the scroll list and the template views have been assigned.
        dialog->Init(model, purchases, swrve);
    }

    void OpenOn(StoreCategoryType category) {
        // The requested category is set before opening, as the dialog picks its index and scroll
        // target from it. The single step leaves the icons still loading, so tests of the scroll
        // position step further frames.
        dialog->SetDialogData(category);
        dialog->Open();
        Step();
    }

    // Gives one line for each active category view, such as "Energy: a b", in the order of the
    // dialog's view list rather than by position on screen. Inactive views are skipped, both
    // categories and entries.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& view : dialog->CategoryViews) {
            if (!view->GetGameObject().ActiveSelf()) {
                continue;
            }
            std::string line = view->TextName->Value + ":";
            for (const auto& item : view->ItemViews) {
                if (item->GetGameObject().ActiveSelf()) {
                    line += " " + item->Item()->ProductId();
                }
            }
            shown.push_back(line);
        }
        return shown;
    }

    float ContentY() const { return dialog->Scroll->Content()->AnchoredPosition().y; }

    Testing::FakeAnalyticsService& Analytics() const { return *analytics; }

    std::shared_ptr<Testing::FakeAnalyticsService> analytics = std::make_shared<Testing::FakeAnalyticsService>();
    std::shared_ptr<FakeStoreModel> model = std::make_shared<FakeStoreModel>();
    std::shared_ptr<Deeplink::Testing::FakePurchaseService> purchases =
        std::make_shared<Deeplink::Testing::FakePurchaseService>(Purchase::PurchaseServiceStatus::Ready);
    std::shared_ptr<RecordingSwrveService> swrve = std::make_shared<RecordingSwrveService>();
    // Points to the component on the newest store object; the fixture does not own it, and
    // MakeDialog redirects it.
    StoreDialogView* dialog = nullptr;
};

// Gems and More energy share priority 1 and keep the order of the model. The Empty category would
// tie for first place but has no available entry, so it is left out, as is the missing entry of
// Gems despite its priority 0. Two shown categories have the requested type, and the index is that
// of the first.
TEST_F(StoreDialogViewTest, AvailableCategoriesAndEntriesShowByPriorityEqualOnesInTheirOrder) {
    model->categories = {Category(StoreCategoryType::Hard, "Gems", 1, {{"c", 2}, {"d", 1}, {"missing", 0}}),
                         Category(StoreCategoryType::Energy, "Empty", 0, {{"missing", 0}}),
                         Category(StoreCategoryType::Energy, "Energy", 0, {{"a", 0}, {"b", 0}}),
                         Category(StoreCategoryType::Energy, "More energy", 1, {{"e", 0}})};
    OpenOn(StoreCategoryType::Energy);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Energy: a b", "Gems: d c", "More energy: e"}));
    EXPECT_EQ(dialog->CategoryIndex(), 0);
    // The categories stack one under the other.
    EXPECT_FLOAT_EQ(dialog->CategoryViews[1]->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition().y,
                    -300.f);
}

// The index is known as soon as the dialog opens, but the scroll has to wait: after one step the
// content is still at 0, and three more frames bring it to 300, the height of the Energy category.
TEST_F(StoreDialogViewTest, OpensScrolledToTheRequestedCategoryOnceEveryIconHasLoaded) {
    model->categories = {Category(StoreCategoryType::Energy, "Energy", 0, {{"a", 0}, {"b", 1}}),
                         Category(StoreCategoryType::Hard, "Gems", 1, {{"c", 0}})};
    OpenOn(StoreCategoryType::Hard);
    EXPECT_EQ(dialog->CategoryIndex(), 1);
    EXPECT_FLOAT_EQ(ContentY(), 0.f) << "not before the icons are in";
    StepFrames(3);
    EXPECT_FLOAT_EQ(ContentY(), 300.f) << "by the height of the category above";
}

TEST_F(StoreDialogViewTest, OpeningOnTheFirstCategoryOrOnOneNotShownDoesNotScroll) {
    for (const auto category : {StoreCategoryType::Energy, StoreCategoryType::Hard}) {
        // A new dialog for each round keeps the scroll position and index of the first from
        // deciding the second.
        MakeDialog();
        model->categories = {Category(StoreCategoryType::Energy, "Energy", 0, {{"a", 0}})};
        OpenOn(category);
        StepFrames(3);
        EXPECT_FLOAT_EQ(ContentY(), 0.f) << static_cast<int>(category);
        // A category that is not shown gives -1, not a fallback to the first one.
        EXPECT_EQ(dialog->CategoryIndex(), category == StoreCategoryType::Energy ? 0 : -1);
    }
}

TEST_F(StoreDialogViewTest, ClosingReportsWhetherAnEntryWasPressedAndPressingBuysIt) {
    model->categories = {Category(StoreCategoryType::Energy, "Energy", 0, {{"a", 0}})};
    OpenOn(StoreCategoryType::Energy);
    EXPECT_EQ(Analytics().Names(), (std::vector<std::string>{"StoreOpened"}));
    // The key has to be present with an empty value; at() would throw if it were left out.
    EXPECT_FALSE(Analytics().events[0].second.at("GameState").HasValue());
    // Nothing has been pressed yet, so the first close reports no purchase.
    dialog->Closed();
    EXPECT_EQ(Analytics().Names().back(), "StoreNoPurchaseClosed");
    EXPECT_EQ(swrve->events, (std::vector<std::string>{"Store.closed"}));

    // The press goes through the purchase call without a callback. The second close, on the same
    // dialog without reopening it, then reports a purchase, so it is the press that changes the
    // event.
    dialog->CategoryViews[0]->ItemViews[0]->OnButtonClick();
    EXPECT_EQ(purchases->purchased, (std::vector<std::string>{"a"}));
    EXPECT_EQ(purchases->withCallback, 0);
    dialog->Closed();
    EXPECT_EQ(Analytics().Names().back(), "StorePurchaseClosed");
}

// Decimals appear just as far as the value needs them: 10 has no decimal point and 19.5 is not
// padded to two places.
TEST(StoreItemViewTest, RealPricesAreWrittenAsPlainDecimals) {
    EXPECT_EQ(StoreItemView::FormatRealPrice(4.99), "4.99");
    EXPECT_EQ(StoreItemView::FormatRealPrice(0.99), "0.99");
    EXPECT_EQ(StoreItemView::FormatRealPrice(10), "10");
    EXPECT_EQ(StoreItemView::FormatRealPrice(19.5), "19.5");
}

} // namespace
} // namespace Quillmoor::Fablegrove::Store
