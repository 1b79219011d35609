/*
 * Drives the hub service through whole player actions, with the real game model and balance behind
 * it and recording fakes in place of the server, dialogs, HUD, analytics and navigation. The
 * fixture wires everything in one container, sets a balance and loads the games data, then drops
 * what that load sent so that a test can compare its own calls exactly. A test sets the canned
 * replies first, acts on the hub or raises an event on a fake, and then reads the recordings.
 * Dialogs stay open until the test disposes their handle, and a step then lets the waiting code go
 * on.
 */
#include "games/hub/GameService.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "games/hub/GameLostDialogView.h"
#include "games/hub/GameRewardDialogView.h"
#include "games/hub/GameServiceDebugger.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Instantiator.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "presentation/dialogs/YesNoDialogView.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/economy/reward/RewardTestSupport.h"
#include "tests/flow/orchestration/RecordingOrchestration.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/games/hub/HubTestSupport.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/presentation/loadingscreen/RecordingLoadingScreen.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {
namespace {

using Analytics::AnalyticsProperties;
using Balance::CurrencyType;
using Balance::CurrencyValue;
using Balance::Testing::Start;

// Turns three outcomes into comparable text: "<absent>" when the key was not sent, "<live>" when
// the property is there but holds no fixed value, and the value's text otherwise. Keeping the
// first two apart matters, because a free booster must send no EnergyDelta at all, while Energy
// must be present as "<live>".
std::string Value(const AnalyticsProperties& properties, const std::string& key) {
    const auto found = properties.find(key);
    if (found == properties.end()) {
        return "<absent>";
    }
    return found->second.HasValue() ? found->second.ToText() : "<live>";
}

// The hub over a fake games resource with the real model and balance (30 Energy, 5 Hard), recording
// dialogs, HUD, loading screen and navigation, and its data loaded.
class GameServiceTest : public Balance::Testing::ClockTest {
protected:
    GameServiceTest() {
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        container.BindInterfacesAndSelfTo<GameModel>().AsSingle();
        container.Bind<IGameNetworkService>().FromInstance(network);
        container.Bind<AppPause::IAppPauseService>().FromInstance(pause);
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogs);
        container.Bind<Hud::IHudService>().FromInstance(hud);
        container.Bind<LoadingScreen::ILoadingScreenService>().FromInstance(loading);
        container.Bind<Orchestration::IOrchestrationService>().FromInstance(orchestration);
        container.Bind<Fablegrove::Reward::IRewardService>().FromInstance(rewards);
        container.BindInterfacesAndSelfTo<GameService>().AsSingle();
        // Everything the services depend on must be bound above this point, since the roots are
        // built here and started by the next call.
        container.ResolveRoots();
        container.Initialize();
        hub = container.Resolve<GameService>();
        model = container.Resolve<GameModel>();
        balance = container.Resolve<Balance::BalanceModel>();
        // Several cases lean on these amounts: a price of 31 Energy or 6 Hard is just out of
        // reach, while one of 5 Energy is affordable.
        balance->UpdateBalanceState(
            Balance::Testing::BalanceAt(Start, {{CurrencyType::Energy, 30}, {CurrencyType::Hard, 5}}), true);
        auto load = hub->GetDataAsync({});
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. The fake answers at once, so no step is needed before the data can be
        // used.
        EXPECT_TRUE(load.IsCompletedSuccessfully());
        // Tests compare the entire call list, so whatever the load recorded has to go first.
        network->calls.clear();
    }
    // The destructor body runs before the members are destroyed, so the container shuts its
    // services down while the fakes they use still exist.
    ~GameServiceTest() override { container.Dispose(); }

    std::shared_ptr<const IGame> Game(const std::string& id) const { return model->TryGetGame(id); }

    // False means either refused or still waiting: the result is read only once the task has
    // completed, so a held launch cannot block the test.
    bool Launch(const std::string& id) {
        auto launch = hub->TryLaunchGameAsync(Game(id));
        return launch.IsCompletedSuccessfully() && launch.Result();
    }

    // A launched potions run with a registered machine.
    void Play(bool bonus = false) {
        // ASSERT leaves only this helper, not the calling test, so after a failed launch the test
        // would carry on without a registered machine.
        if (bonus) {
            ASSERT_TRUE(hub->TryLaunchGameBonusLevelAsync("potions", 7, "potions").Result());
        } else {
            ASSERT_TRUE(Launch("potions"));
        }
        // Registration follows the launch, as it does when a scene has loaded. The lists are
        // cleared afterwards so that the test sees only what happens during the run.
        hub->RegisterGameMachine(machine);
        network->calls.clear();
        analytics->events.clear();
    }

