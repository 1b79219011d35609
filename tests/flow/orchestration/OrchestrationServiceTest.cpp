/*
 * Drives the orchestration state machine through its public triggers and compares one list of
 * recorded text with the expected sequence. The fixture subscribes a recorder to the service's
 * events and replaces scene loading with a recorded step that finishes at once, so loads and
 * events share one order. Handlers can be told by name to fail or to end cancelled, which is also
 * how Reach stops in states that would move on by themselves. A typical test calls Reach, which
 * empties the list, then Fire, which steps frames, and then compares the joined list.
 */
#include "flow/orchestration/OrchestrationService.h"

#include "flow/orchestration/AStateService.h"
#include "flow/orchestration/MockOrchestrationService.h"
#include "platform/di/DiContainer.h"
#include "platform/tasks/Tasks.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::Orchestration;
using Platform::Tasks::CompletedTask;
using Platform::Tasks::Task;
using Trigger = OrchestrationService::Trigger;

namespace {

// A separator goes in only once some text has been gathered: "a" and "b" give "a, b", one part
// stands alone, and an empty list gives an empty string, which the table test uses to mean that
// nothing was raised.
std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        joined += (joined.empty() ? "" : ", ") + part;
    }
    return joined;
}

class OrchestrationTest : public Platform::Testing::EngineTest {
protected:
    // The members declared below are built before this body runs, so the analytics fake is ready
    // to be injected.
    OrchestrationTest() { Rebuild(); }

    // A fresh, initialised service with every event recorded.
    void Rebuild() {
        // There is no service yet on the call from the constructor; on later calls the old machine
        // is disposed before it is replaced.
        if (service) {
            service->Dispose();
        }
        // Subscriptions to the old service go while it still exists, before the assignment below
        // lets go of it. The recorded calls and the two handler names are left as they are; Reach
        // clears the calls and the cancelled name.
        subs.clear();
        // The loader records the scene name and returns a finished task, so "load Main" shows
        // exactly where in the event order the service asks for the scene.
        service = std::make_shared<OrchestrationService>([this](const std::string& scene) -> Task<> {
            calls.push_back("load " + scene);
            return CompletedTask();
        });
        service->Inject(analytics);
        service->Initialize();
        Subscribe();
    }
    // The service is disposed while the list and the subscriptions are still alive, because the
    // loader and the recorders capture this fixture.
    ~OrchestrationTest() override { service->Dispose(); }

    // The name is recorded before the outcome is chosen, so a failing or cancelled handler still
    // appears in the list. The comparison uses the full recorded text, arguments included, so a
    // Meta entry is matched by "MetaEntryAsync(true,false)" and not by the bare event name.
    Task<> Handler(const std::string& name) {
        calls.push_back(name);
        if (failing == name) {
            // The failure travels inside the returned task instead of being thrown here, as it
            // would from a handler that fails later.
            return Task<>::FromException(std::make_exception_ptr(std::runtime_error(name + " failed")));
        }
        if (cancelling == name) {
            return Task<>::FromCanceled();
        }
        return CompletedTask();
    }

