// The game's own client services against the local game server started as a process: the requests the
// game makes, and the replies it reads, over real sockets.
#include "builder/builder/BuilderModel.h"
#include "builder/builder/BuilderNetworkService.h"
#include "builder/builder/BuilderService.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceMonoInstaller.h"
#include "economy/balance/BalanceServiceDebugger.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/inventory/InventoryNetworkService.h"
#include "economy/inventory/InventoryService.h"
#include "economy/reward/RewardNetworkService.h"
#include "economy/reward/RewardService.h"
#include "flow/user/UserNetworkService.h"
#include "economy/games/GameScenarioHolder.h"
#include "games/hub/GameNetworkService.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/economy/inventory/InventoryFakes.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/tools/LocalServerProcess.h"
#include "tests/tools/ServerRecords.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::ServerRecords {
namespace {

using Balance::BalanceModel;
using Balance::CurrencyType;
using ::Fablegrove::LocalServer::Testing::LocalServerProcess;
using Network::HttpMethod;
using Platform::Core::DateTime;
using Entries = std::vector<std::pair<std::string, int>>;

// What the tests' data files give a new player.
constexpr std::int64_t StartEnergy = 40;
// The purchase test depends on this amount: a price of 12.2 is charged as 13, so 20 pays for one
// energy pack and leaves 7, too little for a second.
constexpr std::int64_t StartHard = 20;
constexpr std::int64_t StartToken = 5;
// Chosen below the exchange rate of 100, so that a modest gain makes a star: 80 + 25 gives one
// star and 5 dust, 80 + 50 gives one star and 30 dust.
constexpr std::int64_t StartDust = 80;

// Turns a list of item pointers into plain id and count pairs that EXPECT_EQ can compare and
// print. Order and duplicates are kept, so a comparison also checks the order of the items.
template <class TItems>
Entries EntriesOf(const TItems& items) {
    Entries entries;
    for (const auto& item : items) {
        entries.emplace_back(item->Id(), item->Count());
    }
    return entries;
}

// The real HTTP client and game-server client (NetworkTest) pointed at a local server process, and one
// container with the game's services that talk to it: the balance (with its debug panel's needs), the bag
// (the board a fake) and the profile's network service. The game clock stands at the real time, as the
// server's does.
class ClientAgainstServerTest : public Network::Testing::NetworkTest {
protected:
    // Sets the endpoint first, then makes the bindings, then starts the container. The tests
    // receive services that are already initialized but no player yet: each test calls LogIn
    // itself, after choosing another server if it needs one.
    ClientAgainstServerTest() {
        UseServer({});
        // Both readings of the fake clock start at the same moment, the real time it was
        // constructed with.
        clock->tick = clock->now;
        BindNetworkDependencies(container);
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(container));
        Balance::BalanceMonoInstaller::Install(container);
        container.BindInterfacesTo<Inventory::InventoryNetworkService>().AsSingle();
        container.Bind<Inventory::IInventoryScenarioService>().FromInstance(
            std::make_shared<Inventory::Testing::FakeScenarioService>());
        container.Bind<Merge::IMergeService>().FromInstance(std::make_shared<Inventory::Testing::FakeMergeService>());
        container.BindInterfacesAndSelfTo<Inventory::InventoryModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Inventory::InventoryService>().AsSingle();
        container.BindInterfacesTo<User::UserNetworkService>().AsSingle();
        // The board's operation log is not part of these tests: a bonus level is started with a plain request.
        container.BindInterfacesTo<Games::GameScenarioHolder>().AsSingle();
        container.BindInterfacesTo<Games::GameNetworkService>().AsSingle();
        // Roots are resolved and initialized after the last binding, so the services find their
        // dependencies whatever the order of the lines above.
        container.ResolveRoots();
        container.Initialize();
        balance = container.Resolve<BalanceModel>();
    }
    // The container is disposed in the destructor's body, before the members go. They are
    // destroyed in reverse order of declaration, so the server process outlives the services that
    // talk to it.
    ~ClientAgainstServerTest() override { container.Dispose(); }

    // Replaces the server process: emplace destroys the one held before and builds another with
    // these command-line arguments. Call it before LogIn, because players and tokens belong to the
    // server that issued them.
    void UseServer(std::vector<std::string> arguments) {
        local.emplace(std::move(arguments));
        PointAtServer();
    }
    // Reads the server's address anew, so it has to follow each replacement or restart of the
    // process. ASSERT_TRUE needs a function returning void, and its failure leaves this helper but
    // not the caller.
    void PointAtServer() { ASSERT_TRUE(Environment::EnvironmentConfig::TrySetApiEndpoint(local->Url("/"))); }