    // Gives the first event of that name, or null if none was sent. The pointer leads into the
    // recorded list, so it must not be used once that list is cleared.
    const AnalyticsProperties* Event(const std::string& name) const {
        for (const auto& [sent, properties] : analytics->events) {
            if (sent == name) {
                return &properties;
            }
        }
        return nullptr;
    }

    // The recorded dialog holds only the function that fills a view, so a real view component is
    // made, filled by it and asked for its reward. An index beyond the shown dialogs throws
    // through at().
    std::shared_ptr<const Fablegrove::Reward::IRewardData> ShownReward(std::size_t index) {
        auto& view = Platform::Engine::GameObject::Create("Dialog").AddComponent<GameRewardDialogView>();
        dialogs->shown.at(index).prepare(view);
        return view.DialogData().Reward;
    }

    Platform::Di::DiContainer container;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<FakeGameNetworkService> network = std::make_shared<FakeGameNetworkService>();
    std::shared_ptr<FakeAppPause> pause = std::make_shared<FakeAppPause>();
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogs =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<Hud::Testing::RecordingHudService> hud = std::make_shared<Hud::Testing::RecordingHudService>();
    std::shared_ptr<Fablegrove::Testing::RecordingLoadingScreen> loading =
        std::make_shared<Fablegrove::Testing::RecordingLoadingScreen>();
    std::shared_ptr<Orchestration::Testing::RecordingOrchestration> orchestration =
        std::make_shared<Orchestration::Testing::RecordingOrchestration>();
    std::shared_ptr<FakeRewardService> rewards = std::make_shared<FakeRewardService>();
    std::shared_ptr<FakeMachine> machine = std::make_shared<FakeMachine>();
    std::shared_ptr<GameService> hub;
    std::shared_ptr<GameModel> model;
    std::shared_ptr<Balance::BalanceModel> balance;
};

// Each case puts a catalogue with the single game "g" in place and expects the same quiet outcome:
// no call, no active game and the 30 Energy untouched. Only the log line and the failure event
// differ.
TEST_F(GameServiceTest, ALaunchIsRefusedBeforeAnythingIsSentOrCharged) {
    struct Case {
        const char* name;
        const char* game;
        // Null means that the case makes no demand on the log.
        const char* logged;
        bool loadFailed;
    };
    // An ordinary launch needs an unlocked game, a scene and a positive, affordable price. Each
    // row breaks one of these: a price of 0 is refused just like a missing one, and 31 Energy
    // exceeds the 30 held. Only the missing scene counts as a failed load.
    const std::vector<Case> cases = {
        {"locked", R"({"id":"g","gameAsset":"S","launchPrice":{"type":"energy","value":1}})",
         "Failed to launch locked game: g", false},
        {"no scene", R"({"id":"g","isUnlocked":true,"launchPrice":{"type":"energy","value":1}})",
         "Failed to launch game with empty asset: g", true},
        {"free", R"({"id":"g","isUnlocked":true,"gameAsset":"S","launchPrice":{"type":"hard","value":0}})", nullptr,
         false},
        {"no price", R"({"id":"g","isUnlocked":true,"gameAsset":"S"})", nullptr, false},
        {"too dear", R"({"id":"g","isUnlocked":true,"gameAsset":"S","launchPrice":{"type":"energy","value":31}})",
         nullptr, false},
    };
    for (const auto& c : cases) {
        // A fresh capture for each row keeps the count at exactly one, although every row uses the
        // same game id.
        Platform::Testing::LogCapture log;
        analytics->events.clear();
        GamesConfig catalogue;
        catalogue.Games.push_back(std::make_shared<Games::Game>(Platform::Json::Deserialize<Games::Game>(c.game)));
        model->SetData(catalogue, {});
        EXPECT_FALSE(Launch("g")) << c.name;
        EXPECT_TRUE(network->calls.empty()) << c.name;
        EXPECT_FALSE(hub->ActiveGame()) << c.name;
        EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 30) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1u) << c.name;
        }
        const auto* failed = Event("CasualLoadFailed");
        EXPECT_EQ(failed != nullptr, c.loadFailed) << c.name;
        if (failed) {
            EXPECT_EQ(Value(*failed, "Error"), "EmptyAsset");
        }
        EXPECT_EQ(Event("CasualPlayPressed"), nullptr) << c.name;
    }
}

