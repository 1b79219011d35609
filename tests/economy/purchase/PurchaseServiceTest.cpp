#include "economy/purchase/PurchaseService.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/purchase/PurchaseModel.h"
#include "economy/purchase/PurchaseNetworkService.h"
#include "economy/reward/RewardNetworkService.h"
#include "economy/reward/RewardService.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/presentation/loadingscreen/RecordingLoadingScreen.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Purchase {
namespace {

using Balance::CurrencyType;
using Balance::Testing::Start;
using Network::Testing::Reply;

// Four products: 50 Hard for 100 Energy, 13 Hard (12.2 rounded up) for 20 Energy, 5 Hard for nothing, and
// gems for real money.
constexpr const char* Catalogue = R"([
  {"id": "energy_pack", "priceType": "virtual", "priceValue": 50, "currencyType": "hard",
   "reward": {"currency": [{"type": "energy", "value": 100}]}},
  {"id": "odd_price", "priceType": "virtual", "priceValue": 12.2, "currencyType": "hard",
   "reward": {"currency": [{"type": "energy", "value": 20}]}},
  {"id": "nothing", "priceType": "virtual", "priceValue": 5, "currencyType": "hard"},
  {"id": "gems", "_storeSpecificIds": {"google": "store.gems"}, "priceType": "real", "priceValue": 4.99,
   "currencyType": "hard", "reward": {"currency": [{"type": "hard", "value": 100}]}}
])";

// The server's balance after a purchase, stamped after the local state.
std::string PurchaseReply(std::int64_t hard, std::int64_t energy) {
    // The values are totals, not changes: a caller passes what is left after the purchase. For
    // energy_pack that is 60 - 50 = 10 Hard and 10 + 100 = 110 Energy, hence PurchaseReply(10,
    // 110).
    std::string reply = R"({"balance":{"updateTime":"2026-03-01T13:00:00.000Z","currencyStates":{"hard":{"value":)";
    reply += std::to_string(hard);
    reply += R"(},"energy":{"value":)";
    reply += std::to_string(energy);
    reply += R"(}}},"inventory":{"items":[]}})";
    return reply;
}