    // Asynchronous events go through Handler and can therefore be made to fail or cancel; plain
    // events only append their name. Events with arguments are wired by hand so that the arguments
    // become part of the recorded text.
    void Subscribe() {
        // The name is taken by value and copied into the handler, which outlives this call.
        auto async = [this](Platform::Tasks::AsyncEvent<>& event, std::string name) {
            subs.push_back(event.Subscribe([this, name] { return Handler(name); }));
        };
        auto plain = [this](Platform::Core::Event<>& event, std::string name) {
            subs.push_back(event.Subscribe([this, name] { calls.push_back(name); }));
        };
        async(service->BootstrapRestartAsync, "BootstrapRestartAsync");
        async(service->BootstrapExitAsync, "BootstrapExitAsync");
        async(service->LogInEntryAsync, "LogInEntryAsync");
        async(service->LoadingEntryAsync, "LoadingEntryAsync");
        subs.push_back(service->MetaEntryAsync.Subscribe([this](bool first, bool bonus) {
            return Handler(std::string("MetaEntryAsync(") + (first ? "true" : "false") + "," +
                           (bonus ? "true" : "false") + ")");
        }));
        plain(service->MetaExit, "MetaExit");
        async(service->MergeEntryAsync, "MergeEntryAsync");
        plain(service->MergeExit, "MergeExit");
        subs.push_back(service->BuilderEntry.Subscribe([this](bool wasMerge) {
            calls.push_back(std::string("BuilderEntry(") + (wasMerge ? "true" : "false") + ")");
        }));
        plain(service->BuilderExit, "BuilderExit");
        plain(service->GameScreenEntry, "GameScreenEntry");
        plain(service->GameScreenExit, "GameScreenExit");
        plain(service->SettingsEntry, "SettingsEntry");
        plain(service->SettingsExit, "SettingsExit");
        async(service->GameEntryAsync, "GameEntryAsync");
        async(service->GameRestartAsync, "GameRestartAsync");
        async(service->GameBonusLevelEntryAsync, "GameBonusLevelEntryAsync");
        plain(service->GameExit, "GameExit");
        // The state is read at the moment the event is raised, so "complete Merge" proves that the
        // machine already reports Merge when it announces the end of the transition.
        subs.push_back(service->StateTransitionComplete.Subscribe([this] {
            calls.push_back(std::string("complete ") +
                            std::string(Platform::Json::EnumToString(service->ActiveState())));
        }));
    }

    // Calls the public method that belongs to the trigger, then steps three frames so that
    // follow-up transitions are in the list on return. Tests that need to act while a transition
    // is still running call the service directly instead.
    void Fire(Trigger trigger) {
        switch (trigger) {
        case Trigger::Restart:
            service->Restart();
            break;
        case Trigger::LogInRequired:
            service->LogInRequired();
            break;
        case Trigger::LoggedIn:
            service->LoggedIn();
            break;
        case Trigger::LoadMeta:
            service->LoadMeta();
            break;
        case Trigger::PlayMergeField:
            service->PlayMergeField();
            break;
        case Trigger::PlayBuilder:
            service->PlayBuilder();
            break;
        case Trigger::ShowGames:
            service->ShowGames();
            break;
        case Trigger::LoadGame:
            service->LoadGame();
            break;
        case Trigger::PlayGameBonusLevel:
            service->PlayGameBonusLevel();
            break;
        case Trigger::ShowSettings:
            service->ShowSettings();
            break;
        case Trigger::RestartGame:
            service->RestartGame();
            break;
        }
        StepFrames(3);
    }

    // Puts the machine in `state`: handlers that would move on by themselves end cancelled there.
    void Reach(State state) {
        // Works by recursion along the normal route and expects a machine still in Bootstrap.
        // Game, for example, goes through LogIn, Builder and Merge, each checked on the way, and
        // then fires LoadGame.
        switch (state) {
        case State::Bootstrap:
            break;
        case State::LogIn:
            Fire(Trigger::LogInRequired);
            break;
        case State::Loading:
            Reach(State::LogIn);
            // When the entry to Loading succeeds, the machine goes on to Meta by itself; a
            // cancelled entry leaves it waiting in Loading.
            cancelling = "LoadingEntryAsync";
            Fire(Trigger::LoggedIn);
            break;
        case State::Meta:
            Reach(State::LogIn);
            // The same trick one step later. The arguments must be the ones raised on the first
            // entry after logging in, or the name would not match and the machine would run on to
            // Builder.
            cancelling = "MetaEntryAsync(true,false)";
            Fire(Trigger::LoggedIn);
            break;
        case State::Builder:
            Reach(State::LogIn);
            // Nothing is cancelled here, so this single trigger runs through Loading and Meta and
            // comes to rest in Builder.
            Fire(Trigger::LoggedIn);
            break;
        case State::Merge:
            Reach(State::Builder);
            Fire(Trigger::PlayMergeField);
            break;
        case State::GameScreen:
            Reach(State::Builder);
            Fire(Trigger::ShowGames);
            break;
        case State::Settings:
            Reach(State::Builder);
            Fire(Trigger::ShowSettings);
            break;
        case State::Game:
            Reach(State::Merge);
            Fire(Trigger::LoadGame);
            break;
        case State::GameBonusLevel:
            Reach(State::Game);
            Fire(Trigger::PlayGameBonusLevel);
            break;
        }
        // From here on the handlers must succeed again, or the trigger under test would meet a
        // cancelled entry meant only for the way here.
        cancelling.clear();
        // ASSERT_EQ returns from the function around it on failure, which is why this helper has
        // to return void.
        ASSERT_EQ(service->ActiveState(), state);
        calls.clear();
    }

