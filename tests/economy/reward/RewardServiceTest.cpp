/*
 * Drives the reward service through its three ways of granting: fetching a reward by id from a
 * loopback server, granting a local reward, and taking over a server result already in hand. A
 * fetch adopts the balance and bag of the reply, opens a dialog and keeps the HUD on hold until
 * that dialog is gone. The container's service and those from MakeService share one balance, one
 * bag and the same recorders, so values and counts carry over within a test. Asynchronous work
 * moves on through Step and RunUntil, which therefore stand between a call and the checks of its
 * effects.
 */
#include "economy/reward/RewardService.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/NotEnoughCurrencyException.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/reward/GenericRewardDialogView.h"
#include "economy/reward/RewardNetworkService.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/economy/reward/RewardTestSupport.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Reward::Testing {
namespace {

using Balance::CurrencyType;
using Network::Testing::Reply;
using Platform::Core::DateTime;
using Entries = std::vector<std::pair<std::string, int>>;

using Balance::Testing::Start;

// A reply of "rewards/{id}": the reward, and the balance and bag after it, stamped after the local state.
std::string RewardReply(const std::string& reward, std::int64_t energy = 60) {
    // The balance in the reply is a total and is not derived from the reward: the default 60 is
    // the fixture's 10 Energy plus the 50 of FiftyEnergy. A test with another reward has to pick a
    // matching total itself.
    std::string reply = R"({"balance":{"updateTime":"2026-03-01T13:00:00.000Z","currencyStates":{"energy":{"value":)";
    reply += std::to_string(energy);
    reply += R"(}}},"inventory":{"items":[{"id":"bomb","count":2}]},"reward":)";
    reply += reward;
    reply += "}";
    return reply;
}

constexpr const char* FiftyEnergy = R"({"currency":[{"type":"energy","value":50}]})";

// The real reward resource against the loopback game server, the real balance and bag, and recording
// stand-ins for the dialogs and the HUD. The player has 10 Energy, 5 Hard and 80 Dust (100 make a Star)
// and one bomb in the bag.
class RewardServiceTest : public Network::Testing::NetworkTest {
protected:
    RewardServiceTest() {
        BindNetworkDependencies(container);
        // The services and the tests share this clock instance, so setting it in a test changes
        // the time the services see.
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        container.BindInterfacesAndSelfTo<Inventory::InventoryModel>().AsSingle();
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogService);
        container.Bind<Hud::IHudService>().FromInstance(hud);
        container.BindInterfacesAndSelfTo<RewardNetworkService>().AsSingle();
        container.BindInterfacesAndSelfTo<RewardService>().AsSingle();
        // All bindings have to be in place before the roots are resolved and initialised. The
        // starting balance and bag are filled in only afterwards, through the resolved models.
        container.ResolveRoots();
        container.Initialize();
        rewards = container.Resolve<RewardService>();
        balance = container.Resolve<Balance::BalanceModel>();
        bag = container.Resolve<Inventory::InventoryModel>();

        // The state carries Start, the time the fake clock also begins with. Update times matter
        // because an older server state must not replace a newer local one.
        balance->UpdateBalanceState(Balance::Testing::BalanceAt(Start, {{CurrencyType::Energy, 10},
                                                                         {CurrencyType::Hard, 5},
                                                                         {CurrencyType::Star, 0},
                                                                         {CurrencyType::Dust, 80}}),
                                    true);
        bag->AddItem("bomb", 1);
    }
    // The destructor body runs before the members are destroyed, so the clock, the dialogs and the
    // HUD recorder are still there while the services shut down.
    ~RewardServiceTest() override { container.Dispose(); }

    // A reward service of its own, for a test that ends it.
    std::shared_ptr<RewardService> MakeService() {
        // The container does not know this instance, so it is initialised here and the test has to
        // dispose of it. It works on the container's balance and network services and on the
        // shared bag, dialogs and HUD, so its effects appear in the fixture's members.
        auto service =
            std::make_shared<RewardService>(container.Resolve<RewardNetworkService>(),
                                            container.Resolve<Balance::BalanceService>(), dialogService, hud, bag);
        service->Initialize();
        return service;
    }