    // What the log-in sends and stores; the hand-over of the balance as the log-in does it.
    LogInResponse LogIn(const std::string& deviceId) {
        LogInRequest request{.DeviceId = deviceId, .LocalDeviceId = deviceId, .Platform = "Linux", .Version = "0.1.0"};
        auto task = api->SendApiRequestAsync<LogInRequest, LogInResponse>("login", request, {}, HttpMethod::Post);
        // The result of the wait is not looked at here: a task that ran out of time has not
        // completed successfully either, so the check below covers a timeout, a failure and an
        // empty reply together.
        RunUntil([&] { return task.IsCompleted(); });
        if (!task.IsCompletedSuccessfully() || !task.Result()) {
            ADD_FAILURE() << "the log-in did not answer:\n" << local->Output();
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // recorded and the test goes on with an empty reply.
            return {};
        }
        auto reply = *task.Result();
        // From here on the requests of the shared client carry this player's tokens; a second
        // LogIn in the same test replaces them.
        api->SetToken(reply.Token, reply.RefreshToken);
        // The config goes in before the state, since a currency's state gives access to its
        // config, as the first test reads the charge time and the cap through it.
        balance->SetBalanceConfig(reply.BalanceConfig);
        if (reply.BalanceState) {
            balance->UpdateBalanceState(*reply.BalanceState, true);
        }
        return reply;
    }

    // Steps frames until the task ends and hands out its result. A failed task is recorded without
    // stopping the test and yields a default value, so T must be default constructible, and
    // callers assert on an optional result before they dereference it.
    template <class T>
    T Await(Platform::Tasks::Task<T> task) {
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << local->Output();
        // For a task without a result this branch is discarded at compile time; there is no value
        // to return and T{} could not be returned as one.
        if constexpr (!std::is_void_v<T>) {
            return task.IsCompletedSuccessfully() ? task.Result() : T{};
        }
    }

    // The server's clock runs on its own; the client does nothing meanwhile.
    static void WaitRealTime(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    // Optional so that UseServer can swap the process within a test. Declared ahead of the
    // container so that it is destroyed after it.
    std::optional<LocalServerProcess> local;
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(DateTime::UtcNow());
    Platform::Di::DiContainer container;
    // The container's own model, the one its services write to. That is why a test can trigger a
    // service and then read the outcome here.
    std::shared_ptr<BalanceModel> balance;
};

// Logs in twice with one device id and once with another. The device id decides the player and,
// with it, the board's seed, while the tokens are new at each log-in.
TEST_F(ClientAgainstServerTest, TheLogInMakesAPlayerOfTheDeviceAndCarriesItsBalance) {
    const auto reply = LogIn("device-1");
    EXPECT_FALSE(reply.PlayerId.empty());
    EXPECT_EQ(api->Token(), reply.Token);
    EXPECT_EQ(api->RefreshTokenValue(), reply.RefreshToken);
    EXPECT_NE(reply.Token, reply.RefreshToken);

    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), StartEnergy);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), StartHard);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 0);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Token), StartToken);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Dust), StartDust);
    const auto* energy = balance->GetCurrencyState(CurrencyType::Energy);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->GetConfig()->ChargeTime(), 120'000);
    EXPECT_EQ(energy->GetConfig()->MaxChargeCap(), 50);
    EXPECT_EQ(balance->GetCurrencyState(CurrencyType::Dust)->Rate(), 100);
    // Stamped with the server's time of the reply.
    const auto stamped = reply.BalanceState->UpdateTime;
    // A minute of tolerance in either direction: the stamp was made in the server process before
    // this line reads the time, so the two cannot be equal.
    EXPECT_LT(std::abs((stamped - DateTime::UtcNow()).TotalSeconds()), 60.0);
    // The model keeps the server's stamp from the reply instead of taking the time from its own
    // clock.
    EXPECT_EQ(balance->CurrencyStates()->at(CurrencyType::Hard).UpdateTime(), stamped);

    const auto again = LogIn("device-1");
    EXPECT_EQ(again.PlayerId, reply.PlayerId);
    EXPECT_EQ(again.Seed, reply.Seed) << "the board's seed belongs to the player";
    EXPECT_NE(again.Token, reply.Token);
    EXPECT_NE(LogIn("device-2").PlayerId, reply.PlayerId);
    // Two log-ins of device-1 and the one of device-2 inside the expectation above.
    EXPECT_EQ(local->CountLines("POST /login 200"), 3u);
    // The list of dialogs belongs to the base fixture. A request that fails for good adds one to
    // it, as the purchase test shows, so an empty list means that the calls here raised no such
    // dialog.
    EXPECT_TRUE(dialogs.empty());
}