TEST_F(GameServiceTest, APaidLaunchIsReportedAndAdoptsWhatTheServerAnswers) {
    network->launchReply.Balance = Balance::Testing::BalanceAt(Start + Balance::Testing::Ms(1000), {{CurrencyType::Energy, 20}});
    // The state says not unlocked but with 4 temporary tries. Potions was open before, so both
    // values show that the reply replaced the local state.
    network->launchReply.Game = GameState{false, Platform::Core::DateTime::MinValue, 4};
    std::vector<std::string> updated;
    auto subscription = model->GameUpdated.Subscribe([&](const std::string& id) { updated.push_back(id); });

    ASSERT_TRUE(Launch("potions"));
    EXPECT_EQ(network->calls, std::vector<std::string>{"launch potions"});
    const auto* pressed = Event("CasualPlayPressed");
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(Value(*pressed, "Casual"), "potions");
    // Energy is sent as a property without a fixed value, whereas the price is known at the press
    // and goes out as the plain text "-10".
    EXPECT_EQ(Value(*pressed, "Energy"), "<live>");
    EXPECT_EQ(Value(*pressed, "EnergyDelta"), "-10");
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 20) << "the server's balance, not a local charge";
    EXPECT_EQ(updated, std::vector<std::string>{"potions"});
    EXPECT_FALSE(Game("potions")->IsUnlocked()) << "the reply's state is the player's";
    EXPECT_EQ(Game("potions")->TempUnlockTries(), 4);
    EXPECT_EQ(hub->ActiveGame(), Game("potions"));
    EXPECT_FALSE(hub->IsBonusLevel());
    EXPECT_EQ(Value(analytics->Stats(), "Casual"), "potions");

    // A reply without a state or a balance changes neither.
    network->launchReply = {};
    updated.clear();
    // This launch passes although IsUnlocked is now false, because the 4 temporary tries keep the
    // game open.
    ASSERT_TRUE(Launch("potions"));
    EXPECT_TRUE(updated.empty());
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Energy), 20);
}

// The fake holds the first launch open, which gives a moment in which the hub has asked the server
// but has no answer yet.
TEST_F(GameServiceTest, ASecondLaunchWhileTheFirstWaitsForTheServerIsRefused) {
    network->holdLaunch = true;
    auto first = hub->TryLaunchGameAsync(Game("potions"));
    ASSERT_FALSE(first.IsCompleted());
    Platform::Testing::LogCapture log;
    EXPECT_FALSE(Launch("potions"));
    // Still one call: the second launch was turned down before it reached the server.
    EXPECT_EQ(network->calls.size(), 1u);
    EXPECT_TRUE(log.Contains("another launch is waiting for the server"));
    // Answering the held task completes the first launch right here, without a step. An empty
    // reply is enough for it to succeed.
    network->heldLaunch->TrySetResult(LaunchGameResponse{});
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(first.Result());
    // Without this the next launch would be held too, and Launch would report false for a task
    // that is merely waiting.
    network->holdLaunch = false;
    EXPECT_TRUE(Launch("potions")) << "the next launch goes through once the first has its answer";
}

// The game has no isUnlocked and a price of 0, two things that each make an ordinary launch fail.
// A bonus launch asks only that the id is in the catalogue and that the server agrees.
TEST_F(GameServiceTest, ABonusLevelIsFreeAndRunsUnderTheLoadingScreenWhateverTheAnswer) {
    GamesConfig catalogue = Platform::Json::Deserialize<GamesConfig>(
        R"({"games":[{"id":"free","gameAsset":"S","launchPrice":{"type":"hard","value":0}}]})");
    model->SetData(catalogue, {});
    auto launched = hub->TryLaunchGameBonusLevelAsync("free", 7, "free");
    ASSERT_TRUE(launched.IsCompletedSuccessfully());
    EXPECT_TRUE(launched.Result()) << "neither the lock nor the price is looked at";
    EXPECT_EQ(network->calls, std::vector<std::string>{"bonus free 7 free"});
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Default", "hide"}));
    EXPECT_TRUE(hub->IsBonusLevel());
    EXPECT_EQ(hub->ActiveGame()->Id(), "free");

    // The first run is ended so that the missing active game below is the result of the refused
    // launch and not a leftover.
    hub->ExitGame();
    network->bonusAnswer = false;
    loading->calls.clear();
    launched = hub->TryLaunchGameBonusLevelAsync("free", 7, "free");
    EXPECT_FALSE(launched.Result());
    // The refusal hides the loading screen as well, otherwise the player would be stuck behind it.
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Default", "hide"}));
    EXPECT_FALSE(hub->ActiveGame());

    Platform::Testing::LogCapture log;
    network->calls.clear();
    // An id outside the catalogue is stopped locally, with a log line and no request.
    EXPECT_FALSE(hub->TryLaunchGameBonusLevelAsync("chess", 1, "chess").Result());
    EXPECT_TRUE(log.Contains("Failed to get game: chess"));
    EXPECT_TRUE(network->calls.empty());
}

