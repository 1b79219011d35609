/*
 * Exercises BuilderService with the real builder and balance models over a fake network, reward
 * service and clock. A call goes to the network fake, which answers at once from a reply that the
 * test has prepared; the service then updates the models, publishes statistics and tracks events.
 * Mode and model events go into one list, changes, and analytics into a fake. LogIn loads the data
 * and clears both records, so what a test finds there comes from its own action. The preload tests
 * add an asset provider with settable delays and failures and move time forward by stepping
 * frames.
 */
#include "builder/builder/BuilderService.h"

#include "builder/builder/BuilderModel.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/FakeAssetProvider.h"
#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/CancellationToken.h"
#include "tests/builder/builder/BuilderTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {
namespace {

using Analytics::AnalyticsProperties;
using Balance::CurrencyType;
using Platform::Core::ConsoleLevel;

// An event's properties as "key=value" ("key" alone for a key left to the statistics).
std::vector<std::string> Entries(const AnalyticsProperties& properties) {
    // Values are dumped as JSON, so text keeps its quotes, as in Location="forest", and numbers
    // have none, as in StarDelta=-5. Entries follow the order of the properties, so comparisons
    // with a list check the order as well.
    std::vector<std::string> entries;
    for (const auto& [key, value] : properties) {
        entries.push_back(value.HasValue() ? key + "=" + value.ToJson().dump() : key);
    }
    return entries;
}

std::shared_ptr<LocationState> TentBuilt() {
    // Parsed anew on each call, so two replies do not share one state object.
    return ReadLocationState(R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}})");
}

// Stamps the balance and its star entry with the same time.
Balance::BalanceState Stars(std::int64_t value, Platform::Core::DateTime time) {
    Balance::BalanceState balance;
    balance.UpdateTime = time;
    Balance::CurrencyState stars;
    stars.SetValue(value);
    stars.SetLastChargeTime(time);
    balance.CurrencyStates.emplace(CurrencyType::Star, stars);
    return balance;
}

// The service with the real balance over a fake game server; the player has 10 stars.
class BuilderServiceTest : public Platform::Testing::EngineTest {
protected:
    // No container is involved, so each service is injected and initialised by hand. The balance
    // side comes first and has its 10 stars before the builder service starts. The subscriptions
    // come last, which keeps events of the setup out of changes.
    BuilderServiceTest() {
        balanceModel->AService::Inject(analytics);
        balanceModel->Initialize();
        balanceService->AService::Inject(analytics);
        balanceService->Initialize();
        GiveCurrencies(*balanceModel, {{CurrencyType::Star, 10}});
        service->AService::Inject(analytics);
        service->Initialize();
        // The mode is recorded as its number: Default is 0, Reveal is 1 and Build is 2.
        _modes = service->ModeChanged.Subscribe(
            [this](BuilderMode mode) { changes.push_back("mode " + std::to_string(static_cast<int>(mode))); });
        _data = model->DataChanged.Subscribe([this] { changes.push_back("data"); });
        _blocks = model->BlockCompleted.Subscribe(
            [this](const std::shared_ptr<const IBlock>& block) { changes.push_back("block " + block->Id()); });
    }
    // Disposes in the reverse order of the setup, so the builder service goes before the balance
    // service it uses.
    ~BuilderServiceTest() override {
        service->Dispose();
        balanceService->Dispose();
        balanceModel->Dispose();
    }

    // Clears the recorded changes and analytics events, but not the log; a test that counts log
    // lines afterwards clears that itself.
    void LogIn(const char* state = "{}", const char* config = TwoLocations) {
        service->UpdateData(ReadConfig(config), ReadState(state));
        changes.clear();
        analytics->events.clear();
    }

    std::string Stat(const char* key) {
        const auto& stats = analytics->Stats();
        const auto found = stats.find(key);
        return found == stats.end() ? "<none>" : found->second.ToJson().dump();
    }

    // Looks at the task as it is now and does not wait. That suits calls answered at once by the
    // network fake; a preload with latency needs its frames stepped first.
    template <class T>
    static bool Succeeded(const Platform::Tasks::Task<T>& task) {
        return task.IsCompletedSuccessfully();
    }