// Three requests go out with the same expired token. Each is answered with 401, one refresh serves
// all three, and each is then sent again with the new token, without the caller noticing.
TEST_F(ClientAgainstServerTest, AnExpiredTokenIsRefreshedOnceAndEveryCallSentAgain) {
    // The log-in has to come after this line: the server from the constructor is gone, and the
    // token must be issued with the short lifetime.
    UseServer({"--token-lifetime", "0.5"});
    const auto reply = LogIn("device-1");
    auto inventory = container.Resolve<Inventory::IInventoryNetworkService>();

    // 600 ms is just longer than the token's 0.5 seconds, so the token has expired before the
    // first request leaves.
    WaitRealTime(600);
    // All three calls are started before the first is awaited. Awaited one by one, the first would
    // refresh the token and the other two would not meet the 401 that this test counts.
    std::vector<Platform::Tasks::Task<Inventory::GetInventoryDataResponse>> calls;
    for (int i = 0; i < 3; ++i) {
        calls.push_back(inventory->GetDataAsync({}));
    }
    for (auto& call : calls) {
        EXPECT_EQ(EntriesOf(Await(call).Items), Entries{});
    }
    EXPECT_EQ(local->CountLines("GET /inventory 401"), 3u);
    EXPECT_EQ(local->CountLines("POST /jwt/refresh 200"), 1u);
    EXPECT_EQ(local->CountLines("GET /inventory 200"), 3u);
    // A refresh replaces both tokens, not just the one that had expired.
    EXPECT_NE(api->Token(), reply.Token);
    EXPECT_NE(api->RefreshTokenValue(), reply.RefreshToken);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(restarts, 0);
}

// Covers two ways for a token to become void, a server that lost its memory and a deleted account.
// Both must end alike: the call canceled, the stored token dropped and the game restarted once.
TEST_F(ClientAgainstServerTest, TokensTheServerNoLongerHoldsRestartTheGame) {
    auto user = container.Resolve<User::IUserNetworkService>();

    // Counts restarts relative to the number before the call, because the lambda runs twice in
    // this test and the counter keeps growing.
    const auto expectRestart = [&](const char* after) {
        const int before = restarts;
        // The reply type does not matter here, since the call is expected to end canceled and no
        // body is read into it.
        auto call = api->SendApiRequestAsync<Balance::BalanceState>("inventory", {}, HttpMethod::Get);
        RunUntilDone(call);
        // A few frames more than the call needs: a restart requested as it ends gets time to be
        // counted, and a second one would show up too.
        StepFrames(3, Tick);
        EXPECT_TRUE(call.IsCanceled()) << after;
        EXPECT_EQ(restarts, before + 1) << after;
        EXPECT_FALSE(api->Token()) << after;
    };

    // A restarted server knows no token: the refresh is refused too.
    LogIn("device-1");
    // The restarted process is addressed again on the next line, as its URL is read when
    // PointAtServer runs.
    local->Restart();
    PointAtServer();
    expectRestart("a server restart");
    EXPECT_EQ(local->CountLines("POST /jwt/refresh 401"), 1u);

    // A deleted account leaves its tokens void.
    const auto me = LogIn("device-1");
    // The log-in just before is needed: the restart above cleared the client's token, and the
    // deletion is a request made as that player.
    const auto deleted = Await(user->DeleteUserAsync(me.PlayerId, {}));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->Status, "deleted");
    expectRestart("the account's deletion");
    EXPECT_NE(LogIn("device-1").PlayerId, me.PlayerId) << "the device starts afresh";
    EXPECT_TRUE(dialogs.empty());
}

