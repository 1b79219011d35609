/*
 * Checks the local mock of the builder backend: which requests it accepts, what it logs, what
 * progress and balance its replies carry, and what it saves to the state file. Tests call the twin
 * directly, mostly through Build and Collect, and read each reply as soon as the call returns. The
 * twin works out prices and rewards from the local balance but leaves that balance unchanged, so
 * purchases add up only when a test applies the replies. Progress outlives a Start through the
 * state file. The last test puts BuilderService and BuilderModel on top, and there the replies do
 * reach the balance.
 */
#include "builder/builder/MockBuilderNetworkService.h"

#include "builder/builder/BuilderModel.h"
#include "builder/builder/BuilderService.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "flow/network/HttpRequestService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/core/Console.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "tests/builder/builder/BuilderTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/framework/fakes/StorageFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {
namespace {

using Balance::CurrencyType;
using Platform::Core::ConsoleLevel;

// One container per start of the game, sharing the data folder; the twin serves `configJson`.
class MockBuilderNetworkServiceTest : public Platform::Testing::EngineTest {
protected:
    // The constructor body runs after all the member initialisers below, so Start finds the fakes
    // and `configJson` ready, and each test body begins with a running container.
    MockBuilderNetworkServiceTest() { Start(); }
    // Stopping here disposes the container while the fixture's other members and the EngineTest
    // base still exist.
    ~MockBuilderNetworkServiceTest() override { Stop(); }

    void Start() {
        // Lets a test call Start again as a restart. On the first call the container is empty and
        // this does nothing beyond resetting null pointers.
        Stop();
        container.emplace();
        // The fakes are bound as instances owned by the fixture, so they survive a restart: a
        // clock moved forward or a callback set before Start still holds afterwards.
        container->Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container->Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container->BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container->BindInterfacesTo<Common::LocalStorage>().AsSingle();
        container->BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container->BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container->BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        // The text is copied into the asset here, so a new `configJson` takes effect only at the
        // next Start.
        Network::BindMockConfigJson<MockBuilderNetworkService>(
            *container, std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"Builder", configJson}));
        container->BindInterfacesTo<MockBuilderNetworkService>().AsSingle();
        container->BindInterfacesAndSelfTo<BuilderModel>().AsSingle();
        container->Bind<Reward::IRewardService>().FromInstance(rewards);
        container->BindInterfacesAndSelfTo<BuilderService>().AsSingle();
        container->ResolveRoots();
        container->Initialize();
        twin = container->Resolve<IBuilderNetworkService>();
        balance = container->Resolve<Balance::BalanceModel>();
        // Each start leaves 10 stars to spend, the sum from which the tests reckon their prices.
        GiveCurrencies(*balance, {{CurrencyType::Star, 10}});
    }

    void Stop() {
        // Both pointers are dropped before the container goes, so the fixture does not keep the
        // old twin or balance alive into the next start.
        twin.reset();
        balance.reset();
        if (container) {
            container->Dispose();
            container.reset();
        }
    }

    // Empty when nothing has been saved yet, which is how a test tells "no file" from a file
    // holding an empty state, "{}".
    static std::optional<std::string> StateFile() {
        return Fablegrove::Testing::ReadStorageFile("MockBuilderNetworkService");
    }

    // Nothing here waits or pumps a loop, so a task still pending is a failure. The check is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    template <class T>
    static T Reply(const Platform::Tasks::Task<T>& task) {
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << "the twin answers at once";
        return task.Result();
    }
    // All three ids are plain strings, so a swapped order compiles and shows up only as a lookup
    // that fails.
    CompleteBlockResponse Build(const char* location, const char* milestone, const char* block) {
        return Reply(twin->CompleteBlockAsync({location, milestone, block}, {}));
    }
    CollectLocationRewardsResponse Collect(const char* location) {
        return Reply(twin->CollectLocationRewardsAsync({location}, {}));
    }
    // Compares states as JSON text, so one string pins ids, flags and the absence of further
    // blocks. A missing state gives a readable mismatch instead of a null dereference.
    static std::string ActiveOf(const std::shared_ptr<LocationState>& state) {
        return state ? Platform::Json::Serialize(*state) : "<none>";
    }

    // Declared first, so it is destroyed last among these members, after the container and
    // whatever that still owns.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::string configJson = TwoLocations;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(LogInTime);
    std::shared_ptr<FakeBuilderRewardService> rewards = std::make_shared<FakeBuilderRewardService>();
    // Optional so that one test can destroy the container and build another in the same place.
    std::optional<Platform::Di::DiContainer> container;
    // Start replaces this pointer and `balance`, so a copy taken before a restart belongs to the
    // old container.
    std::shared_ptr<IBuilderNetworkService> twin;
    std::shared_ptr<Balance::BalanceModel> balance;
};