    Platform::Testing::LogCapture log;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(LogInTime);
    std::shared_ptr<Balance::BalanceModel> balanceModel = std::make_shared<Balance::BalanceModel>(clock);
    std::shared_ptr<Balance::BalanceService> balanceService = std::make_shared<Balance::BalanceService>(balanceModel);
    std::shared_ptr<BuilderModel> model = std::make_shared<BuilderModel>();
    std::shared_ptr<FakeBuilderNetworkService> network = std::make_shared<FakeBuilderNetworkService>();
    std::shared_ptr<FakeBuilderRewardService> rewards = std::make_shared<FakeBuilderRewardService>();
    // Has to stay below the members it is built from. Default member initialisers run in the order
    // of declaration, so further up it would be given pointers that are not yet constructed.
    std::shared_ptr<BuilderService> service =
        std::make_shared<BuilderService>(model, network, balanceService, rewards, clock);
    std::vector<std::string> changes;

private:
    // Declared after changes, so the subscriptions are destroyed before the list their handlers
    // write to.
    Platform::Core::Subscription _modes;
    Platform::Core::Subscription _data;
    Platform::Core::Subscription _blocks;
};

TEST_F(BuilderServiceTest, TheModeChangesOnlyToANewValueAndNeverToRevealWithNothingLeftToBuy) {
    LogIn();
    EXPECT_EQ(service->Mode(), BuilderMode::Default);
    service->SetMode(BuilderMode::Reveal);
    service->SetMode(BuilderMode::Reveal);
    service->SetMode(BuilderMode::Build);
    service->SetMode(BuilderMode::Default);
    // Four calls give three entries, because the second Reveal is not a new value.
    EXPECT_EQ(changes, (std::vector<std::string>{"mode 1", "mode 2", "mode 0"}));

    // The last location built and collected.
    LogIn(R"({"activeLocation":{"id":"lake","isRewardCollected":true,
              "milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}}}})");
    // Nothing is left to buy: lake is the last location, its pier is built and its reward is
    // collected. The refusal is silent, with the mode unchanged and no event.
    service->SetMode(BuilderMode::Reveal);
    EXPECT_EQ(service->Mode(), BuilderMode::Default);
    EXPECT_TRUE(changes.empty());
    service->SetMode(BuilderMode::Build);
    EXPECT_EQ(changes, std::vector<std::string>{"mode 2"}) << "only Reveal is refused";
}

TEST_F(BuilderServiceTest, TheBuilderDataPublishesTheCurrentLocationMilestoneAndBlocks) {
    service->UpdateData(ReadConfig(), ReadState(R"({"activeLocation":{"id":"forest",
        "milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}}})"));
    EXPECT_EQ(Stat("Location"), R"("forest")");
    EXPECT_EQ(Stat("Milestone"), R"("camp")");
    // Lists the blocks of the current milestone only, so the planks of bridge are absent. The
    // price is published as a bare number without its currency.
    EXPECT_EQ(Stat("Blocks"), R"([{"id":"tent","isCompleted":true,"buildPrice":5},)"
                              R"({"id":"fire","isCompleted":false,"buildPrice":3}])");

    // Without a milestone, then without a location, the statistics go away.
    service->UpdateData(ReadConfig(R"({"locations":[{"id":"empty"}]})"), ReadState("{}"));
    // The new data has a location but no milestone. The camp values published earlier have to be
    // removed, not merely left alone, or they would appear to belong to this location.
    EXPECT_EQ(Stat("Location"), R"("empty")");
    EXPECT_EQ(Stat("Milestone"), "<none>");
    EXPECT_EQ(Stat("Blocks"), "<none>");
    service->UpdateData(ReadConfig(R"({"locations":[]})"), ReadState("{}"));
    EXPECT_EQ(Stat("Location"), "<none>");

    // The configuration is required, whereas a null state is accepted, as a later test shows.
    EXPECT_THROW(service->UpdateData(nullptr, ReadState("{}")), Platform::Core::ArgumentNullException);
}

TEST_F(BuilderServiceTest, DisposingTwiceIsHarmless) {
    service->Dispose();
    EXPECT_NO_THROW(service->Dispose());
    // The fixture's destructor disposes the service once more, so it is brought up again first.
    service->Initialize();
}