// Registering a machine moves the hub's subscriptions over to it and raises GameRegistered once.
// The test keeps both machines itself, so it can still raise events on the replaced one.
TEST_F(GameServiceTest, TheHubFollowsOnlyTheLatestMachineAndNeverKeepsItAlive) {
    Play();
    auto second = std::make_shared<FakeMachine>();
    int registered = 0;
    auto subscription = hub->GameRegistered.Subscribe([&] { ++registered; });
    hub->RegisterGameMachine(second);
    EXPECT_EQ(registered, 1);
    // Level 5 goes to the old machine and level 2 to the new one, so a leaked subscription would
    // show up as an event too early.
    machine->LevelLoaded.Raise(5);
    EXPECT_EQ(Event("CasualLevelTried"), nullptr) << "the replaced machine's subscription is gone";
    second->LevelLoaded.Raise(2);
    const auto* tried = Event("CasualLevelTried");
    ASSERT_NE(tried, nullptr);
    EXPECT_EQ(Value(*tried, "Casual"), "potions");
    EXPECT_EQ(Value(*tried, "Level"), "2");
    EXPECT_EQ(Value(analytics->Stats(), "Level"), "2");

    // This was the last owning reference. The hub must not hold one of its own, or the machine
    // would outlive its scene.
    second.reset();
    EXPECT_EQ(hub->GameMachine(), nullptr) << "a machine whose scene is gone reads as none";
}