// The balance's debug panel, with the real debugger component, against the server's ledger.
TEST_F(ClientAgainstServerTest, TheBalanceDebuggerResetsAndAdjustsTheServersLedger) {
    using Platform::DebugPanel::DebugPanel;
    using Platform::DebugPanel::OptionValue;
    // The panel must exist before the debugger component is created, because the rows looked up
    // below are reached through DebugPanel::Instance().
    DebugPanel::Create();
    LogIn("device-1");
    auto& object = Platform::Engine::GameObject::Create("Debug");
    Platform::Di::Instantiator(container).InstantiateComponent<Balance::BalanceServiceDebugger>(object);
    // Gives the new component a frame to start before its rows are looked up.
    Step();
    const auto row = [](const std::string& name) { return DebugPanel::Instance()->FindOption(name, "Balance"); };
    // Waits for a number of balance requests in the server's log, whatever their status. It serves
    // the refused adjustment, which changes no value on the client that could be waited for.
    const auto answered = [&](std::size_t count) {
        return RunUntil([&] { return local->CountLines(" /balance ") >= count; });
    };

    // The row keeps its value, so the same 25 is used by the adjustment of Hard and then by that
    // of Dust.
    ASSERT_TRUE(row("Adjust by value")->TrySetValue(OptionValue(25)));
    row("Adjust Hard")->Invoke();
    ASSERT_TRUE(RunUntil([&] { return balance->GetCurrencyValue(CurrencyType::Hard) == StartHard + 25; }));
    row("Adjust Dust")->Invoke();
    ASSERT_TRUE(RunUntil([&] { return balance->GetCurrencyValue(CurrencyType::Star) == 1; }));
    // 80 + 25 makes 105 dust; at a rate of 100 that becomes one star with 5 dust left over.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Dust), StartDust + 25 - 100);

    // Taking more than the player has: the server refuses with {} and the balance stays.
    ASSERT_TRUE(row("Adjust by value")->TrySetValue(OptionValue(-1000)));
    row("Adjust Hard")->Invoke();
    // The third balance request: Hard and Dust by 25 each came before it.
    ASSERT_TRUE(answered(3));
    // The log line can appear before the client has handled the reply, so a few more frames pass
    // before the balance is checked for having stayed the same.
    StepFrames(3, Tick);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), StartHard + 25);
    EXPECT_EQ(local->CountLines("refused: not enough Hard"), 1u);

    row("ResetBalance")->Invoke();
    // Hard stood at 45, so its return to 20 shows that the reset has arrived; Star and Dust come
    // with the same balance.
    ASSERT_TRUE(RunUntil([&] { return balance->GetCurrencyValue(CurrencyType::Hard) == StartHard; }));
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 0);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Dust), StartDust);
    EXPECT_TRUE(dialogs.empty());

    // The component goes first and gets a frame for its destruction while the panel is still
    // there; the panel is removed last, so it does not carry over into another test.
    Platform::Engine::Destroy(object);
    Step();
    DebugPanel::Destroy();
}

// The bag through the real inventory service and network service; the board is a fake.
TEST_F(ClientAgainstServerTest, TheBagIsLoadedFilledAndEmptiedOnTheServer) {
    LogIn("device-1");
    auto service = container.Resolve<Inventory::InventoryService>();
    auto model = container.Resolve<Inventory::InventoryModel>();
    // Reads the model afresh at each call, so a comparison shows the bag as the last awaited
    // request left it.
    const auto bag = [&] {
        Entries entries;
        for (const auto& item : model->Items()) {
            entries.emplace_back(item->Id(), item->Count());
        }
        return entries;
    };

    Await(service->GetDataAsync({}));
    EXPECT_EQ(bag(), Entries{});
    EXPECT_FALSE(model->WasBoosterSeen());
    // The repeated id raises the count of one entry instead of adding a second, and the id with a
    // slash checks how the path is built.
    for (const char* id : {"bomb", "bomb", "big/bomb"}) {
        Await(service->AddItemAsync(id, {}));
    }
    EXPECT_EQ(bag(), (Entries{{"bomb", 2}, {"big/bomb", 1}})) << "an id with a slash stays one id";
    EXPECT_TRUE(model->WasBoosterSeen());
    // The slash travels as %2F, so the id stays a single path segment of the URL.
    EXPECT_EQ(local->CountLines("POST /inventory/add-item/big%2Fbomb 200"), 1u);

    // Another model loads the same bag.
    auto fresh = std::make_shared<Inventory::InventoryModel>(clock);
    // This model is not bound in the container and is filled straight from the network reply, so
    // what it shows is the server's bag and not something remembered by the client.
    fresh->SetData(Await(container.Resolve<Inventory::IInventoryNetworkService>()->GetDataAsync({})).Items);
    EXPECT_EQ(fresh->Items().size(), 2u);

    Await(service->ResetStateAsync({}));
    EXPECT_EQ(bag(), Entries{});
    EXPECT_TRUE(model->WasBoosterSeen()) << "an emptied bag has been seen";
    EXPECT_TRUE(dialogs.empty());
}