TEST_F(BuilderServiceTest, ALogInWithoutABuilderStateStartsOnTheFirstOpenLocation) {
    // BuilderModel::SetData throws on a null state, so the service cannot simply pass this one
    // through; the outcome is the same as for a state that names no location.
    service->UpdateData(ReadConfig(), nullptr);
    ASSERT_TRUE(model->CurrentLocation());
    EXPECT_EQ(model->CurrentLocation()->Id(), "forest");
    EXPECT_EQ(model->CurrentLocation()->CompletedBlocks(), 0);
    EXPECT_EQ(Stat("Location"), R"("forest")");
}

// Follows a purchase through each of its effects: the request, the block flag, the balance, the
// statistics and the analytics events. The second purchase completes camp and so brings the
// milestone event as well.
TEST_F(BuilderServiceTest, ABoughtBlockIsBuiltPaidAndReportedAndTheLastOneOfAMilestoneCompletesIt) {
    LogIn();
    const auto after = LogInTime + Platform::Core::TimeSpan::FromSeconds(1);
    network->blockReply.ActiveLocation = TentBuilt();
    network->blockReply.Balance = Stars(5, after);
    Platform::Tasks::CancellationTokenSource source;
    auto tent = service->CompleteBlockAsync("forest", "camp", "tent", source.Token());
    ASSERT_TRUE(Succeeded(tent));
    EXPECT_EQ(network->calls, std::vector<std::string>{"block forest/camp/tent"});
    EXPECT_EQ(network->tokens[0], source.Token());
    // The block is set on its own first, which raises BlockCompleted; merging the reply's state
    // then finds tent already true and raises nothing. In the other order the merge would raise
    // "data" and the block event would be lost.
    EXPECT_EQ(changes, std::vector<std::string>{"block tent"}) << "the reply's state adds nothing more";
    EXPECT_EQ(balanceModel->GetCurrencyValue(CurrencyType::Star), 5);
    EXPECT_EQ(Stat("Blocks"), R"([{"id":"tent","isCompleted":true,"buildPrice":5},)"
                              R"({"id":"fire","isCompleted":false,"buildPrice":3}])");
    ASSERT_EQ(analytics->Names(), std::vector<std::string>{"BlockCompleted"});
    // The price of 5 stars appears as a negative delta. Star itself has no value in the event.
    EXPECT_EQ(Entries(analytics->events[0].second),
              (std::vector<std::string>{R"(Block="tent")", R"(Milestone="camp")", R"(Location="forest")", "Star",
                                        "StarDelta=-5"}));

    analytics->events.clear();
    network->blockReply.ActiveLocation = ReadLocationState(
        R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true},"fire":{"isCompleted":true}}}}})");
    // The reply object is kept between calls, so the balance of the first purchase would otherwise
    // be sent a second time.
    network->blockReply.Balance.reset();
    auto fire = service->CompleteBlockAsync("forest", "camp", "fire", {});
    ASSERT_TRUE(Succeeded(fire));
    // The block event comes before the milestone event. The milestone is reported because fire was
    // the last open block of camp.
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"BlockCompleted", "MilestoneCompleted"}));
    EXPECT_EQ(Entries(analytics->events[1].second),
              (std::vector<std::string>{R"(Milestone="camp")", R"(Location="forest")"}));
    // With tent and fire built, camp is no longer open, so the statistics move on to the next open
    // milestone.
    EXPECT_EQ(Stat("Milestone"), R"("bridge")");
    EXPECT_EQ(balanceModel->GetCurrencyValue(CurrencyType::Star), 5) << "a reply without a balance leaves it";
}

TEST_F(BuilderServiceTest, ARefusedPurchaseBuildsNothingAndReportsNoCompletion) {
    LogIn();
    // The server's refusal: no state, at most the balance it holds.
    network->blockReply.Balance = Stars(10, LogInTime + Platform::Core::TimeSpan::FromSeconds(1));
    auto purchase = service->CompleteBlockAsync("forest", "bridge", "planks", {});
    // A refusal is still a task that succeeds. What marks it is the missing ActiveLocation in the
    // reply, so success of the task alone does not mean that the block was built.
    ASSERT_TRUE(Succeeded(purchase));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(model->CurrentLocation()->CompletedBlocks(), 0);
    EXPECT_TRUE(analytics->Names().empty()) << "neither BlockCompleted nor MilestoneCompleted";
    EXPECT_EQ(balanceModel->GetCurrencyValue(CurrencyType::Star), 10);
}