// The real purchase and reward resources against the loopback game server, the real balance and bag, and
// recording stand-ins of the dialogs, the HUD and the loading screen. The player has 60 Hard and 10 Energy.
class PurchaseServiceTest : public Network::Testing::NetworkTest {
protected:
    PurchaseServiceTest() {
        BindNetworkDependencies(container);
        // Binding by instance keeps the fixture's pointer and the one the services receive on the
        // same object, which is how a test can read what a service recorded there.
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        container.BindInterfacesAndSelfTo<Inventory::InventoryModel>().AsSingle();
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogService);
        container.Bind<Hud::IHudService>().FromInstance(hud);
        container.Bind<LoadingScreen::ILoadingScreenService>().FromInstance(screen);
        container.BindInterfacesAndSelfTo<Reward::RewardNetworkService>().AsSingle();
        container.BindInterfacesAndSelfTo<Reward::RewardService>().AsSingle();
        container.BindInterfacesTo<PurchaseNetworkService>().AsSingle();
        container.BindInterfacesAndSelfTo<PurchaseModel>().AsSingle();
        container.BindInterfacesAndSelfTo<PurchaseService>().AsSingle();
        // Comes after the last binding, since the services are built from what is bound by now;
        // the pointers below can be fetched only from here on.
        container.ResolveRoots();
        container.Initialize();
        purchases = container.Resolve<PurchaseService>();
        balance = container.Resolve<Balance::BalanceModel>();
        // The service is bound by its interface, and the cast leads back to the fake whose events
        // and statistics the tests read. For any other implementation the result would be null,
        // and Event would have nothing to look through.
        analytics = std::dynamic_pointer_cast<Fablegrove::Testing::FakeAnalyticsService>(
            container.Resolve<Analytics::IAnalyticsService>());
        // 60 Hard pays for energy_pack (50) or odd_price (13) but not for both, which would take
        // 63.
        balance->UpdateBalanceState(
            Balance::Testing::BalanceAt(Start, {{CurrencyType::Energy, 10}, {CurrencyType::Hard, 60}}), true);
        // Subscribed after Initialize, so statusChanges tells only what happened from here on.
        statuses = purchases->StatusChanged.Subscribe([this](PurchaseServiceStatus status) {
            statusChanges.push_back(status);
        });
    }
    ~PurchaseServiceTest() override { container.Dispose(); }

    // Can be called again in one test, as it scripts its own reply. A failed assertion here leaves
    // only this helper: the test is marked as failed but its remaining lines still run.
    void LoadCatalogue() {
        server.Script("/api/purchases/products", {Reply{.body = Catalogue}});
        auto load = purchases->InitializeAsync({});
        RunUntilDone(load);
        ASSERT_EQ(purchases->Status(), PurchaseServiceStatus::Ready);
    }

    // Buys and waits until the purchase has told how it ended.
    std::optional<PurchaseStatus> Buy(const std::string& productId) {
        std::optional<PurchaseStatus> outcome;
        purchases->PurchaseProduct(productId, [&outcome](PurchaseStatus status) { outcome = status; });
        // Two things end the wait: the callback or a dialog in shown. A purchase with a reward
        // shows its dialog and may not have called back yet, so the result can be empty. Error
        // dialogs are recorded in infoDialogs and do not end the wait, while a dialog left in
        // shown by an earlier purchase would end it at once.
        RunUntil([&] { return outcome.has_value() || !dialogService->shown.empty(); });
        return outcome;
    }

    // Gives the first event of that name, or null. The pointer leads into the fake's own list, so
    // it must not be used after that list is cleared, and a test that buys repeatedly has to clear
    // the list between purchases to see the newest event.
    const Analytics::AnalyticsProperties* Event(const std::string& name) const {
        for (const auto& [eventName, properties] : analytics->events) {
            if (eventName == name) {
                return &properties;
            }
        }
        return nullptr;
    }

    // Catalogue loads go to the longer products path and are not counted, so zero means that no
    // purchase was sent.
    std::size_t PurchaseRequests() const { return server.RequestsTo("/api/purchases").size(); }

    // Starts at the moment that is also stamped on the local balance.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogService =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<Hud::Testing::RecordingHudService> hud = std::make_shared<Hud::Testing::RecordingHudService>();
    std::shared_ptr<Fablegrove::Testing::RecordingLoadingScreen> screen =
        std::make_shared<Fablegrove::Testing::RecordingLoadingScreen>();
    Platform::Di::DiContainer container;
    std::shared_ptr<PurchaseService> purchases;
    std::shared_ptr<Balance::BalanceModel> balance;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics;
    std::vector<PurchaseServiceStatus> statusChanges;
    // Declared after statusChanges and therefore destroyed before it, so the callback cannot
    // outlive the vector it writes to.
    Platform::Core::Subscription statuses;
};

TEST_F(PurchaseServiceTest, BeforeTheCatalogueEveryProductIsUnknownThenItIsReadyOnce) {
    Platform::Testing::LogCapture log;
    EXPECT_EQ(purchases->Status(), PurchaseServiceStatus::Init);
    // The id is a valid one; it fails only because no catalogue has been loaded yet.
    EXPECT_EQ(Buy("energy_pack"), PurchaseStatus::Failed);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Failed to get product: energy_pack"), 1u);

    LoadCatalogue();
    // The status is Ready already, and a status that stays the same is not announced, so
    // statusChanges still holds one entry.
    LoadCatalogue();
    EXPECT_EQ(statusChanges, (std::vector<PurchaseServiceStatus>{PurchaseServiceStatus::Ready}));
    const auto* product = container.Resolve<PurchaseModel>()->TryGetProduct("odd_price").get();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->Value(), 13) << "the price rounded up";
    EXPECT_EQ(product->StoreSpecificId(), "odd_price") << "no app-store ids: the product's own";
    // This product carries a google id, which takes the place of its own id "gems".
    EXPECT_EQ(container.Resolve<PurchaseModel>()->TryGetProduct("gems")->StoreSpecificId(), "store.gems");
}

