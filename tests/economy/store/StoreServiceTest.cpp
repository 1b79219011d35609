/*
 * Runs the real store service, model and network service in a container, against a scripted server
 * and doubles for the dialogs, the purchase service and the clock. Products go into the purchase
 * model before a layout is loaded, because a layout item names its product by id alone. One test
 * loads a layout and reads the model back as text, one opens and closes the store directly, and
 * one reaches it only through shortages reported by the balance service. Dialog requests are
 * recorded, and running a recorded request's prepare step on a fresh view tells which category it
 * was for.
 */
#include "economy/store/StoreService.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "economy/purchase/PurchaseModel.h"
#include "economy/store/StoreDialogView.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StoreNetworkService.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/flow/deeplink/DeeplinkTestDoubles.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Store {
namespace {

using Balance::CurrencyType;
using Network::Testing::Reply;
using Purchase::PurchaseServiceStatus;

// Only the id and the kind of price vary. The price is 10 Hard for each product, a Real one
// included.
std::shared_ptr<Purchase::Product> MakeProduct(const std::string& id, Purchase::ProductPriceType priceType) {
    auto product = std::make_shared<Purchase::Product>();
    product->SetId(id);
    product->SetPriceType(priceType);
    product->SetCurrencyType(CurrencyType::Hard);
    product->SetPriceValue(10);
    return product;
}

// The store's resource against the loopback game server with a catalogue of three products, the real
// balance service (whose shortages the store answers) and recording dialogs.
class StoreServiceTest : public Network::Testing::NetworkTest {
protected:
    // The bindings come first, then the roots are resolved and initialized, and only then are the
    // store and its model fetched. The dialog and purchase doubles are bound as instances, so the
    // objects a test changes or reads are the ones the services use.
    StoreServiceTest() {
        BindNetworkDependencies(container);
        container.Bind<CustomTime::API::IGameClock>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeGameClock>(Balance::Testing::Start));
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogService);
        container.Bind<Purchase::IPurchaseService>().FromInstance(purchases);
        container.BindInterfacesAndSelfTo<Purchase::PurchaseModel>().AsSingle();
        container.BindInterfacesTo<StoreNetworkService>().AsSingle();
        container.BindInterfacesAndSelfTo<StoreModel>().AsSingle();
        container.BindInterfacesAndSelfTo<StoreService>().AsSingle();
        container.ResolveRoots();
        container.Initialize();
        store = container.Resolve<StoreService>();
        model = container.Resolve<StoreModel>();
        // No product here has the id "unknown", which the layout test needs for its item without a
        // product.
        container.Resolve<Purchase::PurchaseModel>()->SetData(
            {MakeProduct("energy_small", Purchase::ProductPriceType::Virtual),
             MakeProduct("energy_large", Purchase::ProductPriceType::Virtual),
             MakeProduct("gems", Purchase::ProductPriceType::Real)});
    }
    // The destructor body runs before the members go, so the doubles and the fetched services
    // still exist while the container shuts down.
    ~StoreServiceTest() override { container.Dispose(); }

    // The categories the store would open on, as "<name>: <product> <product>".
    std::vector<std::string> Categories() const {
        std::vector<std::string> categories;
        for (const auto& category : model->Categories()) {
            std::string line = category->Name() + ":";
            for (const auto& item : category->Items()) {
                line += " ";
                line += item->ProductId();
                // The mark follows the id without a space, so a missing product reads as
                // "unknown(not available)".
                line += item->IsAvailable() ? "" : "(not available)";
            }
            categories.push_back(line);
        }
        return categories;
    }

    // The category a store dialog request was opened on.
    StoreCategoryType OpenedOn(const Dialogs::Testing::RecordingDialogService::Shown& shown) {
        // The recorded request carries its category only inside its prepare step, so that step has
        // to run on a view before DialogData is read.
        auto& view = Platform::Engine::GameObject::Create("Store").AddComponent<StoreDialogView>();
        shown.prepare(view);
        return view.DialogData();
    }

    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogService =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<Deeplink::Testing::FakePurchaseService> purchases =
        std::make_shared<Deeplink::Testing::FakePurchaseService>(PurchaseServiceStatus::Ready);
    Platform::Di::DiContainer container;
    std::shared_ptr<StoreService> store;
    std::shared_ptr<StoreModel> model;
};