    // One fake is shared by each service that Rebuild makes, so what it has gathered carries over
    // from one to the next.
    std::shared_ptr<Quillmoor::Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Quillmoor::Fablegrove::Testing::FakeAnalyticsService>();
    Platform::Testing::TempDataFolder data;
    std::shared_ptr<OrchestrationService> service;
    // Declared after the service, so these are destroyed before the fixture's own reference to it.
    std::vector<Platform::Core::Subscription> subs;
    std::vector<std::string> calls;
    // The recorded name of the handler that is to return a failed task. Unlike the cancelled name
    // below, it is not cleared by Reach and stays set for the rest of the test.
    std::string failing;
    std::string cancelling;
};

constexpr const char* NotPermitted = "not permitted";

// One row of the transition table: a starting state and, for each permitted trigger, the joined
// text expected once that state has been reached.
struct Row {
    State state;
    std::map<Trigger, std::string> outcomes; // triggers not listed are not permitted
};

} // namespace

// Every (state, trigger) pair: the exact exit and entry events, or no change at all.
TEST_F(OrchestrationTest, EveryStateAndTriggerPairRaisesExactlyItsEvents) {
    // The states inside the lobby raise their own exit first and MetaExit after it, so Merge
    // yields "MergeExit, MetaExit, ..." while Meta itself needs no prefix.
    const std::string toBootstrapFromLobby = "MetaExit, BootstrapRestartAsync, complete Bootstrap";
    // The arguments tell where the machine came from: BuilderEntry is true only out of Merge. Meta
    // is entered with (true,false) after logging in and rests in Builder, with (false,false) after
    // Game and rests in GameScreen, and with (false,true) after GameBonusLevel and rests in Merge.
    // Moving between Game and GameBonusLevel raises no GameExit; that comes only when both are
    // left behind.
    const std::vector<Row> rows = {
        {State::Bootstrap,
         {{Trigger::Restart, "load Main, BootstrapExitAsync, BootstrapRestartAsync, complete Bootstrap"},
          {Trigger::LogInRequired, "load Main, BootstrapExitAsync, LogInEntryAsync, complete LogIn"}}},
        {State::LogIn,
         {{Trigger::Restart, "BootstrapRestartAsync, complete Bootstrap"},
          {Trigger::LoggedIn, "LoadingEntryAsync, complete Loading, MetaEntryAsync(true,false), complete Meta, "
                              "BuilderEntry(false), complete Builder"}}},
        {State::Loading,
         {{Trigger::Restart, "BootstrapRestartAsync, complete Bootstrap"},
          {Trigger::LoadMeta, "MetaEntryAsync(true,false), complete Meta, BuilderEntry(false), complete Builder"}}},
        {State::Meta,
         {{Trigger::Restart, toBootstrapFromLobby},
          {Trigger::PlayBuilder, "BuilderEntry(false), complete Builder"},
          {Trigger::ShowGames, "GameScreenEntry, complete GameScreen"},
          {Trigger::PlayMergeField, "MergeEntryAsync, complete Merge"}}},
        {State::Merge,
         {{Trigger::Restart, "MergeExit, " + toBootstrapFromLobby},
          {Trigger::PlayMergeField, "MergeExit, MergeEntryAsync, complete Merge"},
          {Trigger::PlayBuilder, "MergeExit, BuilderEntry(true), complete Builder"},
          {Trigger::ShowGames, "MergeExit, GameScreenEntry, complete GameScreen"},
          {Trigger::LoadGame, "MergeExit, MetaExit, GameEntryAsync, complete Game"}}},
        {State::Builder,
         {{Trigger::Restart, "BuilderExit, " + toBootstrapFromLobby},
          {Trigger::PlayMergeField, "BuilderExit, MergeEntryAsync, complete Merge"},
          {Trigger::PlayBuilder, "BuilderExit, BuilderEntry(false), complete Builder"},
          {Trigger::ShowGames, "BuilderExit, GameScreenEntry, complete GameScreen"},
          {Trigger::ShowSettings, "BuilderExit, SettingsEntry, complete Settings"}}},
        {State::GameScreen,
         {{Trigger::Restart, "GameScreenExit, " + toBootstrapFromLobby},
          {Trigger::PlayMergeField, "GameScreenExit, MergeEntryAsync, complete Merge"},
          {Trigger::PlayBuilder, "GameScreenExit, BuilderEntry(false), complete Builder"},
          {Trigger::ShowGames, "GameScreenExit, GameScreenEntry, complete GameScreen"},
          {Trigger::LoadGame, "GameScreenExit, MetaExit, GameEntryAsync, complete Game"},
          {Trigger::ShowSettings, "GameScreenExit, SettingsEntry, complete Settings"}}},
        {State::Settings,
         {{Trigger::Restart, "SettingsExit, " + toBootstrapFromLobby},
          {Trigger::PlayMergeField, "SettingsExit, MergeEntryAsync, complete Merge"},
          {Trigger::PlayBuilder, "SettingsExit, BuilderEntry(false), complete Builder"},
          {Trigger::ShowGames, "SettingsExit, GameScreenEntry, complete GameScreen"}}},
        {State::Game,
         {{Trigger::Restart, "GameExit, BootstrapRestartAsync, complete Bootstrap"},
          {Trigger::LoadMeta, "GameExit, load Main, MetaEntryAsync(false,false), complete Meta, GameScreenEntry, "
                              "complete GameScreen"},
          {Trigger::PlayGameBonusLevel, "GameBonusLevelEntryAsync, complete GameBonusLevel"},
          {Trigger::RestartGame, "GameRestartAsync, GameEntryAsync, complete Game"}}},
        {State::GameBonusLevel,
         {{Trigger::Restart, "GameExit, BootstrapRestartAsync, complete Bootstrap"},
          {Trigger::LoadMeta, "GameExit, load Main, MetaEntryAsync(false,true), complete Meta, MergeEntryAsync, "
                              "complete Merge"},
          {Trigger::PlayGameBonusLevel, "GameBonusLevelEntryAsync, complete GameBonusLevel"},
          {Trigger::RestartGame, "GameRestartAsync, GameEntryAsync, complete Game"}}},
    };
    // A trigger added to the service has to be added here and in Fire as well, since a pair that
    // is not run cannot fail. Ten rows by eleven triggers make 110 runs.
    const Trigger allTriggers[] = {Trigger::Restart,      Trigger::LogInRequired,  Trigger::LoggedIn,
                                   Trigger::LoadMeta,     Trigger::PlayMergeField, Trigger::PlayBuilder,
                                   Trigger::ShowGames,    Trigger::LoadGame,       Trigger::PlayGameBonusLevel,
                                   Trigger::ShowSettings, Trigger::RestartGame};
    for (const auto& row : rows) {
        for (auto trigger : allTriggers) {
            SCOPED_TRACE(std::string(Platform::Json::EnumToString(row.state)) + " + " +
                         std::string(Platform::Json::EnumToString(trigger)));
            // Each pair needs a new machine, because Reach starts from Bootstrap and the previous
            // trigger may have moved on.
            Rebuild();
            Reach(row.state);
            // Opened after Reach, so the refusal looked for below has to come from the tested
            // trigger.
            Platform::Testing::LogCapture capture;
            Fire(trigger);
            const auto it = row.outcomes.find(trigger);
            if (it == row.outcomes.end()) {
                // A refused trigger must raise nothing, keep the state and say so in the log; an
                // unexpected event, a silent refusal or a changed state each fails.
                EXPECT_EQ(Join(calls), "");
                EXPECT_EQ(service->ActiveState(), row.state);
                EXPECT_TRUE(capture.Contains("No valid leaving transitions are permitted")) << NotPermitted;
            } else {
                EXPECT_EQ(Join(calls), it->second);
            }
        }
    }
}