TEST_F(BuilderServiceTest, AnUnknownLocationIsLoggedAndStillAskedForWithoutAPrice) {
    LogIn();
    log.Clear();
    // A reply with an active location counts as an approval, even though the requested castle is
    // not in the configuration.
    network->blockReply.ActiveLocation = TentBuilt();
    auto purchase = service->CompleteBlockAsync("castle", "camp", "tent", {});
    ASSERT_TRUE(Succeeded(purchase));
    // Once for the price, once for the block the server approved.
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 2u);
    EXPECT_EQ(log.Count("Failed to get location: castle"), 2u);
    EXPECT_EQ(network->calls, std::vector<std::string>{"block castle/camp/tent"});
    ASSERT_EQ(analytics->Names(), std::vector<std::string>{"BlockCompleted"});
    // No price was found, so the event ends after the location, without the Star and StarDelta
    // entries of an ordinary purchase.
    EXPECT_EQ(Entries(analytics->events[0].second),
              (std::vector<std::string>{R"(Block="tent")", R"(Milestone="camp")", R"(Location="castle")"}));
}

TEST_F(BuilderServiceTest, AFailedOrCancelledPurchaseReachesTheCallerAndChangesNothing) {
    LogIn();
    // Holding the failure as an exception_ptr lets one table carry different exception types. An
    // OperationCanceledException ends the task as canceled and the runtime_error ends it as
    // faulted.
    struct Case {
        const char* name;
        std::exception_ptr failure;
        bool canceled;
    };
    const std::vector<Case> cases = {
        {"failure", std::make_exception_ptr(std::runtime_error("offline")), false},
        {"cancellation", std::make_exception_ptr(Platform::Core::OperationCanceledException()), true},
    };
    for (const auto& c : cases) {
        network->failure = c.failure;
        auto purchase = service->CompleteBlockAsync("forest", "camp", "tent", {});
        EXPECT_EQ(purchase.IsCanceled(), c.canceled) << c.name;
        EXPECT_EQ(purchase.IsFaulted(), !c.canceled) << c.name;
        EXPECT_TRUE(changes.empty()) << c.name;
        EXPECT_TRUE(analytics->events.empty()) << c.name;
        // Still the 10 stars from the setup: the price is not taken ahead of the server's answer.
        EXPECT_EQ(balanceModel->GetCurrencyValue(CurrencyType::Star), 10) << c.name;
    }
}

TEST_F(BuilderServiceTest, CollectingHandsTheReplyToTheRewardsMovesOnAndPreloadsTheLocationAfterTheNewOne) {
    constexpr const char* ThreeLocations = R"({"locations":[
        {"id":"forest","milestones":[{"id":"camp","blocks":[{"id":"tent","buildPrice":{"type":"star","value":5}}]}]},
        {"id":"lake","asset":"Locations/Lake","milestones":[{"id":"dock","blocks":[{"id":"pier"}]}]},
        {"id":"hill","asset":"Locations/Hill"}]})";
    // Hill is the location after lake, which becomes current through the collect. The preload is
    // therefore expected for hill, and hill's template is the one this test registers.
    Platform::Assets::Addressables::Catalogue().RegisterText("Locations/Hill", "hill");
    LogIn(R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}}})",
          ThreeLocations);
    network->collectReply.Balance = Stars(110, LogInTime);
    network->collectReply.ActiveLocation = ReadLocationState(R"({"id":"lake"})");
    auto collect = service->CollectLocationRewardsAsync("forest", {});
    ASSERT_TRUE(Succeeded(collect));
    EXPECT_EQ(network->calls, std::vector<std::string>{"collect forest"});
    // The reply is handed on with its balance intact, which the 110 stars below confirm.
    ASSERT_EQ(rewards->collected.size(), 1u);
    EXPECT_EQ(rewards->collected[0].Balance->CurrencyStates.at(CurrencyType::Star).Value(), 110);
    EXPECT_EQ(model->CurrentLocation()->Id(), "lake");
    // The collect raises a single DataChanged, for the move from forest to lake.
    EXPECT_EQ(changes, std::vector<std::string>{"data"});
    EXPECT_EQ(Stat("Location"), R"("lake")");
    EXPECT_EQ(Stat("Milestone"), R"("dock")");
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"LocationDownloading"});
    EXPECT_EQ(Entries(analytics->events[0].second), std::vector<std::string>{R"(Location="hill")"});
    // The collect task has already succeeded while the download is still running, so collecting
    // does not wait for it. One step lets the download finish.
    Step();
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"LocationDownloading", "LocationDownloaded"}));
}

