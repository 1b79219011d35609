/*
 * Runs the real orchestration state machine together with the game state's service and the hub,
 * and checks what entering, retrying and leaving a game do. The fixture replaces scene loading
 * with a function that records the address and then either fails or registers the fake machine, as
 * a loaded scene would. It also walks the flow through login to the game screen and clears the
 * recordings. A test first launches a game through the hub, which decides what will be loaded, and
 * then asks the orchestration to enter it. State changes take frames, so steps follow each
 * request.
 */
#include "games/hub/GameStateService.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/hud/HudModel.h"
#include "flow/orchestration/OrchestrationService.h"
#include "platform/di/DiContainer.h"
#include "platform/tasks/Tasks.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/games/hub/HubTestSupport.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/presentation/loadingscreen/RecordingLoadingScreen.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {
namespace {

using Orchestration::State;
using Platform::Tasks::Task;

// Keeps only the event names and drops the payload, so these tests say nothing about what is sent
// along with an event.
class RecordingSwrve final : public Swrve::ISwrveService {
public:
    void SendCustomEvent(const std::string& eventName, const std::optional<Swrve::SwrvePayload>&) override {
        events.push_back(eventName);
    }
    std::vector<std::string> events;
};

// The state machine itself with the game state's service and the hub over a fake games resource; scene
// loads are recorded (and fail as often as `failures` says). The machine stands in the lobby's game
// screen, the games data loaded.
class GameStateServiceTest : public Balance::Testing::ClockTest {
protected:
    // Both scene functions capture this and write to the fixture's members, so they may run only
    // while the fixture lives.
    GameStateServiceTest() {
        orchestration = std::make_shared<Orchestration::OrchestrationService>(
            [this](const std::string& scene) -> Task<> {
                // The flow's own scenes and the game's scene share one list under the prefixes
                // "scene" and "load". A list holding just one "load" entry therefore also proves
                // that no other scene was asked for.
                calls.push_back("scene " + scene);
                return Platform::Tasks::CompletedTask();
            });
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.BindInterfacesAndSelfTo<Orchestration::OrchestrationService>().FromInstance(orchestration);
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        container.BindInterfacesAndSelfTo<GameModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Hud::HudModel>().AsSingle();
        container.Bind<IGameNetworkService>().FromInstance(network);
        container.Bind<AppPause::IAppPauseService>().FromInstance(std::make_shared<FakeAppPause>());
        container.Bind<Dialogs::IDialogService>().FromInstance(std::make_shared<Dialogs::Testing::RecordingDialogService>());
        container.Bind<Hud::IHudService>().FromInstance(std::make_shared<Hud::Testing::RecordingHudService>());
        container.Bind<LoadingScreen::ILoadingScreenService>().FromInstance(loading);
        container.Bind<Fablegrove::Reward::IRewardService>().FromInstance(std::make_shared<FakeRewardService>());
        container.Bind<Swrve::ISwrveService>().FromInstance(swrve);
        container.BindInterfacesAndSelfTo<GameService>().AsSingle();
        container.BindInterfacesAndSelfTo<GameStateService>().AsSingle();
        container.ResolveRoots();
        container.Initialize();
        hub = container.Resolve<GameService>();
        model = container.Resolve<GameModel>();
        container.Resolve<Balance::BalanceModel>()->UpdateBalanceState(
            Balance::Testing::BalanceAt(Balance::Testing::Start, {{Balance::CurrencyType::Energy, 30}}), true);
        // Has to be set before the first entry into a game, which would otherwise go to the
        // service's own loader.
        container.Resolve<GameStateService>()->SetSceneLoader(
            [this](const std::string& address, Platform::Tasks::CancellationToken) -> Task<> {
                calls.push_back("load " + address);
                // Counts down one for each failed load: with 5, the first five attempts fail and a
                // sixth would succeed.
                if (failures > 0) {
                    --failures;
                    return Task<>::FromException(std::make_exception_ptr(std::runtime_error("no such scene")));
                }
                // Done before the load completes, so the hub has its machine by the time the state
                // carries on.
                hub->RegisterGameMachine(machine);
                return Platform::Tasks::CompletedTask();
            });
        EXPECT_TRUE(hub->GetDataAsync({}).IsCompletedSuccessfully());
        // Each request is given frames to settle before the next, because the states have to be
        // passed in this order to reach the game screen.
        orchestration->LogInRequired();
        StepFrames(3);
        orchestration->LoggedIn();
        StepFrames(3);
        orchestration->ShowGames();
        StepFrames(3);
        EXPECT_EQ(orchestration->ActiveState(), State::GameScreen);
        // Dropping what the way here recorded lets the tests compare complete lists.
        calls.clear();
        loading->calls.clear();
    }
    // Shuts the services down while the lists and fakes they write to still exist.
    ~GameStateServiceTest() override { container.Dispose(); }

    // Expects a game already launched through the hub. The five frames cover the whole entry,
    // loading included, as long as no load fails.
    void Enter() {
        orchestration->LoadGame();
        StepFrames(5);
    }