TEST_F(PurchaseServiceTest, ACatalogueThatCannotBeUsedMakesPurchasesNotAvailableAndACancelledLoadChangesNothing) {
    Platform::Testing::LogCapture log;
    Platform::Tasks::CancellationTokenSource cancel;
    // The delay keeps the reply outstanding, so the cancellation meets a load in flight and not a
    // finished one.
    server.Script("/api/purchases/products", {Reply{.body = Catalogue, .delayMilliseconds = 2000}});
    auto cancelled = purchases->InitializeAsync(cancel.Token());
    cancel.Cancel();
    RunUntilDone(cancelled);
    // A cancelled load completes normally, so its awaiter has no exception to catch, and the
    // status stays at Init, from which the next load can start.
    EXPECT_TRUE(cancelled.IsCompletedSuccessfully());
    EXPECT_EQ(purchases->Status(), PurchaseServiceStatus::Init);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u) << "a cancellation is no error";

    // Two entries with one id spoil the whole catalogue, not just the second entry. The task still
    // succeeds: the failure is told by the status and by one logged error that names the id.
    server.Script("/api/purchases/products", {Reply{.body = R"([{"id":"twice"},{"id":"twice"}])"}});
    auto twice = purchases->InitializeAsync({});
    RunUntilDone(twice);
    EXPECT_TRUE(twice.IsCompletedSuccessfully());
    // The single entry also shows that the cancelled load before it announced nothing.
    EXPECT_EQ(statusChanges, (std::vector<PurchaseServiceStatus>{PurchaseServiceStatus::NotAvailable}));
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "twice"), 1u);
}

TEST_F(PurchaseServiceTest, APurchaseTakesThePriceAdoptsTheServersBalanceAndShowsTheRewardUnderAHudHold) {
    LoadCatalogue();
    server.Script("/api/purchases", {Reply{.body = PurchaseReply(10, 110)}});
    // The callback may be empty; this test reads the outcome from the dialog and the events.
    purchases->PurchaseProduct("energy_pack", {});
    // Checked before the loop is pumped: the screen has to be up when PurchaseProduct returns, or
    // there would be a moment in which the player could tap again.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"show Transparent"})) << "input blocked while it is sent";
    ASSERT_TRUE(RunUntil([&] { return !dialogService->shown.empty(); }));

    const auto requests = server.RequestsTo("/api/purchases");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PATCH");
    EXPECT_EQ(requests[0].body, R"({"productId":"energy_pack"})");
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"show Transparent", "hide"}));
    EXPECT_EQ(hud->holds, 1);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 10);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 110);
    EXPECT_EQ(dialogService->shown[0].viewType.find("GenericRewardDialogView") != std::string::npos, true);
    EXPECT_EQ(analytics->Stats().at("ProductId").ToText(), "energy_pack") << "for the dialog's own events";

    const auto* started = Event("PurchaseStarted");
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->at("ProductId").ToText(), "energy_pack");
    EXPECT_FALSE(started->at("PurchaseId").HasValue()) << "filled from the statistic when sent";
    EXPECT_EQ(started->at("StoreProductId").ToText(), "energy_pack");
    const auto* completed = Event("PurchaseCompleted");
    ASSERT_NE(completed, nullptr);
    // Compared as text, so the order of the keys and the null values count too. The deltas come
    // from the product: -50 is its price in Hard, 100 its reward in Energy.
    EXPECT_EQ(Analytics::ToJson(*completed).dump(),
              R"({"ProductId":"energy_pack","PurchaseId":null,"GameState":null,"StoreProductId":"energy_pack",)"
              R"("Hard":null,"HardDelta":-50,"Energy":null,"EnergyDelta":100})");
    EXPECT_FALSE(analytics->Stats().contains("PurchaseId")) << "the purchase is over";

    // Disposing the handle stands for the closing of the dialog. The hold taken for the reward is
    // given back only after that, and some turns of the loop later, hence the wait.
    dialogService->shown[0].handle->Dispose();
    ASSERT_TRUE(RunUntil([&] { return hud->holds == 0; }));
    EXPECT_EQ(hud->strayReleases, 0);
}

TEST_F(PurchaseServiceTest, WithTooLittleOfTheCurrencyNothingIsSentAndTheShortageIsReported) {
    LoadCatalogue();
    // 12 Hard is one short of the rounded price. Had 12.2 been cut down to 12, the purchase would
    // go through.
    balance->UpdateBalanceState(Balance::Testing::BalanceAt(Start, {{CurrencyType::Hard, 12}}), true);
    std::vector<CurrencyType> shortages;
    auto shortage = container.Resolve<Balance::BalanceService>()->NotEnoughCurrency.Subscribe(
        [&shortages](CurrencyType type) { shortages.push_back(type); });

    EXPECT_EQ(Buy("odd_price"), PurchaseStatus::Failed) << "13 Hard, not 12.2";
    // The shortage is found before the loading screen is shown or a request is made, and it counts
    // as no failed purchase in analytics: the player gets the dialog and listeners get the
    // currency type.
    EXPECT_EQ(PurchaseRequests(), 0u);
    EXPECT_EQ(shortages, (std::vector<CurrencyType>{CurrencyType::Hard}));
    ASSERT_EQ(dialogService->shown.size(), 1u);
    EXPECT_NE(dialogService->shown[0].viewType.find("NotEnoughCurrencyDialogView"), std::string::npos);
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_EQ(Event("PurchaseFailed"), nullptr);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 12);
}