// Follows a reward from the request to the closed dialog, with the real reward and network
// services and with recorders for the dialog and the HUD. The service is built by hand but shares
// the container's balance service and inventory model, so its effects show in the fixture's
// balance and in the bag.
TEST_F(ClientAgainstServerTest, AFetchedRewardIsGrantedOnceAdoptedAndShownWhileTheHudHolds) {
    LogIn("device-1");
    auto dialogService = std::make_shared<Dialogs::Testing::RecordingDialogService>();
    auto hud = std::make_shared<Hud::Testing::RecordingHudService>();
    auto model = container.Resolve<Inventory::InventoryModel>();
    auto network = std::make_shared<Reward::RewardNetworkService>();
    network->Init(api);
    Reward::RewardService rewards(network, container.Resolve<Balance::BalanceService>(), dialogService, hud, model);
    rewards.Initialize();

    // Not awaited yet: the task stays open while the dialog is shown, so awaiting it here would
    // leave no chance to look at the dialog and then close it.
    auto bundle = rewards.ProcessRewardAsync("bundle");
    ASSERT_TRUE(RunUntil([&] { return !dialogService->shown.empty(); })) << local->Output();
    EXPECT_EQ(local->CountLines("GET /rewards/bundle 200"), 1u);
    const auto& shown = dialogService->shown.front();
    EXPECT_EQ(shown.address, Reward::RewardService::GenericRewardDialogAddress) << "currencies, an item and an unlock";
    EXPECT_EQ(hud->holds, 1) << "the HUD shows the old values until the dialog has flown the new ones in";
    // Adopted as the server computed it: merged, not forced; 50 dust made a star of the 80 there were.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), StartHard + 5);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 1);
    // 80 + 50 makes 130 dust: one star, and 30 dust remain.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Dust), StartDust + 50 - 100);
    EXPECT_EQ(EntriesOf(model->Items()), (Entries{{"bomb", 2}}));

    // Disposing the handle takes the place of the player closing the dialog. The HUD's hold is
    // released and the pending task can finish.
    shown.handle->Dispose();
    RunUntilDone(bundle);
    EXPECT_TRUE(bundle.IsCompletedSuccessfully());
    EXPECT_EQ(hud->holds, 0);

    // Claimed already, unknown, or an id that would climb out of its segment: an empty result, adopted
    // without a dialog and without changing anything.
    for (const char* id : {"bundle", "no-such-reward", "../rewards/energy_gift"}) {
        auto refused = rewards.ProcessRewardAsync(id);
        RunUntilDone(refused);
        EXPECT_TRUE(refused.IsCompletedSuccessfully()) << id;
        // Still the single dialog of the first claim.
        EXPECT_EQ(dialogService->shown.size(), 1u) << id;
        EXPECT_EQ(hud->holds, 0) << id;
    }
    // Encoded slashes keep the id inside its own segment, so the server looks for a reward of that
    // odd name. The line is counted without a status, as it is the path that matters.
    EXPECT_EQ(local->CountLines("GET /rewards/..%2Frewards%2Fenergy_gift"), 1u);
    // Energy at its starting value shows that the gift named in the last id was not granted.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), StartEnergy);
    EXPECT_EQ(EntriesOf(model->Items()), (Entries{{"bomb", 2}}));
    EXPECT_TRUE(dialogs.empty());
    // This service is not in the container, so the fixture's destructor would not dispose it.
    rewards.Dispose();
}