TEST_F(BuilderServiceTest, CollectingTheLastLocationKeepsItCurrentWithItsRewardCollected) {
    LogIn(R"({"activeLocation":{"id":"lake","milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}}}})");
    // The reply names the same location again and differs only in the reward flag, so that flag is
    // the reason for the one "data" entry.
    network->collectReply.ActiveLocation = ReadLocationState(
        R"({"id":"lake","isRewardCollected":true,"milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}}})");
    auto collect = service->CollectLocationRewardsAsync("lake", {});
    ASSERT_TRUE(Succeeded(collect));
    EXPECT_EQ(model->CurrentLocation()->Id(), "lake");
    EXPECT_TRUE(model->CurrentLocation()->IsRewardCollected());
    EXPECT_EQ(changes, std::vector<std::string>{"data"});
    // Gives a preload several frames in which to show itself before its absence is checked.
    StepFrames(3);
    EXPECT_TRUE(analytics->events.empty()) << "there is no location to preload";

    // A failed collect changes nothing and reaches the caller.
    network->failure = std::make_exception_ptr(std::runtime_error("offline"));
    auto failed = service->CollectLocationRewardsAsync("lake", {});
    EXPECT_TRUE(failed.IsFaulted());
    // Still the one reply from the successful collect: the failed call never reached the reward
    // service.
    EXPECT_EQ(rewards->collected.size(), 1u);
}

TEST_F(BuilderServiceTest, AResetStartsTheBuilderAgainFromTheServersState) {
    LogIn(R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}}})");
    network->resetReply.State = ReadState(R"({"activeLocation":{"id":"lake"}})");
    Platform::Tasks::CancellationTokenSource source;
    // Passing an id asks for a reset to that location, and nullopt below asks for a full one,
    // which the fake records as "reset <all>".
    auto toLake = service->ResetStateAsync(std::string("lake"), source.Token());
    ASSERT_TRUE(Succeeded(toLake));
    EXPECT_EQ(model->CurrentLocation()->Id(), "lake");
    EXPECT_EQ(Stat("Location"), R"("lake")");
    EXPECT_EQ(network->tokens[0], source.Token());

    // This state names no location, so the model chooses for itself and returns to forest. Its
    // tent was built at log-in and has to be open again.
    network->resetReply.State = ReadState("{}");
    auto all = service->ResetStateAsync(std::nullopt, {});
    ASSERT_TRUE(Succeeded(all));
    EXPECT_EQ(network->calls, (std::vector<std::string>{"reset lake", "reset <all>"}));
    EXPECT_EQ(model->CurrentLocation()->Id(), "forest");
    EXPECT_EQ(model->CurrentLocation()->CompletedBlocks(), 0) << "the flags were cleared";
    EXPECT_EQ(Stat("Blocks"), R"([{"id":"tent","isCompleted":false,"buildPrice":5},)"
                              R"({"id":"fire","isCompleted":false,"buildPrice":3}])");
}

// The fetched configuration and state replace the model's data and refresh the statistics, with no
// separate call to UpdateData by the test.
TEST_F(BuilderServiceTest, FetchedBuilderDataIsAppliedLikeTheLogInData) {
    network->dataReply.Config = ReadConfig();
    network->dataReply.State = ReadState(R"({"activeLocation":{"id":"lake"}})");
    auto fetch = service->GetDataAsync({});
    ASSERT_TRUE(Succeeded(fetch));
    EXPECT_EQ(model->CurrentLocation()->Id(), "lake");
    EXPECT_EQ(Stat("Milestone"), R"("dock")");
}

class BuilderPreloadTest : public BuilderServiceTest {
protected:
    // Fixing the jitter at 0 makes the waits between attempts the same in each run. The provider
    // is handed over before the templates are registered.
    BuilderPreloadTest() {
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        Platform::Assets::Addressables::Catalogue().SetProvider(provider);
        Platform::Assets::Addressables::Catalogue().RegisterText("Locations/Forest", "forest");
        Platform::Assets::Addressables::Catalogue().RegisterText("Locations/Lake", "lake");
    }
    // The jitter source is set through a static call and would outlast this test, so an empty one
    // is put back.
    ~BuilderPreloadTest() override { Common::ExpBackoffTools::SetJitterSource({}); }