TEST_F(StoreServiceTest, TheLayoutPutsEachItemUnderItsCategoryAndLinksItToItsProduct) {
    Platform::Testing::LogCapture log;
    // The three energy items spell their category as "energy", 0 and "Energy", and all of them
    // land in the one listed category. energy_large has priority 1 and still comes before the
    // items with priority 0. The gems product exists, but its category "hard" is not listed, so
    // the item goes.
    server.Script("/api/purchases/configs", {Reply{.body = R"({
      "items": [
        {"productId": "energy_large", "category": "energy", "title": "Lots", "iconAsset": "L", "priority": 1},
        {"productId": "gems", "category": "hard", "title": "Gems", "iconAsset": "G", "priority": 0},
        {"productId": "unknown", "category": 0, "title": "?", "iconAsset": "U", "priority": 0},
        {"productId": "energy_small", "category": "Energy", "title": "Some", "iconAsset": "S", "priority": 0}
      ],
      "categories": [{"type": "energy", "name": "Energy", "priority": 0}]
    })"}});
    auto load = store->GetDataAsync({});
    RunUntilDone(load);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Energy: energy_large unknown(not available) energy_small"}))
        << "in the reply's order; an item of a category the reply does not list is dropped";
    // An item without a product is kept and marked, at the cost of one logged error. Its category
    // still counts as available, having two other items with products.
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Failed to get product: unknown"), 1u);
    EXPECT_TRUE(model->Categories()[0]->IsAvailable());

    // A failed load keeps what there is.
    Platform::Tasks::CancellationTokenSource cancel;
    // The delay of a second keeps the reply outstanding when the cancel comes, so it hits a
    // running load. This reply lists no categories, so the single one counted below can only be
    // left from the first load.
    server.Script("/api/purchases/configs", {Reply{.body = "{}", .delayMilliseconds = 1000}});
    auto cancelled = store->GetDataAsync(cancel.Token());
    cancel.Cancel();
    RunUntilDone(cancelled);
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_EQ(Categories().size(), 1u);
}

TEST_F(StoreServiceTest, OpenShowsOneStoreDialogAtATimeAndOnlyWhenPurchasesAreReady) {
    Platform::Testing::LogCapture log;
    // The status is changed on the double after the store was built, so Open has to look at it on
    // each call and not just once at the start.
    purchases->status = PurchaseServiceStatus::Init;
    store->Open(StoreCategoryType::Energy);
    EXPECT_TRUE(dialogService->shown.empty());
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Warning, "Purchase service is not ready: status=Init"), 1u);

    purchases->status = PurchaseServiceStatus::Ready;
    // The second call meets an open store: it neither adds a dialog nor moves the first one from
    // Hard to Energy.
    store->Open(StoreCategoryType::Hard);
    store->Open(StoreCategoryType::Energy);
    ASSERT_EQ(dialogService->shown.size(), 1u);
    EXPECT_EQ(OpenedOn(dialogService->shown[0]), StoreCategoryType::Hard);
    EXPECT_FALSE(dialogService->shown[0].placement.IsQueued);
    EXPECT_TRUE(store->IsOpen());

    // Disposing the handle stands for the dialog closing. The store counts as closed at once, with
    // no frame run in between.
    dialogService->shown[0].handle->Dispose();
    EXPECT_FALSE(store->IsOpen());
    store->Open(StoreCategoryType::Energy);
    EXPECT_EQ(dialogService->shown.size(), 2u) << "open again once the first is gone";

    // The open dialog has to go before the last call. Otherwise Open would stop at the store that
    // is already open and the refusal would never be reached.
    dialogService->refuse = true;
    dialogService->shown[1].handle->Dispose();
    store->Open(StoreCategoryType::Energy);
    EXPECT_FALSE(store->IsOpen()) << "a refused request leaves the store closed";
}

TEST_F(StoreServiceTest, AShortageOpensTheStoreOnItsCategoryOrShowsTheShortageDialog) {
    const auto balance = container.Resolve<Balance::BalanceService>();
    struct Case {
        CurrencyType type;
        const char* view;
        // Empty when the shortage is answered by the shortage dialog, which has no category to
        // compare.
        std::optional<StoreCategoryType> category;
    };
    // A Token shortage opens the store on Energy, so the category does not simply mirror the
    // currency. Star and Dust lead to no store category.
    const Case cases[] = {{CurrencyType::Energy, "StoreDialogView", StoreCategoryType::Energy},
                          {CurrencyType::Token, "StoreDialogView", StoreCategoryType::Energy},
                          {CurrencyType::Hard, "StoreDialogView", StoreCategoryType::Hard},
                          {CurrencyType::Star, "NotEnoughCurrencyDialogView", std::nullopt},
                          {CurrencyType::Dust, "NotEnoughCurrencyDialogView", std::nullopt}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the first entry is the request this shortage caused.
        dialogService->shown.clear();
        // Nothing has been credited, so asking for 1 already falls short. The store is not called
        // here: it reacts to the shortage the balance service reports.
        EXPECT_FALSE(balance->ValidateEnoughCurrency(c.type, 1));
        ASSERT_EQ(dialogService->shown.size(), 1u) << Balance::ToString(c.type);
        const auto& shown = dialogService->shown[0];
        // Searched for instead of compared, so a type name with its namespace in front matches as
        // well.
        EXPECT_NE(shown.viewType.find(c.view), std::string::npos) << Balance::ToString(c.type);
        if (c.category) {
            EXPECT_EQ(OpenedOn(shown), *c.category) << Balance::ToString(c.type);
            // Closes the store again. Left open after Energy, it would ignore the Token shortage
            // and the next case would find no request.
            shown.handle->Dispose();
        }
    }
}

} // namespace
} // namespace Quillmoor::Fablegrove::Store