// Takes one player through a whole location: refused without stars, refused out of order, built
// block by block, rewarded once, moved on and finally reset. Builder and reward services are built
// by hand around the fixture's client and its container's balance service, and are disposed by
// hand at the end.
TEST_F(ClientAgainstServerTest, APlayerBuildsALocationWithStarsCollectsItsRewardAndMovesOn) {
    LogIn("device-builder");
    auto analytics = std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    auto rewardNetwork = std::make_shared<Reward::RewardNetworkService>();
    rewardNetwork->Init(api);
    auto rewards = std::make_shared<Reward::RewardService>(
        rewardNetwork, container.Resolve<Balance::BalanceService>(),
        std::make_shared<Dialogs::Testing::RecordingDialogService>(), std::make_shared<Hud::Testing::RecordingHudService>(),
        container.Resolve<Inventory::InventoryModel>());
    rewards->Initialize();
    auto network = std::make_shared<Builder::BuilderNetworkService>();
    network->Init(api);
    auto model = std::make_shared<Builder::BuilderModel>();
    auto builder = std::make_shared<Builder::BuilderService>(model, network, container.Resolve<Balance::BalanceService>(),
                                                             rewards, clock);
    // The qualified name selects the Inject of the base class AService. It is called before
    // Initialize, so the analytics are in place when the service starts.
    builder->AService::Inject(analytics);
    builder->Initialize();
    std::vector<std::string> built;
    // The returned subscription is held in a local variable for the length of the test; the list
    // collects block ids in the order in which they are completed.
    auto blocks = model->BlockCompleted.Subscribe(
        [&](const std::shared_ptr<const Builder::IBlock>& block) { built.push_back(block->Id()); });

    Await(builder->GetDataAsync({}));
    ASSERT_TRUE(model->CurrentLocation());
    EXPECT_EQ(model->CurrentLocation()->Id(), "meadow");
    EXPECT_EQ(model->CurrentLocation()->TotalBlocks(), 5);
    EXPECT_EQ(model->CurrentLocation()->CompletedBlocks(), 0);

    // Without stars the server refuses, and the refusal builds nothing and reports nothing.
    Await(builder->CompleteBlockAsync("meadow", "fence", "gate", {}));
    // Await has already checked that the call completed successfully: a refusal is an ordinary
    // outcome of the call, and it shows in what did not happen.
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(local->CountLines("refused: not enough Star for block gate"), 1u);
    EXPECT_TRUE(analytics->Names().empty());

    // Stars are granted by a direct request, which no service follows up, so the test adopts the
    // returned balance itself.
    const auto stars = Await(api->SendApiRequestAsync<Balance::CurrencyValue, Balance::BalanceState>(
        "balance", Balance::CurrencyValue(CurrencyType::Star, 30), {}, HttpMethod::Post));
    ASSERT_TRUE(stars);
    balance->UpdateBalanceState(*stars, true);
    // Both values are noted after that balance is adopted, so the checks further down measure just
    // what building and collecting add.
    const auto energy = balance->GetCurrencyValue(CurrencyType::Energy);
    const auto hard = balance->GetCurrencyValue(CurrencyType::Hard);

    // The well waits for the fence.
    Await(builder->CompleteBlockAsync("meadow", "well", "stones", {}));
    // There are 30 stars by now, so the refusal comes from the order of the milestones and not
    // from the price.
    EXPECT_EQ(local->CountLines("refused: milestone fence comes before well"), 1u);
    EXPECT_TRUE(built.empty());

    // The fence's three blocks come before the well's two, which is the order the server accepts.
    for (const auto& [milestone, block] : std::vector<std::pair<std::string, std::string>>{
             {"fence", "gate"}, {"fence", "posts"}, {"fence", "bench"}, {"well", "stones"}, {"well", "roof"}}) {
        Await(builder->CompleteBlockAsync("meadow", milestone, block, {}));
    }
    EXPECT_EQ(built, (std::vector<std::string>{"gate", "posts", "bench", "stones", "roof"}));
    EXPECT_TRUE(model->CurrentLocation()->IsCompleted());
    // 21 stars remain, which also shows that the two refused attempts cost nothing.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 30 - 9) << "1 + 1 + 2 + 2 + 3 stars";
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), energy + 10) << "the bench's reward";
    const auto names = analytics->Names();
    // Five blocks close two milestones: the fence with its bench and the well with its roof.
    EXPECT_EQ(std::count(names.begin(), names.end(), "MilestoneCompleted"), 2);
    // The same block again: built already.
    Await(builder->CompleteBlockAsync("meadow", "well", "roof", {}));
    EXPECT_EQ(local->CountLines("refused: block roof is built already"), 1u);

    Await(builder->CollectLocationRewardsAsync("meadow", {}));
    ASSERT_TRUE(model->CurrentLocation());
    EXPECT_EQ(model->CurrentLocation()->Id(), "mill");
    EXPECT_EQ(model->CurrentLocation()->CompletedBlocks(), 0);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), hard + 20);
    // 10 came from the bench, 50 from the location's own reward.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), energy + 10 + 50);
    Await(builder->CollectLocationRewardsAsync("meadow", {}));
    // Collecting moved the player on to the mill, so a second claim for the meadow is turned down
    // because it is no longer the active location.
    EXPECT_EQ(local->CountLines("refused: location meadow is not the active one"), 1u);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), hard + 20) << "collected once";

    // The progress belongs to the player: a new log-in hands out the mill.
    Await(builder->GetDataAsync({}));
    EXPECT_EQ(model->CurrentLocation()->Id(), "mill");
    // A restart from the debug panel's reset.
    Await(builder->ResetStateAsync(std::nullopt, {}));
    EXPECT_EQ(model->CurrentLocation()->Id(), "meadow");
    EXPECT_EQ(model->CurrentLocation()->CompletedBlocks(), 0);
    EXPECT_TRUE(dialogs.empty());

    // The builder goes before the reward service it was given.
    builder->Dispose();
    rewards->Dispose();
}