// Free uses are looked at first: with any left, the booster is applied without a server call or a
// price. Otherwise the price must exist, be above 0 and be covered by the balance, and the server
// is told.
TEST_F(GameServiceTest, ABoosterIsFreeWhileFreeUsesAreLeftAndOtherwiseCostsItsPositivePrice) {
    struct Case {
        const char* name;
        std::optional<CurrencyValue> price;
        std::int32_t freeCount;
        bool applied;
        // Empty text stands for no call at all.
        const char* server;
        // "<absent>" means the event goes out without the property. Null marks the rows where no
        // event is sent, so nothing is compared.
        const char* energyDelta;
    };
    // With 2 free uses the price of 5 is ignored, while counts of 0 and -1 both lead to the paid
    // path with a delta of -5. Hard 6 fails against the 5 held. The two paid rows cost 10 Energy
    // together at most, so 30 covers them in any order.
    const std::vector<Case> cases = {
        {"two free uses", CurrencyValue(CurrencyType::Energy, 5), 2, true, "", "<absent>"},
        {"no free use left", CurrencyValue(CurrencyType::Energy, 5), 0, true, "booster", "-5"},
        {"a count below 0 is no free use", CurrencyValue(CurrencyType::Energy, 5), -1, true, "booster", "-5"},
        {"a price of 0", CurrencyValue(CurrencyType::Energy, 0), 0, false, "", nullptr},
        {"no price", std::nullopt, 0, false, "", nullptr},
        {"too dear", CurrencyValue(CurrencyType::Hard, 6), 0, false, "", nullptr},
    };
    Play();
    for (const auto& c : cases) {
        network->calls.clear();
        analytics->events.clear();
        machine->applied.clear();
        auto booster = std::make_shared<TestBooster>(c.price, c.freeCount);
        auto apply = hub->TryApplyBoosterAsync(booster);
        ASSERT_TRUE(apply.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(apply.Result(), c.applied) << c.name;
        EXPECT_EQ(machine->applied.size(), c.applied ? 1u : 0u) << c.name;
        EXPECT_EQ(network->calls, c.server[0] ? std::vector<std::string>{c.server} : std::vector<std::string>{})
            << c.name;
        const auto* used = Event("CasualBoosterUsed");
        // Has to stop the test on a mismatch: an event in a row that expects none would reach the
        // comparison with a null energyDelta.
        ASSERT_EQ(used != nullptr, c.applied) << c.name;
        if (used) {
            EXPECT_EQ(Value(*used, "Booster"), "TestBooster") << c.name;
            // The count is reported as the booster gives it, so the third row sends "-1" and not
            // 0.
            EXPECT_EQ(Value(*used, "FreeLeft"), std::to_string(c.freeCount)) << c.name;
            EXPECT_EQ(Value(*used, "EnergyDelta"), c.energyDelta) << c.name;
            EXPECT_EQ(Value(*used, "Level"), "<live>") << c.name;
        }
    }

    Platform::Testing::LogCapture log;
    // The fixture held the machine's last owning reference, so from here on the hub finds none,
    // even though the game is still active.
    machine.reset();
    // Starts as true so that only a callback answering false can make the check pass.
    bool answered = true;
    hub->TryApplyBooster(std::make_shared<TestBooster>(std::nullopt, 3), [&](bool applied) { answered = applied; });
    EXPECT_FALSE(answered) << "no machine, no booster";
    EXPECT_TRUE(log.Contains("no game is registered"));
}

// A win runs in two halves. The request, the adoption of the result, the event and the dialog come
// at once. Releasing the HUD, LevelCompleted and the callback wait until the dialog has closed.
TEST_F(GameServiceTest, AWonLevelIsToldToTheServerAndItsRewardShownUnderAHoldOfTheHud) {
    Play();
    network->completeReply.Balance = Balance::Testing::BalanceAt(Start, {{CurrencyType::Star, 1}});
    int completions = 0;
    auto subscription = hub->LevelCompleted.Subscribe([&] { ++completions; });
    bool calledBack = false;
    hub->CompleteLevel(true, 1, [&] { calledBack = true; });

    ASSERT_EQ(network->completed.size(), 1u);
    const auto& request = network->completed[0];
    EXPECT_EQ(request.GameId, "potions");
    EXPECT_EQ(request.Level, 1);
    EXPECT_FALSE(request.IsBonusLevel);
    EXPECT_FALSE(request.IsMaxLevel);
    ASSERT_EQ(rewards->collected.size(), 1u) << "the server's result is adopted";
    // The reward must be counted once: with the server's result adopted, granting it locally as
    // well would pay the player twice.
    EXPECT_EQ(rewards->localGrants, 0);
    const auto* completed = Event("CasualLevelCompleted");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(Value(*completed, "Level"), "1");
    EXPECT_EQ(Value(*completed, "StarDelta"), "1");

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_NE(dialogs->shown[0].viewType.find("GameRewardDialogView"), std::string::npos);
    EXPECT_EQ(Fablegrove::Reward::Testing::Describe(*ShownReward(0)), "Star 1");
    EXPECT_EQ(hud->holds, 1) << "the HUD shows the old values while the dialog flies the reward in";
    EXPECT_NE(hub->ActiveDialog(), nullptr);
    // Neither signal may come yet, since whoever listens would move on while the reward dialog is
    // still open.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(calledBack);

    // Disposing the handle closes the dialog, and the step lets the code waiting on it resume. The
    // checks below hold only after both.
    dialogs->shown[0].handle->Dispose();
    Step();
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(hud->strayReleases, 0);
    EXPECT_EQ(hub->ActiveDialog(), nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(calledBack);
}

// Each row plays one level in a fresh run. Level 2 of 3 has nothing to show, level 3 of 3 shows
// Hard 8, and level 1 of 1 in a bonus run shows Energy 20 without the final reward.
TEST_F(GameServiceTest, WinsWithoutARewardAndWinsOfTheLastLevelOrABonusLevelPayWhatTheTablesSay) {
    struct Case {
        const char* name;
        bool bonus;
        std::int32_t level;
        std::int32_t maxLevel;
        const char* shown; // none: no dialog
    };
    const std::vector<Case> cases = {
        {"a level whose reward is empty", false, 2, 3, nullptr},
        {"the last level adds the final reward", false, 3, 3, "Hard 8"},
        {"the last level of a bonus run pays its bonus entry only", true, 1, 1, "Energy 20"},
    };
    for (const auto& c : cases) {
        // Ends the run of the row before. In the first row no game is running, so leaving must
        // also work with nothing to leave.
        hub->ExitGame();
        dialogs->shown.clear();
        network->completed.clear();
        // A new machine for each row carries its own highest level and has no subscriptions from
        // the previous run.
        machine = std::make_shared<FakeMachine>();
        machine->maxLevel = c.maxLevel;
        Play(c.bonus);
        int completions = 0;
        auto subscription = hub->LevelCompleted.Subscribe([&] { ++completions; });
        hub->CompleteLevel(true, c.level);
        ASSERT_EQ(network->completed.size(), 1u) << c.name;
        EXPECT_EQ(network->completed[0].IsBonusLevel, c.bonus) << c.name;
        // The flag comes from comparing the level with the machine's highest one: 2 of 3 gives
        // false, 3 of 3 and 1 of 1 give true. A bonus run does not change it.
        EXPECT_EQ(network->completed[0].IsMaxLevel, c.level == c.maxLevel) << c.name;
        if (!c.shown) {
            // With no dialog there is nothing to wait for, so this row takes no step, yet its
            // completion is expected below all the same.
            EXPECT_TRUE(dialogs->shown.empty()) << c.name;
        } else {
            ASSERT_EQ(dialogs->shown.size(), 1u) << c.name;
            EXPECT_EQ(Fablegrove::Reward::Testing::Describe(*ShownReward(0)), c.shown) << c.name;
            dialogs->shown[0].handle->Dispose();
            Step();
        }
        EXPECT_EQ(hud->holds, 0) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

// A loss calls back when its dialog closes but does not raise LevelCompleted, so listeners to that
// event can rely on it meaning a win.
TEST_F(GameServiceTest, ALossShowsTheLostDialogAndTellsTheServerNothing) {
    Play();
    int completions = 0;
    auto subscription = hub->LevelCompleted.Subscribe([&] { ++completions; });
    bool calledBack = false;
    hub->CompleteLevel(false, 2, [&] { calledBack = true; });
    EXPECT_TRUE(network->calls.empty());
    const auto* failed = Event("CasualLevelFailed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(Value(*failed, "Level"), "2");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_NE(dialogs->shown[0].viewType.find("GameLostDialogView"), std::string::npos);
    dialogs->shown[0].handle->Dispose();
    Step();
    EXPECT_TRUE(calledBack);
    EXPECT_EQ(completions, 0);

    // Without a machine the completion is logged and skipped.
    Platform::Testing::LogCapture log;
    // Drops the machine's last owning reference while the game stays active, which leaves the hub
    // unable to complete a level.
    machine.reset();
    dialogs->shown.clear();
    calledBack = false;
    hub->CompleteLevel(true, 1, [&] { calledBack = true; });
    EXPECT_TRUE(log.Contains("Failed to complete level 1: no game is registered"));
    EXPECT_TRUE(network->calls.empty());
    EXPECT_TRUE(dialogs->shown.empty());
}

// AppPaused carries true when the app goes away and false when it comes back. The question is
// asked only on coming back, with a game active and no dialog of the hub's open.
TEST_F(GameServiceTest, ComingBackDuringAGameAsksToContinueOnceAndNoLeavesTheGame) {
    pause->AppPaused.Raise(false);
    EXPECT_TRUE(dialogs->shown.empty()) << "no game, no question";
    Play();
    pause->AppPaused.Raise(true);
    EXPECT_TRUE(dialogs->shown.empty()) << "nothing while pausing";
    pause->AppPaused.Raise(false);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    pause->AppPaused.Raise(false);
    EXPECT_EQ(dialogs->shown.size(), 1u) << "the hub's dialog is open: no second question";

    // The dialog service only records, so the view is built and filled by hand in order to press
    // its button. Cancel is the player's No and leads back to the meta game.
    auto& view = Platform::Engine::GameObject::Create("Question").AddComponent<Dialogs::YesNoDialogView>();
    dialogs->shown[0].prepare(view);
    EXPECT_EQ(view.DialogData().Description, std::optional<std::string>("Continue?"));
    view.OnButtonCancelClick();
    EXPECT_EQ(orchestration->calls, std::vector<std::string>{"LoadMeta"});
    EXPECT_NE(Event("CasualExitedAfterPause"), nullptr);
}

TEST_F(GameServiceTest, LeavingTheGameEndsTheMachineAndForgetsTheRun) {
    // A bonus run is used so that the flag checked below has really been set before the exit
    // clears it.
    Play(true);
    hub->ExitGame();
    EXPECT_EQ(machine->exits, 1);
    EXPECT_EQ(hub->GameMachine(), nullptr);
    EXPECT_FALSE(hub->ActiveGame());
    EXPECT_FALSE(hub->IsBonusLevel());
    EXPECT_FALSE(analytics->Stats().contains("Casual"));
    EXPECT_FALSE(analytics->Stats().contains("Level"));
    // The fixture still owns the machine, so the event can be raised. It must reach nobody, since
    // leaving drops the hub's subscription.
    machine->LevelLoaded.Raise(3);
    EXPECT_EQ(Event("CasualLevelTried"), nullptr);
}

TEST_F(GameServiceTest, TheDebugUnlockAndResetGoThroughTheServerToTheModel) {
    // The arguments ask for a temporary unlock with 0 minutes and 5 tries. The tries alone are
    // enough to open the game.
    auto unlock = hub->UnlockGameAsync("orangery", false, 0, 5, {});
    ASSERT_TRUE(unlock.IsCompletedSuccessfully());
    EXPECT_FALSE(Game("orangery")->IsLocked());
    EXPECT_EQ(Game("orangery")->TempUnlockTries(), 5);
    // Play gives the reset its active game and also clears the recorded unlock, which is why the
    // reset is the only call left below.
    Play();
    auto reset = hub->ResetStateAsync();
    ASSERT_TRUE(reset.IsCompletedSuccessfully());
    EXPECT_EQ(network->calls, std::vector<std::string>{"reset potions"}) << "the active game's";
    // The request names potions, yet the temporary unlock of orangery is gone too, so the answer
    // is applied beyond the active game.
    EXPECT_TRUE(Game("orangery")->IsLocked());
}

TEST_F(GameServiceTest, TheDebugPanelOffersTheUnlocksOfTheLockedGamesOnly) {
    using Platform::DebugPanel::DebugPanel;
    // The panel must exist before the debugger is created, as the debugger puts its options there.
    DebugPanel::Create();
    // Bound after the container has started because only this test needs it. It builds the
    // component with its dependencies taken from the same container.
    container.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(container));
    auto& debugger = container.Resolve<Platform::Di::Instantiator>()->InstantiateComponent<GameServiceDebugger>(
        Platform::Engine::GameObject::Create("Debug"));
    // The component gets a frame to start before its options are looked up.
    Step();
    auto* panel = DebugPanel::Instance();
    EXPECT_EQ(debugger.GameIds(), std::vector<std::string>{"orangery"});
    EXPECT_EQ(panel->FindOption("Unlock potions", "Game"), nullptr) << "an open game has no unlocks";
    ASSERT_NE(panel->FindOption("Unlock orangery", "Game"), nullptr);
    ASSERT_NE(panel->FindOption("TempUnlock orangery minutes", "Game"), nullptr);
    // The tries are an option of their own, shared by the games. Setting 5 here is what makes the
    // next option send "0m 5t".
    ASSERT_TRUE(panel->FindOption("TempUnlock tries", "Game")->TrySetValue(5));
    panel->FindOption("TempUnlock orangery tries", "Game")->Invoke();
    Step();
    EXPECT_EQ(network->calls, std::vector<std::string>{"unlock orangery temporary 0m 5t"});
    // The temporary unlock is enough to count as open, so the debugger drops the game's options
    // after the step without being asked.
    EXPECT_EQ(panel->FindOption("TempUnlock orangery tries", "Game"), nullptr) << "open now: its options go";
    EXPECT_TRUE(debugger.GameIds().empty());

    // A new catalogue rebuilds the options for the games locked then.
    model->SetData(Platform::Json::Deserialize<GamesConfig>(R"({"games":[{"id":"a"},{"id":"b","isUnlocked":true}]})"), {});
    // Game a has no isUnlocked and therefore counts as locked. The rebuild is expected at once,
    // without a step.
    EXPECT_EQ(debugger.GameIds(), std::vector<std::string>{"a"});
    EXPECT_NE(panel->FindOption("Unlock a", "Game"), nullptr);
    // The panel is reached through a static instance, so it would carry over into later tests. It
    // goes last, after a step in which the debugger can leave it.
    Platform::Engine::Destroy(debugger.GetGameObject());
    Step();
    DebugPanel::Destroy();
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Testing