TEST_F(MockBuilderNetworkServiceTest, TheConfigurationComesFromTheAssetAndTheProgressLivesInTheStateFile) {
    const auto first = Reply(twin->GetDataAsync({}));
    ASSERT_NE(first.Config, nullptr);
    EXPECT_EQ(first.Config->Locations().size(), 2u);
    EXPECT_EQ(first.State->ActiveLocation, nullptr) << "no location yet";
    EXPECT_FALSE(StateFile()) << "reading alone writes nothing";
    // The entries are pointers, so equality means the same object: a configuration parsed anew for
    // each call would fail here.
    EXPECT_EQ(Reply(twin->GetDataAsync({})).Config->Locations()[0], first.Config->Locations()[0])
        << "the twin's own location objects";

    Build("forest", "camp", "tent");
    EXPECT_EQ(StateFile(), R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":)"
                           R"({"tent":{"isCompleted":true}}}},"isRewardCollected":false}})");
    // The new twin has seen no purchase, so the tent can only come from the state file.
    Start();
    EXPECT_EQ(ActiveOf(Reply(twin->GetDataAsync({})).State->ActiveLocation),
              R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}},"isRewardCollected":false})");
}

TEST_F(MockBuilderNetworkServiceTest, ABlockIsChargedAgainstTheLocalBalanceAndItsRewardCredited) {
    // Moving the clock off its starting time shows that the reply is stamped at the moment of
    // purchase, not at the start.
    clock->now = LogInTime + Platform::Core::TimeSpan::FromSeconds(30);
    const auto tent = Build("forest", "camp", "tent");
    EXPECT_EQ(ActiveOf(tent.ActiveLocation),
              R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}},"isRewardCollected":false})");
    ASSERT_TRUE(tent.Balance);
    EXPECT_EQ(tent.Balance->CurrencyStates.at(CurrencyType::Star).Value(), 5);
    EXPECT_EQ(tent.Balance->UpdateTime, clock->now);
    // Stamped with the game clock, the balance wins the game's unforced merge.
    balance->UpdateBalanceState(*tent.Balance, false);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 5);

    // The tent took 5 of the 10 stars. With that reply applied, the fire's 3 stars come off 5 and
    // leave 2; had it not been applied, the reply would say 7.
    const auto fire = Build("forest", "camp", "fire");
    EXPECT_EQ(fire.Balance->CurrencyStates.at(CurrencyType::Star).Value(), 2);
    EXPECT_EQ(fire.Balance->CurrencyStates.at(CurrencyType::Hard).Value(), 2) << "the block's reward";
}

TEST_F(MockBuilderNetworkServiceTest, RefusedPurchasesAreLoggedAndAnsweredEmpty) {
    Build("forest", "camp", "tent");
    const auto saved = StateFile();
    // `lines` holds the expected messages, one entry per logged line, so a message logged twice is
    // listed twice.
    struct Case {
        const char* location;
        const char* milestone;
        const char* block;
        std::vector<const char*> lines;
    };
    // The tent costs 5 stars and only 2 are left when the cases run, yet its single expected line
    // is about the repeat: that check comes before the price.
    const std::vector<Case> cases = {
        {"forest", "camp", "tent", {"Attempt to complete block again: tent"}},
        {"forest", "bridge", "planks", {"Not enough currency to build block: planks"}}, // 4 stars of the 2 left
        {"forest", "camp", "roof", {"Failed to get block: roof", "Failed to get block: roof"}},
        {"castle", "camp", "tent", {"Failed to get location: castle", "Failed to get block: tent"}},
    };
    // The twin never touches the balance itself: the game applies its replies.
    balance->AdjustCurrencyValue(CurrencyType::Star, -8);
    for (const auto& c : cases) {
        log.Clear();
        const auto reply = Build(c.location, c.milestone, c.block);
        EXPECT_EQ(reply.ActiveLocation, nullptr) << c.block;
        EXPECT_FALSE(reply.Balance) << c.block;
        for (const auto* line : c.lines) {
            EXPECT_TRUE(log.Contains(line)) << line;
        }
        // Contains is satisfied by one match, so this count is what proves the second "roof" line
        // and rules out further warnings or errors.
        EXPECT_EQ(log.Count(ConsoleLevel::Warning) + log.Count(ConsoleLevel::Error), c.lines.size()) << c.block;
    }
    // No refusal may touch the saved progress, including the one that names another location.
    EXPECT_EQ(StateFile(), saved);
}