    Entries Bag() const {
        // Copies ids and counts in the order of the bag, so comparisons with an expected list
        // depend on that order too.
        Entries entries;
        for (const auto& item : bag->Items()) {
            entries.emplace_back(item->Id(), item->Count());
        }
        return entries;
    }

    // The reward a shown dialog was given, read from a view of the test's own.
    std::shared_ptr<const IRewardData> ShownReward(const Dialogs::Testing::RecordingDialogService::Shown& shown) {
        // The recorded callback is what fills a dialog's view. Running it on a fresh component
        // yields the reward without opening a real dialog.
        auto& view = Platform::Engine::GameObject::Create("Dialog").AddComponent<GenericRewardDialogView>();
        shown.prepare(view);
        return view.DialogData();
    }

    // Kept as shared pointers because the container and the services from MakeService use the same
    // instances that the tests inspect.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogService =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<Hud::Testing::RecordingHudService> hud = std::make_shared<Hud::Testing::RecordingHudService>();
    Platform::Di::DiContainer container;
    std::shared_ptr<RewardService> rewards;
    std::shared_ptr<Balance::BalanceModel> balance;
    std::shared_ptr<Inventory::InventoryModel> bag;
};

TEST_F(RewardServiceTest, AFetchedRewardIsAdoptedAndShownWhileTheHudHoldsUntilItsDialogIsGone) {
    // The id is escaped in the path, "/" as %2F and "?" as %3F. Unescaped, the slash would add a
    // path segment and the question mark would begin a query.
    server.Script("/api/rewards/gift%2F1%3Fx", {Reply{.body = RewardReply(FiftyEnergy)}});
    rewards->ProcessReward("gift/1?x");
    // An assertion and not an expectation, because the first shown dialog is accessed by index
    // below.
    ASSERT_TRUE(RunUntil([&] { return !dialogService->shown.empty(); }));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_TRUE(server.Requests()[0].body.empty());

    EXPECT_EQ(hud->holds, 1) << "the HUD keeps showing the old values";
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 60);
    // The bag is replaced, not added to: it held one bomb and the reply says two, so adding would
    // give three.
    EXPECT_EQ(Bag(), (Entries{{"bomb", 2}}));
    const auto& shown = dialogService->shown[0];
    EXPECT_EQ(shown.address, "EnergyRewardDialog");
    EXPECT_NE(shown.viewType.find("GenericRewardDialogView"), std::string::npos);
    EXPECT_FALSE(shown.placement.IsOverlay || shown.placement.IsQueued);
    EXPECT_EQ(shown.placement.Priority, 0);
    EXPECT_EQ(Describe(*ShownReward(shown)), "Energy 50");

    // The fetch is long answered. Stepping on with the dialog open shows that the hold is tied to
    // the dialog and not to the request.
    for (int i = 0; i < 5; ++i) {
        Step(Tick);
    }
    EXPECT_EQ(hud->holds, 1) << "until the dialog has been disposed";
    shown.handle->Dispose();
    // The service notices the disposal on a later step, so the release has to be waited for.
    RunUntil([&] { return hud->holds == 0; });
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(hud->strayReleases, 0);
}

TEST_F(RewardServiceTest, AnEmptyIdIsRefusedBeforeAnythingIsSentAndItsFailureReported) {
    Platform::Testing::LogCapture log;
    // The same refusal is tried in both forms. Here the failure stays in the task and is read from
    // it, so it is not reported as unobserved; ProcessReward gives its caller no task, and its
    // failure ends up in the log. That is why the count below is one and not two.
    auto refused = rewards->ProcessRewardAsync("");
    EXPECT_TRUE(FailedWith<Platform::Core::ArgumentException>(refused));
    rewards->ProcessReward("");
    EXPECT_EQ(log.Count("Unobserved task failure"), 1u) << "the fetch started by a deeplink does not catch it";
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(hud->holds + hud->strayReleases, 0);
    EXPECT_TRUE(dialogService->shown.empty());
}