TEST_F(ClientAgainstServerTest, TheCatalogueTheStoreAndAPurchaseForGameCurrency) {
    LogIn("device-1");
    // This way of sending gives the reply itself and not an optional one, so the size is what gets
    // asserted before the elements are read.
    const auto products =
        Await(api->SendApiRequestWithReplyAsync<std::vector<Product>>("purchases/products", {}, HttpMethod::Get));
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].Id, "energy_pack");
    EXPECT_EQ(products[0].PriceType, ProductPriceType::Virtual);
    EXPECT_DOUBLE_EQ(products[0].PriceValue, 12.2);
    EXPECT_EQ(products[0].CurrencyType, CurrencyType::Hard);
    ASSERT_TRUE(products[0].Reward && products[0].Reward->HasCurrency());
    EXPECT_EQ(products[1].PriceType, ProductPriceType::Real);
    EXPECT_EQ(products[1].StoreSpecificIds.at("google"), "store.gem_pack");

    const auto store =
        Await(api->SendApiRequestWithReplyAsync<GetStoreDataResponse>("purchases/configs", {}, HttpMethod::Get));
    ASSERT_EQ(store.Items.size(), 2u);
    EXPECT_EQ(store.Items[1].ProductId, "gem_pack");
    EXPECT_EQ(store.Items[1].Category, StoreCategoryType::Hard);
    ASSERT_EQ(store.Categories.size(), 2u);
    EXPECT_EQ(store.Categories[1].Name, "Gems");

    // The retry limit is a parameter for the sake of the last case: with the default of unlimited
    // retries, a call that keeps failing would not return its failure to the caller.
    const auto buy = [&](const char* productId, int retries = Common::UnlimitedRetries) {
        return api->SendApiRequestAsync<ProcessVirtualPurchaseRequest, ProcessVirtualPurchaseResponse>(
            "purchases", ProcessVirtualPurchaseRequest{productId}, {}, HttpMethod::Patch, retries);
    };
    // 12.2 Hard costs 13.
    const auto bought = Await(buy("energy_pack"));
    ASSERT_TRUE(bought && bought->Balance && bought->Inventory);
    // Passed as false here, unlike the other places in this fixture that adopt a balance directly.
    balance->UpdateBalanceState(*bought->Balance, false);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), StartHard - 13);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), StartEnergy + 100);
    EXPECT_EQ(EntriesOf(bought->Inventory->Items), (Entries{{"bomb", 1}}));

    // 7 Hard left: not enough, an empty result, nothing taken.
    const auto refused = Await(buy("energy_pack"));
    ASSERT_TRUE(refused);
    // The reply itself is present; its two empty parts are what tells a refusal from a purchase.
    EXPECT_FALSE(refused->Balance || refused->Inventory);

    // A product the server does not sell is a bad request: with no retries its failure reaches the caller.
    auto unknown = buy("gem_pack", 0);
    // RunUntilDone and not Await, because Await would record the expected failure as an error of
    // the test.
    RunUntilDone(unknown);
    EXPECT_TRUE(Network::IsWebRequestStatus(unknown.Exception(), 400));
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(local->CountLines("real money"), static_cast<std::size_t>(Network::HttpRequestService::MaxRetriesCount))
        << "each transport attempt of the one send";
}


// Follows a run of one game: the launch is paid in energy, a level pays once, a booster costs
// Hard, and the last level closes the run and opens another game for a while. Each reply's balance
// is adopted before the next check, as the network service just returns it.
TEST_F(ClientAgainstServerTest, APaidLaunchItsWonLevelsAndItsBoostersGoThroughTheGamesResource) {
    LogIn("device-1");
    auto games = container.Resolve<Games::IGameNetworkService>();
    const auto data = Await(games->GetDataAsync({}));
    ASSERT_EQ(data.Config.Games.size(), 2u);
    EXPECT_TRUE(data.Config.TryGetGame("potions")->IsUnlocked());
    ASSERT_TRUE(data.State.Games.contains("orangery"));
    EXPECT_FALSE(data.State.Games.at("orangery").IsUnlocked);

    const auto launch = Await(games->LaunchGameAsync({"potions"}, {}));
    ASSERT_TRUE(launch.Balance && launch.Game);
    balance->UpdateBalanceState(*launch.Balance, true);
    // The launch costs 10 of the 40 energy.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), StartEnergy - 10);
    EXPECT_EQ(local->CountLines("PATCH /games/launch/potions 200"), 1u);

    // The arguments are the game, the level, whether it is a bonus level and whether it is the
    // last one.
    const auto first = Await(games->CompleteLevelAsync({"potions", 1, false, false}, {}));
    ASSERT_TRUE(first.Balance);
    balance->UpdateBalanceState(*first.Balance, true);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 1);
    const auto again = Await(games->CompleteLevelAsync({"potions", 1, false, false}, {}));
    EXPECT_FALSE(again.Balance) << "a level is paid once a run";

    const auto booster = Await(games->ApplyBoosterAsync({Balance::CurrencyValue(CurrencyType::Hard, 2)}, {}));
    ASSERT_TRUE(booster.Balance);
    balance->UpdateBalanceState(*booster.Balance, true);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), StartHard - 2);

    // The last level adds the game's reward (Hard 5) to its own (Hard 2, a multiplier) and ends the run.
    const auto last = Await(games->CompleteLevelAsync({"potions", 3, false, true}, {}));
    ASSERT_TRUE(last.Balance && last.Inventory);
    balance->UpdateBalanceState(*last.Balance, true);
    // 20 - 2 for the booster, then + 5 from the game and + 2 from the level, which makes 25.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), StartHard - 2 + 7);
    EXPECT_EQ(EntriesOf(last.Inventory->Items), (Entries{{"multiplier", 1}}));
    EXPECT_FALSE(Await(games->CompleteLevelAsync({"potions", 4, false, false}, {})).Balance) << "the run is over";

    // The game's reward unlocked the orangery for two tries; a launch uses one.
    const auto states = Await(games->GetDataAsync({})).State;
    EXPECT_EQ(states.Games.at("orangery").TempUnlockTries, 2);
    const auto orangery = Await(games->LaunchGameAsync({"orangery"}, {}));
    ASSERT_TRUE(orangery.Game);
    // The launch took one of the two tries and returns the state that is left.
    EXPECT_EQ(orangery.Game->TempUnlockTries, 1);
    EXPECT_TRUE(dialogs.empty());
}