TEST_F(MockBuilderNetworkServiceTest, BuildingInAnotherLocationStartsThatLocationAfresh) {
    Build("forest", "camp", "tent");
    GiveCurrencies(*balance, {{CurrencyType::Hard, 5}});
    // The twin holds progress for one location at a time, so this purchase replaces the forest and
    // its tent. The forest need not be finished first.
    const auto pier = Build("lake", "dock", "pier");
    EXPECT_EQ(ActiveOf(pier.ActiveLocation),
              R"({"id":"lake","milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}},"isRewardCollected":false})");
    EXPECT_EQ(ActiveOf(Reply(twin->GetDataAsync({})).State->ActiveLocation), ActiveOf(pier.ActiveLocation));
}

TEST_F(MockBuilderNetworkServiceTest, ABuiltLocationIsCollectedOnceAndTheNextOneBecomesActive) {
    log.Clear();
    EXPECT_EQ(Collect("forest").ActiveLocation, nullptr);
    EXPECT_TRUE(log.Contains("Attempt to collect rewards for incompleted location: forest"));

    GiveCurrencies(*balance, {{CurrencyType::Star, 20}});
    Build("forest", "camp", "tent");
    Build("forest", "camp", "fire");
    Build("forest", "bridge", "planks");
    // No model took these replies, so the configuration's own flags are all unset: the state file decides.
    EXPECT_FALSE(Reply(twin->GetDataAsync({})).Config->Locations()[0]->IsCompleted());
    // 20 stars plus the reward of 100 make 120. The three purchases do not show, since their
    // replies were never applied and the balance still stands at 20.
    const auto forest = Collect("forest");
    EXPECT_EQ(ActiveOf(forest.ActiveLocation), R"({"id":"lake","milestones":{},"isRewardCollected":false})");
    EXPECT_EQ(forest.Balance->CurrencyStates.at(CurrencyType::Star).Value(), 120) << "the location's 100 stars";
    EXPECT_FALSE(forest.Inventory);
    EXPECT_EQ(StateFile(), R"({"activeLocation":{"id":"lake","milestones":{},"isRewardCollected":false}})");

    // The forest is no longer the active location: the twin knows nothing of its blocks any more.
    log.Clear();
    // The refusal says "incompleted", not "again": once the lake is active, no record remains that
    // the forest was ever collected.
    EXPECT_EQ(Collect("forest").ActiveLocation, nullptr);
    EXPECT_TRUE(log.Contains("Attempt to collect rewards for incompleted location: forest"));
    log.Clear();
    EXPECT_EQ(Collect("castle").ActiveLocation, nullptr);
    EXPECT_TRUE(log.Contains("Failed to get location: castle"));
}

// The lake is the last of the two configured locations, so there is no next one to switch to. Its
// state stays, and the flag in it is what lets the twin recognise a second attempt.
TEST_F(MockBuilderNetworkServiceTest, CollectingTheLastLocationKeepsItActiveWithItsRewardCollected) {
    GiveCurrencies(*balance, {{CurrencyType::Hard, 2}});
    Build("lake", "dock", "pier");
    const auto lake = Collect("lake");
    EXPECT_EQ(ActiveOf(lake.ActiveLocation),
              R"({"id":"lake","milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}},"isRewardCollected":true})");
    log.Clear();
    EXPECT_EQ(Collect("lake").ActiveLocation, nullptr);
    EXPECT_TRUE(log.Contains("Attempt to collect location rewards again: lake"));
}