TEST_F(RewardServiceTest, TheHudHoldEndsOnEveryWayOutAndNothingIsGrantedBeforeTheFetchHasAnswered) {
    struct Case {
        const char* name;
        Reply reply;
        // What happens once the run has started; the run has ended (or was torn down) afterwards.
        std::function<void(RewardService&)> then;
        bool dialogShown;
        std::int64_t energy;
    };
    // One step lets the run get into its fetch, and the delay of 300 ms keeps the reply away until
    // the service has been disposed of.
    const auto disposeWhileFetching = [this](RewardService& service) {
        Step(Tick);
        service.Dispose();
    };
    // By the time the dialog is shown the reply has been adopted, so this way out leaves Energy at
    // 60.
    const auto disposeOnceShown = [this](RewardService& service) {
        RunUntil([&] { return !dialogService->shown.empty(); });
        service.Dispose();
    };
    const auto nothing = [](RewardService&) {};
    // Energy tells whether the reply was adopted: 60 if so, 10 if the run ended first or the reply
    // was empty. A reward without content still brings its balance, 60, but opens no dialog.
    const std::vector<Case> cases = {
        {"ended while fetching", Reply{.body = RewardReply(FiftyEnergy), .delayMilliseconds = 300},
         disposeWhileFetching, false, 10},
        {"ended while its dialog is open", Reply{.body = RewardReply(FiftyEnergy)}, disposeOnceShown, true, 60},
        {"a reward without content", Reply{.body = RewardReply(R"({"items":[]})")}, nothing, false, 60},
        {"an empty reply", Reply{.body = ""}, nothing, false, 10},
    };
    const auto balanceService = container.Resolve<Balance::BalanceService>();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Every case gets an id and a path of its own, so a reply scripted for one case cannot
        // answer another.
        std::string id = "gift";
        id += std::to_string(i);
        std::string path = "/api/rewards/";
        path += id;
        server.Script(path, {c.reply});
        dialogService->shown.clear();
        // Puts Energy back to 10 by the difference, for example 10 - 60 = -50 after a case that
        // adopted its reply. Without this a case that grants nothing could not be told from one
        // that does.
        balanceService->AdjustCurrencyValue(CurrencyType::Energy, 10 - balance->GetCurrencyValue(CurrencyType::Energy));
        // Some cases dispose of the service, so each one starts with a new one.
        auto service = MakeService();
        auto run = service->ProcessRewardAsync(id);
        c.then(*service);
        RunUntil([&] { return run.IsCompleted(); });
        EXPECT_TRUE(run.IsCompleted());
        EXPECT_EQ(hud->holds, 0);
        EXPECT_EQ(hud->strayReleases, 0);
        EXPECT_EQ(dialogService->shown.size(), c.dialogShown ? 1u : 0u);
        EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), c.energy);
        // For the first two cases this is a second Dispose, which the service has to tolerate.
        service->Dispose();
    }
    // These are the error dialogs recorded by the network fixture, separate from the reward
    // dialogs in dialogService.
    EXPECT_TRUE(dialogs.empty()) << "no error dialog on the way";
}

TEST_F(RewardServiceTest, ARefusedDialogReleasesTheHoldAtOnce) {
    server.Script("/api/rewards/gift", {Reply{.body = RewardReply(FiftyEnergy)}});
    // Has to be set before the run starts, since the dialog is requested within it.
    dialogService->refuse = true;
    Platform::Testing::LogCapture log;
    auto run = rewards->ProcessRewardAsync("gift");
    RunUntilDone(run);
    // A dialog that cannot be shown does not fail the run: the grant has already happened, and the
    // refusal is only logged.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 60) << "adopted all the same";
    EXPECT_EQ(log.Count("Failed to show the reward dialog EnergyRewardDialog"), 1u);
}

TEST_F(RewardServiceTest, OverlappingFetchesHoldTheHudEachOnTheirOwn) {
    server.Script("/api/rewards/a", {Reply{.body = RewardReply(FiftyEnergy)}});
    // Each reply has its own total, 60 and 70, and its own dialog, so the two runs must not share
    // one hold.
    server.Script("/api/rewards/b", {Reply{.body = RewardReply(R"({"currency":[{"type":"star","value":1}]})", 70)}});
    rewards->ProcessReward("a");
    rewards->ProcessReward("b");
    ASSERT_TRUE(RunUntil([&] { return dialogService->shown.size() == 2; }));
    EXPECT_EQ(hud->holds, 2);
    // The indexes follow the order in which the dialogs were shown, not the order of the requests.
    // Closing the later one first shows that a hold can end while an older one goes on.
    dialogService->shown[1].handle->Dispose();
    RunUntil([&] { return hud->holds == 1; });
    EXPECT_EQ(hud->holds, 1);
    dialogService->shown[0].handle->Dispose();
    RunUntil([&] { return hud->holds == 0; });
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(hud->strayReleases, 0);
}

