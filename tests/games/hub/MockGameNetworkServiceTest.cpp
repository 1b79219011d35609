/*
 * Runs the offline game service, called the twin here, in a real container with real storage, and
 * checks its replies, its saved state file and the log. Balances and unlock states behave
 * differently. The twin works out a new balance from BalanceModel and reports it in the reply
 * without changing the model, so repeated calls in a test start from the same amounts. Unlock
 * states are kept and written to file, so there the order of calls matters and a restart must
 * bring them back.
 */
#include "games/hub/MockGameNetworkService.h"

#include "economy/balance/BalanceModel.h"
#include "flow/network/HttpRequestService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/StorageFiles.h"
#include "tests/games/ShippedAssets.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {
namespace {

using Balance::CurrencyType;
using Balance::Testing::Start;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

// One container per start of the game, sharing the data folder, with the shipped catalogue and a balance
// of 50 energy, 5 hard and 2 stars.
class MockGameNetworkServiceTest : public Balance::Testing::ClockTest {
protected:
    MockGameNetworkServiceTest() { StartGame(); }
    ~MockGameNetworkServiceTest() override { StopGame(); }

    void StartGame() {
        // Ends a running game first, so that the old and the new container do not use the data
        // folder at once; on the first call there is nothing to end.
        StopGame();
        container.emplace();
        auto& c = *container;
        c.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        c.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        c.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        c.BindInterfacesTo<Common::LocalStorage>().AsSingle();
        c.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        c.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        c.BindInterfacesTo<MockGameNetworkService>().AsSingle();
        Network::BindMockConfigJson<MockGameNetworkService>(c, ShippedGamesAsset("games.json"));
        c.ResolveRoots();
        c.Initialize();
        auto balance = c.Resolve<Balance::BalanceModel>();
        balance->SetBalanceConfig({{CurrencyType::Energy, Balance::Testing::Config(0)},
                                   {CurrencyType::Hard, Balance::Testing::Config(0)},
                                   {CurrencyType::Star, Balance::Testing::Config(0)}});
        for (const auto& [type, value] : std::vector<std::pair<CurrencyType, int>>{
                 {CurrencyType::Energy, 50}, {CurrencyType::Hard, 5}, {CurrencyType::Star, 2}}) {
            balance->AdjustCurrencyValue(type, value);
        }
        twin = c.Resolve<IGameNetworkService>();
    }

    void StopGame() {
        // The fixture's own reference goes first, so that it does not hold on to a service whose
        // container is already disposed.
        twin.reset();
        if (container) {
            container->Dispose();
            container.reset();
        }
    }

    template <class T>
    static T Answer(Platform::Tasks::Task<T> task) {
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << "the twin answers at once";
        // Result is read after a success alone; otherwise the failed check is reported and an
        // empty reply lets the test go on.
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }

    // Every currency of a reply's balance as "Type value".
    static std::vector<std::string> Values(const std::optional<Balance::BalanceState>& balance) {
        std::vector<std::string> values;
        // An absent balance and one without currencies both give an empty list, so a test that
        // must tell them apart checks the optional itself.
        if (balance) {
            for (const auto& [type, state] : balance->CurrencyStates) {
                std::string value(Platform::Json::EnumToString(type));
                value += " ";
                value += std::to_string(state.Value());
                values.push_back(value);
            }
        }
        return values;
    }

    LaunchGameResponse Launch(const std::string& id) { return Answer(twin->LaunchGameAsync({id}, {})); }
    UnlockGameResponse Unlock(const std::string& id, bool isUnlocked, std::int64_t minutes, std::int32_t tries) {
        return Answer(twin->UnlockGameAsync({id, isUnlocked, minutes, tries}, {}));
    }
    static std::optional<std::string> StateFile() { return Fablegrove::Testing::ReadStorageFile("MockGameNetworkService"); }