TEST_F(OrchestrationTest, TheInitialStateIsNeverEntered) {
    // The fixture has already initialised the service, so frames passing without a trigger must
    // raise nothing.
    StepFrames(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(service->ActiveState(), State::Bootstrap);
}

TEST_F(OrchestrationTest, ASecondRestartIsDroppedAndTheTokenRenewed) {
    Reach(State::Merge);
    Platform::Tasks::TaskCompletionSource<> slowEntry;
    // This second handler on the same event returns a task that stays open, which holds the
    // transition until SetResult is called.
    subs.push_back(service->MergeEntryAsync.Subscribe([&] { return slowEntry.Task(); }));
    service->PlayMergeField();
    // MergeExit and MergeEntryAsync have already been recorded during the call above, so the
    // expected list below starts with the completion.
    calls.clear();
    // The re-entry of Merge is still running: both restarts arrive while the machine is busy.
    auto token = service->CancelOnRestart();
    // The first restart cancels the token handed out earlier and waits behind the running
    // transition.
    service->Restart();
    EXPECT_TRUE(service->IsRestarting());
    EXPECT_TRUE(token.IsCancellationRequested());
    // A token taken now belongs to the time after that restart. The second restart is dropped, so
    // it must leave this token alone, and PlayBuilder must leave no event behind either.
    auto renewed = service->CancelOnRestart();
    service->Restart();
    service->PlayBuilder();
    EXPECT_FALSE(renewed.IsCancellationRequested());
    // Ending the slow entry completes Merge; the waiting restart then runs once, out through Merge
    // and Meta to Bootstrap.
    slowEntry.SetResult();
    StepFrames(3);
    EXPECT_EQ(Join(calls), "complete Merge, MergeExit, MetaExit, BootstrapRestartAsync, complete Bootstrap");
    EXPECT_FALSE(service->IsRestarting());
}

TEST_F(OrchestrationTest, RestartInBootstrapReloadsTheMainSceneAndReenters) {
    // Bootstrap is left and entered again although the target is the same state, and leaving it
    // requires the main scene, hence the load at the head of the list.
    service->Restart();
    StepFrames(3);
    EXPECT_EQ(Join(calls), "load Main, BootstrapExitAsync, BootstrapRestartAsync, complete Bootstrap");
}

TEST_F(OrchestrationTest, AFailingEntryCompletesTheTransitionThenRestarts) {
    Reach(State::Builder);
    // Set after Reach, so the way to Builder is untouched. The failure does not undo the move:
    // Merge is completed first, and only then does the machine restart by itself, leaving Merge
    // and Meta in the usual order.
    failing = "MergeEntryAsync";
    Platform::Testing::LogCapture capture;
    Fire(Trigger::PlayMergeField);
    EXPECT_EQ(Join(calls), "BuilderExit, MergeEntryAsync, complete Merge, MergeExit, MetaExit, BootstrapRestartAsync, "
                           "complete Bootstrap");
    // Handler builds this text from the event name; the failure has to be logged exactly once.
    EXPECT_EQ(capture.Count("MergeEntryAsync failed"), 1u);
}

TEST_F(OrchestrationTest, ACancelledHandlerNeitherLogsNorRestarts) {
    Reach(State::Builder);
    // A cancelled entry counts as a quiet end. The machine stays in Merge, whereas a failed one
    // would be followed by a restart.
    cancelling = "MergeEntryAsync";
    Platform::Testing::LogCapture capture;
    Fire(Trigger::PlayMergeField);
    EXPECT_EQ(Join(calls), "BuilderExit, MergeEntryAsync, complete Merge");
    EXPECT_EQ(capture.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

TEST_F(OrchestrationTest, LoadMetaAfterAFailedLoadingIsDropped) {
    Reach(State::LogIn);
    failing = "LoadingEntryAsync";
    Fire(Trigger::LoggedIn);
    // The failed entry has already set off a restart on its own. LoadMeta is permitted in Loading
    // but must not revive the abandoned login, so the list ends with Bootstrap and has no Meta
    // entry.
    service->LoadMeta();
    StepFrames(3);
    EXPECT_EQ(Join(calls), "LoadingEntryAsync, complete Loading, BootstrapRestartAsync, complete Bootstrap");
}

TEST_F(OrchestrationTest, ATriggerFiredInsideAnActionWaitsForTheTransition) {
    Reach(State::Builder);
    // ShowSettings is not permitted in Merge, where this fires, but it is in Builder. It works
    // only because it waits: PlayMergeField completes Merge, PlayBuilder then leaves Merge and
    // completes Builder, and ShowSettings runs last, from Builder.
    subs.push_back(service->MergeExit.Subscribe([this] { service->ShowSettings(); }));
    subs.push_back(service->MergeEntryAsync.Subscribe([this] {
        // The fixture's own recorder subscribed first, so "MergeEntryAsync" stands before this
        // text in the list.
        calls.push_back("inner fire");
        service->PlayBuilder();
        return CompletedTask();
    }));
    Fire(Trigger::PlayMergeField);
    EXPECT_EQ(Join(calls), "BuilderExit, MergeEntryAsync, inner fire, complete Merge, MergeExit, "
                           "BuilderEntry(true), complete Builder, BuilderExit, SettingsEntry, complete Settings");
}

TEST_F(OrchestrationTest, TransitionsAreLogged) {
    Platform::Testing::LogCapture capture;
    Fire(Trigger::LogInRequired);
    EXPECT_TRUE(capture.Contains("Transition STARTED: Bootstrap -> LogIn "));
    EXPECT_TRUE(capture.Contains("Transition FINISHED Bootstrap -> LogIn"));
    // The service logs the load around the call to the loader, so both lines appear although the
    // fixture's loader does no work.
    EXPECT_TRUE(capture.Contains("Loading Main scene STARTED"));
    EXPECT_TRUE(capture.Contains("Loading Main scene FINISHED"));
}

namespace {
// A minimal state service that counts only Builder as valid and notes which of the two hooks the
// base class calls.
class BuilderStateService final : public AStateService {
public:
    std::vector<std::string> seen;

protected:
    void OnStateEntry() override { seen.push_back("entry"); }
    void OnStateExit() override { seen.push_back("exit"); }
    bool IsValidState(State state) const override { return state == State::Builder; }
};
} // namespace

TEST_F(OrchestrationTest, StateServicesAreToldOnEveryTransition) {
    BuilderStateService stateService;
    stateService.Inject(analytics);
    stateService.Init(nullptr, service);
    stateService.Initialize();
    Reach(State::Builder);
    Fire(Trigger::PlayBuilder);
    Fire(Trigger::ShowGames);
    Fire(Trigger::PlayMergeField);
    // Reaching Builder gives the first entry and PlayBuilder a second one, with no exit between
    // them because the state stays valid. ShowGames gives the exit, and going on to Merge adds
    // nothing, as neither end of that move is valid.
    EXPECT_EQ(stateService.seen, (std::vector<std::string>{"entry", "entry", "exit"}));
    ASSERT_TRUE(analytics->Stats().contains("GameState"));
    // The statistic follows the machine and not the service's valid state: Merge is reported
    // although this service ignores it.
    EXPECT_EQ(std::get<std::string>(analytics->Stats().at("GameState").Raw()), "Merge");
    stateService.Dispose();
    // Entering Builder would add a fourth note if the service were still listening.
    Fire(Trigger::PlayBuilder);
    EXPECT_EQ(stateService.seen.size(), 3u);
}

TEST(MockOrchestrationServiceTest, StaysInItsStateAndBindsUnderItsInterfaces) {
    Platform::Di::DiContainer container;
    container.BindInterfacesTo<MockOrchestrationService>().AsSingle().WithArguments(State::Merge);
    auto model = container.Resolve<IOrchestrationModel>();
    // In the real machine PlayBuilder leads from Merge to Builder; here the state passed at
    // binding has to stay.
    container.Resolve<IOrchestrationService>()->PlayBuilder();
    EXPECT_EQ(model->ActiveState(), State::Merge);
    EXPECT_FALSE(model->IsRestarting());
}