    std::vector<std::string> calls;
    int failures = 0;
    Platform::Di::DiContainer container;
    std::shared_ptr<Orchestration::OrchestrationService> orchestration;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<FakeGameNetworkService> network = std::make_shared<FakeGameNetworkService>();
    std::shared_ptr<Fablegrove::Testing::RecordingLoadingScreen> loading =
        std::make_shared<Fablegrove::Testing::RecordingLoadingScreen>();
    std::shared_ptr<RecordingSwrve> swrve = std::make_shared<RecordingSwrve>();
    std::shared_ptr<FakeMachine> machine = std::make_shared<FakeMachine>();
    std::shared_ptr<GameService> hub;
    std::shared_ptr<GameModel> model;
};

TEST_F(GameStateServiceTest, AnOrdinaryLaunchLoadsTheGamesSceneUnderTheLoadingScreen) {
    // The launch itself loads no scene. It only settles the active game, and the single load below
    // comes from entering the state.
    ASSERT_TRUE(hub->TryLaunchGameAsync(model->TryGetGame("potions")).Result());
    Enter();
    EXPECT_EQ(orchestration->ActiveState(), State::Game);
    EXPECT_EQ(calls, std::vector<std::string>{"load PotionsScene"}) << "by its catalogue address";
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Default", "hide"}));
    EXPECT_EQ(hub->GameMachine(), machine);
    const auto names = analytics->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "CausalLoading"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "CasualLoaded"), names.end());
    EXPECT_EQ(swrve->events, std::vector<std::string>{"PotionGame.Load"});
}

// Entry is requested in the same way as for an ordinary game. The hub's bonus flag sends the flow
// on to the second state, and the scene is loaded once for both.
TEST_F(GameStateServiceTest, ABonusLevelMovesOnToItsStateOnceTheSceneHasLoaded) {
    ASSERT_TRUE(hub->TryLaunchGameBonusLevelAsync("potions", 3, "potions").Result());
    Enter();
    EXPECT_EQ(orchestration->ActiveState(), State::GameBonusLevel);
    EXPECT_EQ(calls, std::vector<std::string>{"load PotionsScene"});

    // Leaving the game lets the hub forget it.
    orchestration->LoadMeta();
    // The exit is carried out by the state on its way out: the machine is told once and the hub
    // drops the active game.
    StepFrames(5);
    EXPECT_EQ(machine->exits, 1);
    EXPECT_FALSE(hub->ActiveGame());
}

// "Potions" with a capital must give the same event as "potions". A game with no event of its own
// is only logged, and the entry still goes through.
TEST_F(GameStateServiceTest, TheEngagementLoadEventGoesByTheGameIdInAnyCase) {
    GamesConfig catalogue = Platform::Json::Deserialize<GamesConfig>(
        R"({"games":[{"id":"Potions","gameAsset":"PotionsScene"},{"id":"chess","gameAsset":"Chess"}]})");
    model->SetData(catalogue, {});
    // Bonus launches are used because these games have neither an unlock nor a price, so an
    // ordinary launch would refuse them.
    ASSERT_TRUE(hub->TryLaunchGameBonusLevelAsync("Potions", 3, "Potions").Result());
    Enter();
    EXPECT_EQ(swrve->events, std::vector<std::string>{"PotionGame.Load"});
    // Back on the board, where the next bonus-level item is used.
    orchestration->LoadMeta();
    StepFrames(5);
    ASSERT_EQ(orchestration->ActiveState(), State::Merge);

    // The first game's event must go, or the check for an empty list at the end would fail.
    swrve->events.clear();
    ASSERT_TRUE(hub->TryLaunchGameBonusLevelAsync("chess", 3, "chess").Result());
    Platform::Testing::LogCapture log;
    Enter();
    EXPECT_EQ(orchestration->ActiveState(), State::GameBonusLevel) << "the flow goes on";
    EXPECT_TRUE(log.Contains("There is no engagement load event for the game chess"));
    EXPECT_TRUE(swrve->events.empty());
}

TEST_F(GameStateServiceTest, ASceneThatNeverLoadsIsReportedAndRestartsTheGameWithoutLeavingTheLoadingScreenUp) {
    ASSERT_TRUE(hub->TryLaunchGameAsync(model->TryGetGame("potions")).Result());
    // Matches the number of attempts expected below, so that every one of them fails.
    failures = 5;
    Platform::Testing::LogCapture log;
    orchestration->LoadGame();
    // The attempts are spread over game time, so the clock is moved in steps of 0.1 until the flow
    // restarts. The limit of 3600 steps turns a flow that hangs into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 60 * 60 && orchestration->ActiveState() != State::Bootstrap; ++i) {
        Step(0.1);
    }
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load PotionsScene"), 5);
    EXPECT_EQ(orchestration->ActiveState(), State::Bootstrap) << "the failed entry restarts the game";
    // Compares the counts and not the exact list, since the point is that every show has its hide,
    // however many there are.
    EXPECT_EQ(std::count(loading->calls.begin(), loading->calls.end(), "show Default"),
              std::count(loading->calls.begin(), loading->calls.end(), "hide"));
    const auto names = analytics->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "CasualLoadFailed"), names.end());
}

TEST_F(GameStateServiceTest, ARetryRestartsTheMachineUnderTheLoadingScreenAndLoadsTheSceneAgain) {
    ASSERT_TRUE(hub->TryLaunchGameAsync(model->TryGetGame("potions")).Result());
    Enter();
    // The first entry recorded the same load and events, so without clearing, the checks could
    // pass on its traces alone.
    calls.clear();
    loading->calls.clear();
    analytics->events.clear();
    orchestration->RestartGame();
    StepFrames(5);
    EXPECT_EQ(machine->restarts, 1);
    // Leaving would make the hub forget the active game, and the reload would then have nothing to
    // load.
    EXPECT_EQ(machine->exits, 0) << "a retry keeps the game";
    EXPECT_EQ(calls, std::vector<std::string>{"load PotionsScene"});
    // A retry shows and hides the screen twice, one pair more than an ordinary entry, and the
    // pairs do not overlap.
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Default", "hide", "show Default", "hide"}));
    EXPECT_EQ(hub->ActiveGame()->Id(), "potions");
    const auto names = analytics->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "CasualLoaded"), names.end());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Testing