    std::shared_ptr<Platform::Assets::FakeAssetProvider> provider =
        std::make_shared<Platform::Assets::FakeAssetProvider>();
};

// Both downloads are announced before either has finished, which shows that they overlap. The next
// location, lake, is started before the current one, forest.
TEST_F(BuilderPreloadTest, TheCurrentAndTheNextLocationDownloadSideBySide) {
    LogIn();
    provider->SetLatency(3);
    auto preload = service->PreloadCurrentLocationAssetAsync({});
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"LocationDownloading", "LocationDownloading"}));
    EXPECT_EQ(Entries(analytics->events[0].second), std::vector<std::string>{R"(Location="lake")"});
    EXPECT_EQ(Entries(analytics->events[1].second), std::vector<std::string>{R"(Location="forest")"});
    // The fake clock is moved by hand between start and finish, because the reported time is taken
    // from it: 1250 ms becomes the text "1.250", in seconds with three decimals.
    clock->now = LogInTime + Platform::Core::TimeSpan::FromMilliseconds(1250);
    StepFrames(3);
    ASSERT_TRUE(Succeeded(preload));
    ASSERT_EQ(analytics->events.size(), 4u);
    // The two completions are checked without naming their locations, so their order does not
    // matter here.
    for (const auto index : {2, 3}) {
        EXPECT_EQ(analytics->events[index].first, "LocationDownloaded");
        EXPECT_EQ(Entries(analytics->events[index].second).back(), R"(LoadTime="1.250")");
    }
}

TEST_F(BuilderPreloadTest, ALocationWithoutATemplateNeedsNoDownload) {
    // Forest has no asset key and lake has an empty one; both mean that there is nothing to
    // download.
    LogIn("{}", R"({"locations":[{"id":"forest"},{"id":"lake","asset":""}]})");
    auto preload = service->PreloadCurrentLocationAssetAsync({});
    EXPECT_TRUE(Succeeded(preload)) << "at once";
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(BuilderPreloadTest, ADownloadThatFailsFiveTimesIsReportedAndTheLoadingGoesOn) {
    LogIn("{}", R"({"locations":[{"id":"forest","asset":"Locations/Forest"}]})");
    // One more failure than four retries can absorb: five failed attempts in all, after which the
    // service stops asking.
    provider->FailNextLoads("Locations/Forest", 5);
    auto preload = service->PreloadCurrentLocationAssetAsync({});
    // Steps through the waits between attempts. The limit of 200 frames of 0.1 makes a preload
    // that never ends fail the next assertion and not hang the test.
    for (int frame = 0; frame < 200 && !preload.IsCompleted(); ++frame) {
        Step(0.1);
    }
    ASSERT_TRUE(Succeeded(preload)) << "the preload never fails the loading";
    EXPECT_EQ(provider->Attempts("Locations/Forest"), 5);
    ASSERT_EQ(analytics->Names(), (std::vector<std::string>{"LocationDownloading", "LocationDownloadFailed"}));
    const auto failed = Entries(analytics->events[1].second);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], R"(Location="forest")");
    // A search that may match only at position 0 tests for a prefix, which leaves the wording of
    // the error open.
    EXPECT_EQ(failed[1].rfind("Error=", 0), 0u) << failed[1];
    // One logged exception for five attempts: the final failure is logged, not each one.
    EXPECT_EQ(log.Count("[Exception] [Builder]"), 1u);
}

TEST_F(BuilderPreloadTest, ACancelledDownloadEndsSilently) {
    LogIn("{}", R"({"locations":[{"id":"forest","asset":"Locations/Forest"}]})");
    provider->SetLatency(10);
    Platform::Tasks::CancellationTokenSource source;
    auto preload = service->PreloadCurrentLocationAssetAsync(source.Token());
    Step();
    source.Cancel();
    // The load would take 10 frames. Stepping 12 more after the cancel goes past that point, so a
    // late completion event would be seen.
    StepFrames(12);
    // The cancellation is absorbed: the preload ends as succeeded and not as canceled, with
    // neither a downloaded nor a failed event.
    EXPECT_TRUE(Succeeded(preload));
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"LocationDownloading"});
    EXPECT_EQ(log.Count("[Exception]"), 0u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Builder::Testing