// A bonus level is not launched through the games resource: it is opened by using an item on the
// board, which the server learns from a validated operation log. Before that the same completion
// request pays nothing, and afterwards it pays one time.
TEST_F(ClientAgainstServerTest, ABonusLevelStartedOnTheBoardPaysItsLevelOnceAndALockedGameIsNotLaunched) {
    const auto reply = LogIn("device-1");
    auto games = container.Resolve<Games::IGameNetworkService>();
    EXPECT_FALSE(Await(games->LaunchGameAsync({"orangery"}, {})).Balance) << "locked";
    EXPECT_FALSE(Await(games->CompleteLevelAsync({"potions", 1, true, true}, {})).Balance) << "no bonus level yet";

    // The test book holds the potions' bonus-level item on cell 21; its use starts the game.
    nlohmann::json board = nlohmann::json::parse(
        ::Fablegrove::LocalServer::Testing::ReadTextFile(LocalServerProcess::TestAssets() / "server/books.json"))["books"][0]["mergeState"];
    // Using the item consumes it, so the field after the operation is the field before it without
    // cell 21. The server is sent both fields and the operation that leads from one to the other.
    auto end = board;
    end.erase("21");
    // The player's seed plus one, for the operation with id 1. The addition is done unsigned
    // because a seed at the top of the 32-bit range would overflow, which is undefined for signed
    // integers and wraps around for unsigned ones.
    const auto effectiveSeed = static_cast<std::int32_t>(static_cast<std::uint32_t>(reply.Seed) + 1u);
    const nlohmann::json use{{"id", 1}, {"type", "use"}, {"ts", "2026-03-01T12:00:00Z"},
                             {"payload", {{"from", 21}, {"itemId", "potions"}}}, {"effectiveSeed", effectiveSeed}};
    // Sent with a plain HTTP client, as no board runs in this fixture to write the log. The token
    // is therefore passed by hand, and it makes the operation count for the player logged in
    // above.
    const auto validated = ::Fablegrove::LocalServer::Testing::PlainClient(local->Port())
                               .Send("PATCH", "/merge/validate",
                                     nlohmann::json{{"startField", board}, {"endField", end}, {"scenario", {use}}}.dump(),
                                     *api->Token());
    ASSERT_EQ(validated.status, 200) << validated.body << local->Output();
    EXPECT_EQ(validated.Json()["startedGame"], "potions");

    const auto won = Await(games->CompleteLevelAsync({"potions", 1, true, true}, {}));
    ASSERT_TRUE(won.Balance);
    balance->UpdateBalanceState(*won.Balance, true);
    // 40 + 20 makes 60. The request is flagged as the last level too, yet the game's final reward
    // is not added for a bonus level.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), StartEnergy + 20) << "the bonus entry, no final reward";
    EXPECT_FALSE(Await(games->CompleteLevelAsync({"potions", 1, true, true}, {})).Balance) << "paid once";
    EXPECT_FALSE(Await(games->CompleteLevelAsync({"potions", 1, false, false}, {})).Balance)
        << "a bonus level is no paid run";
}

} // namespace
} // namespace Quillmoor::Fablegrove::ServerRecords