TEST_F(MockBuilderNetworkServiceTest, AResetDropsTheProgressWhollyOrStartsALocationAfresh) {
    Build("forest", "camp", "tent");
    const auto lake = Reply(twin->ResetStateAsync({std::string("lake")}, {}));
    EXPECT_EQ(ActiveOf(lake.State->ActiveLocation), R"({"id":"lake","milestones":{},"isRewardCollected":false})");
    EXPECT_EQ(StateFile(), R"({"activeLocation":{"id":"lake","milestones":{},"isRewardCollected":false}})");

    // A request without a location id clears everything. The absent location is left out of the
    // JSON, hence "{}" and not a null entry.
    const auto all = Reply(twin->ResetStateAsync({}, {}));
    EXPECT_EQ(all.State->ActiveLocation, nullptr);
    EXPECT_EQ(StateFile(), "{}");
}

TEST_F(MockBuilderNetworkServiceTest, EachCallLogsItsRequestAndItsReply) {
    // Drops what the fixture's own start logged, so the count of one below covers this test's
    // calls alone.
    log.Clear();
    twin->GetDataAsync({}).Forget();
    Build("forest", "camp", "tent");
    EXPECT_EQ(log.Count("GetBuilderDataRequest"), 1u);
    EXPECT_TRUE(log.Contains("GetBuilderDataResponse: {\"config\":{\"locations\":[{\"id\":\"forest\""));
    EXPECT_TRUE(log.Contains(R"(CompleteBlockRequest: {"locationId":"forest","milestoneId":"camp","blockId":"tent"})"));
    EXPECT_TRUE(log.Contains(R"(CompleteBlockResponse: {"activeLocation":{"id":"forest")"));
}

TEST_F(MockBuilderNetworkServiceTest, TheShippedBuilderPlaysThroughItsFirstLocationOffline) {
    // Must be set before Start, which builds the asset from it; the container made in the
    // constructor still serves the two test locations.
    configJson = ReadShippedAsset("builder/config.json");
    Start();
    // The reward service is a fake, so this callback brings collected balances into the game. It
    // resolves the service when called, from whichever container is then in place, and needs a
    // result that carries a balance.
    rewards->onCollect = [this](const Reward::ARewardResult& result) {
        container->Resolve<Balance::BalanceService>()->UpdateBalanceState(*result.Balance);
    };
    auto service = container->Resolve<BuilderService>();
    auto model = container->Resolve<BuilderModel>();
    auto fetch = service->GetDataAsync({});
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    ASSERT_EQ(model->Locations().size(), 3u);
    // With no saved progress the model falls back to a current location of its own, the meadow.
    // The pointer is kept throughout, so the checks below also show that purchases update these
    // same objects.
    const auto meadow = model->CurrentLocation();
    EXPECT_EQ(meadow->Id(), "meadow");
    EXPECT_EQ(meadow->Asset(), "Locations/Meadow");

    // Every block of the first location, paid from 10 stars (the bench gives 10 energy on the way).
    for (const auto& milestone : meadow->Milestones()) {
        for (const auto& block : milestone->Blocks()) {
            ASSERT_EQ(block->BuildPrice().Type(), CurrencyType::Star) << block->Id();
            auto buy = service->CompleteBlockAsync(meadow->Id(), milestone->Id(), block->Id(), {});
            ASSERT_TRUE(buy.IsCompletedSuccessfully()) << block->Id();
            EXPECT_TRUE(block->IsCompleted()) << block->Id();
        }
    }
    EXPECT_TRUE(meadow->IsCompleted());
    // The blocks take 9 of the 10 stars in all, so a dearer price in the shipped configuration
    // could leave a new player stuck here.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 1);
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 10);

    auto collect = service->CollectLocationRewardsAsync("meadow", {});
    ASSERT_TRUE(collect.IsCompletedSuccessfully());
    EXPECT_EQ(model->CurrentLocation()->Id(), "mill");
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), 20);
    // The 10 energy from the bench plus 50 from the location's reward.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 60);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Builder::Testing