    Platform::Testing::LogCapture log;
    std::optional<Platform::Di::DiContainer> container;
    std::shared_ptr<IGameNetworkService> twin;
};

TEST_F(MockGameNetworkServiceTest, ServesTheShippedCatalogueWithAnEmptyStateAtFirst) {
    const auto data = Answer(twin->GetDataAsync({}));
    ASSERT_EQ(data.Config.Games.size(), 2u);
    const auto potions = data.Config.TryGetGame("potions");
    const auto orangery = data.Config.TryGetGame("orangery");
    ASSERT_TRUE(potions && orangery);
    EXPECT_TRUE(potions->IsUnlocked());
    EXPECT_FALSE(orangery->IsUnlocked());
    EXPECT_FALSE(potions->GameAsset().empty());
    EXPECT_TRUE(data.State.Games.empty());
    EXPECT_FALSE(StateFile()) << "reading alone writes nothing";
    EXPECT_EQ(log.Count("GetGameDataRequest"), 1u);
    EXPECT_TRUE(log.Contains(R"(GetGameDataResponse: {"config":{"games":[{"id":"potions")"));
}

TEST_F(MockGameNetworkServiceTest, ALaunchChargesItsPriceAndUsesUpOneTryOfAGameOpenOnlyByTries) {
    // Orangery is locked in the catalogue, so these two tries are its one way in. Its price takes
    // 50 energy to 35 in the reply, and the tries go from 2 to 1 to 0 over the first two launches.
    Unlock("orangery", false, 0, 2);
    auto launch = Launch("orangery");
    EXPECT_EQ(Values(launch.Balance), std::vector<std::string>{"Energy 35"}) << "the price is debited in the reply";
    ASSERT_TRUE(launch.Game);
    EXPECT_EQ(launch.Game->TempUnlockTries, 1);
    // The used try is saved at once, so a restart does not give it back. The date in the year 1 is
    // MinValue, which means that there is no time unlock.
    EXPECT_EQ(StateFile(),
              R"({"games":{"orangery":{"isUnlocked":false,"tempUnlockEndTime":"0001-01-01T00:00:00","tempUnlockTries":1}}})");

    launch = Launch("orangery");
    ASSERT_TRUE(launch.Game);
    EXPECT_EQ(launch.Game->TempUnlockTries, 0);
    EXPECT_FALSE(Launch("orangery").Game) << "no tries left: no state in the reply";
    // This is the fourth launch and the reply still says 35: a running total would be 50 - 4 * 15
    // = -10 by now. A launch with no tries left thus returns a balance, though no game state.
    EXPECT_EQ(Values(Launch("orangery").Balance), std::vector<std::string>{"Energy 35"})
        << "the twin computes from the balance and leaves it as it is";
}

TEST_F(MockGameNetworkServiceTest, ALaunchWithoutTriesLeavesTheStateAlone) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* gameId;
    };
    const std::vector<Case> cases = {
        {"no state at all", [] {}, "potions"},
        {"a time unlock ahead and no tries", [this] { Unlock("orangery", false, 30, 0); }, "orangery"},
        {"unlocked for good, with tries", [this] {
             // Tries first, then the permanent flag: the three tries stay in the state, and the
             // launch must not use them up, since the game is open without them.
             Unlock("potions", false, 0, 3);
             Unlock("potions", true, 0, 3);
         },
         "potions"},
    };
    for (const auto& c : cases) {
        c.setUp();
        // Read after setUp, so the comparison covers the launch alone. In the first case there is
        // no file yet, and the launch must not create one.
        const auto before = StateFile();
        const auto launch = Launch(c.gameId);
        EXPECT_FALSE(launch.Game) << c.name;
        EXPECT_EQ(launch.Balance.has_value(), true) << c.name;
        EXPECT_EQ(StateFile(), before) << c.name;
    }
}

TEST_F(MockGameNetworkServiceTest, AnUnknownGameIsLoggedAndAnsweredWithNothing) {
    // An unknown id does not make the task fail: it completes with empty fields, and the log names
    // the id.
    const auto launch = Launch("chess");
    EXPECT_FALSE(launch.Balance);
    EXPECT_FALSE(launch.Game);
    EXPECT_EQ(log.Count("Failed to get game price: chess"), 1u);
    const auto won = Answer(twin->CompleteLevelAsync({"chess", 1, false, false}, {}));
    EXPECT_FALSE(won.Balance);
    EXPECT_FALSE(won.Inventory);
    EXPECT_EQ(log.Count("Failed to get game rewards: chess"), 1u);
}

TEST_F(MockGameNetworkServiceTest, AnUnlockSetsWhatItIsGiven) {
    struct Step {
        const char* name;
        bool isUnlocked;
        std::int64_t minutes;
        std::int32_t tries;
        bool unlocked;
        DateTime end;
        int triesLeft;
    };
    const auto thirty = Start + TimeSpan::FromMinutes(30);
    // The steps run in order on one state. Minutes above 0 set the end to now plus that time, even
    // when it is earlier than before; 0 keeps the end. Tries of 0 or more replace the count; a
    // negative number keeps it. So -1 keeps the 4 in the second step, 0 clears it in the third,
    // and the last step keeps the end that the third one set.
    const std::vector<Step> steps = {
        {"tries only", false, 0, 4, false, DateTime::MinValue, 4},
        {"minutes, tries below 0 keep theirs", false, 30, -1, false, thirty, 4},
        {"a shorter time replaces a longer one", false, 5, 0, false, Start + TimeSpan::FromMinutes(5), 0},
        {"minutes 0 and tries -1 set only the flag", true, 0, -1, true, Start + TimeSpan::FromMinutes(5), 0},
    };
    for (const auto& step : steps) {
        const auto reply = Unlock("orangery", step.isUnlocked, step.minutes, step.tries);
        EXPECT_EQ(reply.IsUnlocked, step.unlocked) << step.name;
        EXPECT_EQ(reply.TempUnlockEndTime, step.end) << step.name;
        EXPECT_EQ(reply.TempUnlockTries, step.triesLeft) << step.name;
    }

    // Once unlocked for good, nothing changes any more.
    const auto saved = StateFile();
    const auto again = Unlock("orangery", false, 60, 9);
    EXPECT_TRUE(again.IsUnlocked);
    EXPECT_EQ(again.TempUnlockTries, 0);
    EXPECT_EQ(StateFile(), saved);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Warning, "Attempt to unlock game again: orangery"), 1u);
}