TEST_F(RewardServiceTest, ALocalGrantPutsCurrenciesIntoTheBalanceAndItemsIntoTheBag) {
    int countUpdates = 0;
    int bagChanges = 0;
    std::vector<CurrencyType> balanceEvents;
    // Adds the comparison as 0 or 1, so only updates of the bomb are counted.
    auto counted = bag->ItemCountUpdated.Subscribe([&](const auto& item) { countUpdates += item->Id() == "bomb"; });
    auto changed = bag->DataChanged.Subscribe([&] { ++bagChanges; });
    auto updated = balance->CurrencyStateUpdated.Subscribe(
        [&](CurrencyType type, const Balance::CurrencyState&) { balanceEvents.push_back(type); });

    const auto reward = Platform::Json::Deserialize<RewardData>(
        R"({"currency":[{"type":"energy","value":5},{"type":"dust","value":150}],)"
        R"("items":[{"id":"bomb","count":1},{"id":"rocket","count":2}],)"
        R"("gameUnlock":[{"gameId":"potions","tempUnlockTries":1}]})");
    // Dust is exchanged during the grant: 80 + 150 = 230, which at 100 a Star makes 2 Stars and
    // leaves 30. The bomb goes from 1 to 2 as a count update, while the rocket is a new entry and
    // raises DataChanged. The game unlock changes neither the balance nor the bag.
    rewards->CollectRewards(reward);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 15);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 2) << "230 dust made two stars";
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Dust), 30);
    EXPECT_FALSE(balanceEvents.empty());
    EXPECT_EQ(Bag(), (Entries{{"bomb", 2}, {"rocket", 2}}));
    EXPECT_EQ(countUpdates, 1) << "an id already in the bag";
    EXPECT_EQ(bagChanges, 1) << "a new id";

    // A debt the balance cannot take stops the grant at that entry.
    const auto debt = Platform::Json::Deserialize<RewardData>(
        R"({"currency":[{"type":"hard","value":1},{"type":"energy","value":-100},{"type":"hard","value":1}],)"
        R"("items":[{"id":"rocket","count":1}]})");
    // Entries are applied in order and nothing is rolled back. The first Hard makes 5 + 1 = 6,
    // then -100 fails against 15 Energy, so neither the second Hard nor the rocket is reached.
    EXPECT_THROW(rewards->CollectRewards(debt), Balance::NotEnoughCurrencyException);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 6);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 15);
    EXPECT_EQ(Bag(), (Entries{{"bomb", 2}, {"rocket", 2}}));
}

TEST_F(RewardServiceTest, AServerResultIsMergedWithoutForcingAndOnlyWhatItCarriesIsTaken) {
    const auto read = [](const std::string& json) { return Platform::Json::Deserialize<GetRewardResponse>(json); };
    // The inventory of a result replaces the bag, which is why the bomb from the fixture is gone
    // afterwards.
    rewards->CollectRewards(read(R"({"inventory":{"items":[{"id":"rocket","count":3}]}})"));
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 10) << "no balance, the balance untouched";
    EXPECT_EQ(Bag(), (Entries{{"rocket", 3}}));

    rewards->CollectRewards(read(R"({"balance":{"updateTime":"2026-03-01T13:00:00.000Z",)"
                                 R"("currencyStates":{"energy":{"value":99}}}})"));
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 99);
    EXPECT_EQ(Bag(), (Entries{{"rocket", 3}})) << "no inventory, the bag untouched";

    // This state is stamped 11:00, older than the 13:00 state adopted just before, so its value of
    // 1 is ignored.
    rewards->CollectRewards(read(R"({"balance":{"updateTime":"2026-03-01T11:00:00.000Z",)"
                                 R"("currencyStates":{"energy":{"value":1}}}})"));
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 99) << "a newer local state stays";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Reward::Testing