TEST_F(PurchaseServiceTest, ProductsThatCannotBeBoughtFailWithTheirReasonAndTheErrorDialog) {
    LoadCatalogue();
    // Created after the load, so the counts below cover the purchases alone.
    Platform::Testing::LogCapture log;
    // The store id can be reported only where the id leads to a product: "gems" exists but is sold
    // for real money, while the other two lead to nothing.
    struct Case {
        const char* productId;
        const char* error;
        bool hasStoreProductId;
    };
    const Case cases[] = {{"", "Empty product id", false},
                          {"missing", "Product does not exist", false},
                          {"gems", "Native product is not available", true}};
    for (const auto& c : cases) {
        // Without this, Event would find the failure of the previous case, as it returns the first
        // match, and infoDialogs would grow past the one dialog expected per purchase.
        analytics->events.clear();
        dialogService->infoDialogs.clear();
        EXPECT_EQ(Buy(c.productId), PurchaseStatus::Failed) << c.productId;
        const auto* failed = Event("PurchaseFailed");
        ASSERT_NE(failed, nullptr) << c.productId;
        EXPECT_EQ(failed->at("Error").ToText(), c.error);
        EXPECT_EQ(failed->contains("StoreProductId"), c.hasStoreProductId) << c.productId;
        EXPECT_EQ(dialogService->infoDialogs.size(), 1u) << "the error dialog";
        EXPECT_TRUE(dialogService->infoDialogs[0].placement.IsOverlay);
        // With the empty id the line has two spaces in a row: "Product  purchase failed: Empty
        // product id".
        std::string line = "Product ";
        line += c.productId;
        line += " purchase failed: ";
        line += c.error;
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, line), 1u);
    }
    // A missing product leaves two errors, this one from the lookup and the one above from the
    // failed purchase.
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Failed to get product: missing"), 1u);
    EXPECT_EQ(PurchaseRequests(), 0u);
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_FALSE(analytics->Stats().contains("PurchaseId"));
}

TEST_F(PurchaseServiceTest, ARefusalOrAnEndedRequestReleasesTheLoadingScreenAndChargesNothing) {
    LoadCatalogue();
    Platform::Testing::LogCapture log;
    // The server says no ({}): the purchase did not happen.
    server.Script("/api/purchases", {Reply{.body = "{}"}});
    // A refusal is an ordinary reply, so the purchase ends through its callback. The 500 further
    // down is different: it keeps the purchase pending behind a dialog.
    EXPECT_EQ(Buy("energy_pack"), PurchaseStatus::Failed);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"show Transparent", "hide"}));
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 60);
    ASSERT_NE(Event("PurchaseFailed"), nullptr);
    EXPECT_EQ(hud->holds, 0);

    // A request the server keeps failing is sent again after its dialog until the service ends.
    screen->calls.clear();
    // Keeps the network dialog open, so the request rests between two tries and the service can be
    // ended in the middle of a purchase.
    holdDialogs = true;
    server.Script("/api/purchases", {Reply{.status = 500}});
    purchases->PurchaseProduct("energy_pack", {});
    ASSERT_TRUE(RunUntil([&] { return openDialog.has_value(); }));
    // The failed try may have logged errors of its own, so the count after Dispose is compared
    // with this one and not with zero.
    const auto errorsBefore = log.Count(Platform::Core::ConsoleLevel::Error, "purchase");
    purchases->Dispose();
    // Read without pumping the loop: Dispose itself has to release the loading screen.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"show Transparent", "hide"}));
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "purchase"), errorsBefore) << "an end is no error";
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 60);
}

TEST_F(PurchaseServiceTest, AProductWithoutRewardShowsNoDialogAndReleasesTheHudAtOnce) {
    LoadCatalogue();
    // 60 Hard less the price of 5 leaves 55, and Energy stays at 10.
    server.Script("/api/purchases", {Reply{.body = PurchaseReply(55, 10)}});
    EXPECT_EQ(Buy("nothing"), PurchaseStatus::Completed);
    EXPECT_TRUE(dialogService->shown.empty());
    // There is no dialog whose closing could release the HUD, so no hold may be left when the
    // callback reports the end.
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(hud->strayReleases, 0);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 55);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Purchase