TEST_F(MockGameNetworkServiceTest, AWonLevelCreditsTheCurrenciesOfTheWinReward) {
    struct Case {
        const char* name;
        CompleteLevelRequest request;
        std::vector<std::string> balance;
    };
    // The cases all start from the same balance, and the reply lists just the currencies credited:
    // Star 2 + 1 = 3, Hard 5 + 2 + 5 = 12, Energy 50 + 20 = 70. The bonus case is marked as last
    // too, yet Hard is missing from it, so the final reward belongs to ordinary runs. Level 9
    // gives a balance with nothing in it, not an absent one.
    const std::vector<Case> cases = {
        {"an ordinary level", {"potions", 1, false, false}, {"Star 3"}},
        // Level 3 pays hard 2 (and an item, not granted here); the final reward adds hard 5.
        {"the last level of an ordinary run", {"potions", 3, false, true}, {"Hard 12"}},
        {"a bonus level, also the last", {"potions", 1, true, true}, {"Energy 70"}},
        {"a level with no entry", {"potions", 9, false, false}, {}},
    };
    for (const auto& c : cases) {
        const auto won = Answer(twin->CompleteLevelAsync(c.request, {}));
        ASSERT_TRUE(won.Balance) << c.name;
        EXPECT_EQ(Values(won.Balance), c.balance) << c.name;
        EXPECT_FALSE(won.Inventory) << c.name;
    }
}

TEST_F(MockGameNetworkServiceTest, ABoosterCostsItsPriceAndAPriceOfZeroOrLessIsRefused) {
    struct Case {
        Balance::CurrencyValue price;
        std::vector<std::string> balance;
    };
    // A real price gives 50 - 5 = 45. A price of -3, charged in the same way, would raise Hard
    // from 5 to 8.
    const std::vector<Case> cases = {
        {{CurrencyType::Energy, 5}, {"Energy 45"}},
        {{CurrencyType::Energy, 0}, {}},
        {{CurrencyType::Hard, -3}, {}},
    };
    for (const auto& c : cases) {
        const auto reply = Answer(twin->ApplyBoosterAsync({c.price}, {}));
        EXPECT_EQ(Values(reply.Balance), c.balance) << c.price.Value();
    }
    EXPECT_EQ(log.Count("Failed to apply a booster without a positive price"), 2u);
}

TEST_F(MockGameNetworkServiceTest, AResetClearsOneGameOrEveryGameAndTheStateOutlivesARestart) {
    // Potions is open in the catalogue and still takes tries: what blocks a further unlock is the
    // permanent flag in the stored state, not the one in the catalogue.
    Unlock("potions", false, 0, 2);
    Unlock("orangery", false, 0, 3);

    // The twin that set the tries is gone after this, so the next one has to read them from the
    // saved file.
    StartGame();
    auto data = Answer(twin->GetDataAsync({}));
    ASSERT_EQ(data.State.Games.size(), 2u);
    EXPECT_EQ(data.State.Games.at("orangery").TempUnlockTries, 3);

    auto reset = Answer(twin->ResetStateAsync({std::string("orangery")}));
    // Resetting one game leaves its entry in place with no tries, whereas the full resets below
    // empty the map.
    EXPECT_EQ(reset.State.Games.at("orangery").TempUnlockTries, 0);
    EXPECT_EQ(reset.State.Games.at("potions").TempUnlockTries, 2);
    EXPECT_EQ(reset.Config.Games.size(), 2u);

    for (const auto& everyGame : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        Unlock("potions", false, 0, 2);
        reset = Answer(twin->ResetStateAsync({everyGame}));
        EXPECT_TRUE(reset.State.Games.empty());
        EXPECT_EQ(StateFile(), R"({"games":{}})");
    }
}

TEST_F(MockGameNetworkServiceTest, RepliesAreCopiesSoWhatTheHubDoesWithThemStaysOutOfTheTwin) {
    auto data = Answer(twin->GetDataAsync({}));
    // Changes both halves of the reply, a game inside the config and an entry of the state. A twin
    // that handed out its own objects would show these changes in its next answer.
    data.Config.TryGetGame("orangery")->UpdateState(true, Common::LifeTime(DateTime::MinValue, clock), 5);
    data.State.Games["orangery"].TempUnlockTries = 7;
    const auto again = Answer(twin->GetDataAsync({}));
    EXPECT_FALSE(again.Config.TryGetGame("orangery")->IsUnlocked());
    EXPECT_TRUE(again.State.Games.empty());
}

TEST_F(MockGameNetworkServiceTest, OfflineThereIsNoBonusLevelLaunch) {
    // Answer() is not used, since this task is meant to fail. The call returns a faulted task and
    // does not throw, so the exception has to be taken from the task; the request is logged all
    // the same.
    auto launched = twin->LaunchGameBonusLevelAsync({"potions", 4, "potions"}, {});
    ASSERT_TRUE(launched.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(launched.Exception()), Platform::Core::NotImplementedException);
    EXPECT_TRUE(log.Contains(R"(LaunchGameBonusLevelRequest: {"gameId":"potions","cellIndex":4,"itemId":"potions"})"));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Testing
