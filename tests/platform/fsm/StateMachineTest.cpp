/*
 * Checks the order in which a hierarchical state machine runs exit actions, the state assignment,
 * entry actions and the completion callback, and how it treats triggers fired while it is busy.
 * The fixture configures a machine whose callbacks append short strings to one shared log, and the
 * tests compare that log with the expected sequence. A firing returns a task, so the helpers step
 * engine frames until it completes. Tests that need other behaviour replace an entry action after
 * the common setup.
 */
#include "platform/fsm/StateMachine.h"

#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Platform::Tasks;

namespace {

// A small hierarchy: Lobby holds Home and Board; Play holds Bonus; Start stands alone.
enum class S { Start, Lobby, Home, Board, Play, Bonus };
// Several triggers share a name with a state but are a separate type; what a trigger does depends
// on the active state and its superstates.
enum class T { Go, Home, Board, Play, Bonus, Again, Reset };

// Uses the enum value as an array index, so the strings must stay in the declaration order of S:
// Board has the value 3 and picks the fourth name.
const char* Name(S s) {
    static const char* names[] = {"Start", "Lobby", "Home", "Board", "Play", "Bonus"};
    return names[static_cast<int>(s)];
}

using Machine = Platform::Fsm::StateMachine<S, T>;

class StateMachineTest : public Platform::Testing::EngineTest {
protected:
    // Gives each test a configured machine; the table test calls Build again for its rows.
    StateMachineTest() { Build(); }

    // A fresh machine in Start with the configuration every test uses.
    void Build() {
        // Replacing the pointer destroys the previous machine. The log is not touched here; Reach
        // is what empties it.
        owned = std::make_unique<Machine>(S::Start);
        Machine& machine = *owned;
        for (S s : {S::Start, S::Lobby, S::Home, S::Board, S::Play, S::Bonus}) {
            // The state is captured by value because the actions run long after the loop variable
            // is gone. The fixture is captured by pointer and outlives its machines.
            machine.Configure(s)
                .OnEntryAsync([this, s](const Machine::Transition& t) { return Record("enter", s, t); })
                .OnExitAsync([this, s](const Machine::Transition& t) { return Record("exit", s, t); });
        }
        // Reset means different things by state: in Start it re-enters Start, while Lobby and
        // Bonus use it to go back to Start.
        machine.Configure(S::Start).Permit(T::Go, S::Lobby).PermitReentry(T::Reset);
        machine.Configure(S::Lobby).Permit(T::Home, S::Home).Permit(T::Board, S::Board).Permit(T::Reset, S::Start);
        // Home declares only Play itself and takes Board, Home and Reset from Lobby. Bonus
        // likewise takes Again and Go from Play, so changing a superstate's permissions also
        // changes its substates.
        machine.Configure(S::Home).SubstateOf(S::Lobby).Permit(T::Play, S::Play);
        machine.Configure(S::Board).SubstateOf(S::Lobby).PermitReentry(T::Board).Permit(T::Home, S::Home);
        machine.Configure(S::Play).PermitReentry(T::Again).Permit(T::Bonus, S::Bonus).Permit(T::Go, S::Lobby);
        machine.Configure(S::Bonus).SubstateOf(S::Play).Permit(T::Reset, S::Start);
        // This callback marks the moment the state changes, so its entry in the log separates the
        // exits before it from the entries after it.
        machine.OnTransitioned(
            [this](const Machine::Transition& t) { calls.push_back(std::string("assigned ") + Name(t.Destination)); });
        machine.OnTransitionCompletedAsync([this](const Machine::Transition&) {
            calls.push_back("completed");
            return CompletedTask();
        });
        // A queued trigger that fails is reported here, not through the task returned to whoever
        // fired it.
        machine.OnQueuedFailure([this](std::exception_ptr) { calls.push_back("queued failure"); });
    }

    // Logs before it returns the task, so the log shows when an action started. With delayActions
    // set, the action ends only after a frame has been stepped, which keeps the machine busy in
    // between.
    Task<> Record(const char* what, S s, const Machine::Transition& t) {
        calls.push_back(std::string(what) + " " + Name(s) + (t.IsReentry ? " (reentry)" : ""));
        if (delayActions) {
            return NextFrame();
        }
        return CompletedTask();
    }

    // Fires and waits at most 100 frames, so a firing that hangs becomes a test failure instead of
    // an endless loop. When no action waits, the task is already complete and no frame is stepped.
    // A faulted task is turned into a log entry, which lets refused triggers sit in the same table
    // as the others.
    void Fire(T trigger) {
        auto task = machine().FireAsync(trigger);
        for (int frames = 0; !task.IsCompleted() && frames < 100; ++frames) {
            Step();
        }
        ASSERT_TRUE(task.IsCompleted());
        if (task.IsFaulted()) {
            calls.push_back("not permitted");
        }
    }

    // Brings the machine to a starting state and then empties the log, so that only the trigger
    // under test is compared.
    void Reach(const std::vector<T>& triggers) {
        for (auto t : triggers) {
            Fire(t);
        }
        calls.clear();
    }

    Machine& machine() { return *owned; }

    // Held by pointer so that Build can replace the machine and a test can destroy it while a
    // firing is still waiting.
    std::unique_ptr<Machine> owned;
    std::vector<std::string> calls;
    bool delayActions = false;
};

// The setup triggers lead from Start to the state where the trigger is fired; expected is the
// state afterwards, and calls is the full log of that one firing.
struct Case {
    std::vector<T> setup;
    T trigger;
    S expected;
    std::vector<std::string> calls;
};

} // namespace

TEST_F(StateMachineTest, TransitionsRunExitsAssignEntriesAndCompletionInOrder) {
    const std::vector<Case> cases = {
        {{}, T::Go, S::Lobby, {"exit Start", "assigned Lobby", "enter Lobby", "completed"}},
        // A sibling change inside Lobby neither leaves nor enters Lobby.
        {{T::Go, T::Home}, T::Board, S::Board, {"exit Home", "assigned Board", "enter Board", "completed"}},
        // Leaving the hierarchy exits the substate, then its superstate.
        {{T::Go, T::Home}, T::Play, S::Play, {"exit Home", "exit Lobby", "assigned Play", "enter Play", "completed"}},
        // Entering a substate from its superstate leaves nothing.
        {{T::Go}, T::Home, S::Home, {"assigned Home", "enter Home", "completed"}},
        // An inherited permission: Home takes Lobby's Reset.
        {{T::Go, T::Home},
         T::Reset,
         S::Start,
         {"exit Home", "exit Lobby", "assigned Start", "enter Start", "completed"}},
        // A declared re-entry exits and enters only that state.
        {{T::Go, T::Board},
         T::Board,
         S::Board,
         {"exit Board (reentry)", "assigned Board", "enter Board (reentry)", "completed"}},
        // A superstate permission that leads to the active state itself is a re-entry of it.
        {{T::Go, T::Home},
         T::Home,
         S::Home,
         {"exit Home (reentry)", "assigned Home", "enter Home (reentry)", "completed"}},
        // A superstate's re-entry used from a substate leaves the substate and re-enters the superstate.
        {{T::Go, T::Home, T::Play, T::Bonus},
         T::Again,
         S::Play,
         {"exit Bonus (reentry)", "exit Play (reentry)", "assigned Play", "enter Play (reentry)", "completed"}},
        {{}, T::Reset, S::Start, {"exit Start (reentry)", "assigned Start", "enter Start (reentry)", "completed"}},
        // Entering a superstate does not enter a substate by default.
        {{T::Go, T::Home, T::Play, T::Bonus},
         T::Go,
         S::Lobby,
         {"exit Bonus", "exit Play", "assigned Lobby", "enter Lobby", "completed"}},
        // Not permitted: nothing runs, the state stays.
        {{T::Go, T::Home}, T::Bonus, S::Home, {"not permitted"}},
        {{}, T::Home, S::Start, {"not permitted"}},
    };
    // Each row starts on a fresh machine, so rows do not depend on one another. For the setup Go,
    // Home, Play, Bonus the machine passes Lobby, Home and Play and stands in Bonus, where Again
    // is then found on the superstate Play.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Build();
        Reach(cases[i].setup);
        Fire(cases[i].trigger);
        EXPECT_EQ(calls, cases[i].calls);
        EXPECT_EQ(machine().State(), cases[i].expected);
    }
}

TEST_F(StateMachineTest, TheInitialStateIsNeverEntered) {
    // Steps a frame so that an entry action put off to a later frame would show up in the log as
    // well.
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(machine().State(), S::Start);
    EXPECT_TRUE(machine().IsInState(S::Start));
}

TEST_F(StateMachineTest, TriggersFiredDuringATransitionWaitInOrder) {
    // Makes the actions wait for a frame, so that Go is still in its first exit action when the
    // other triggers arrive.
    delayActions = true;
    auto first = machine().FireAsync(T::Go);
    EXPECT_TRUE(machine().IsBusy());
    auto second = machine().FireAsync(T::Home);
    auto third = machine().FireAsync(T::Bonus); // not permitted in Home: reported, the queue goes on
    auto fourth = machine().FireAsync(T::Play);
    // A task for a queued trigger completes as soon as the trigger is queued, not when it has run.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(machine().QueuedCount(), 3u);
    // The first firing also works through the queue, so its task completes only after the last
    // queued trigger; that is why the state is already Play below.
    while (!first.IsCompleted()) {
        Step();
    }
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_FALSE(machine().IsBusy());
    EXPECT_EQ(machine().State(), S::Play);
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Start", "assigned Lobby", "enter Lobby", "completed",
                                               "assigned Home", "enter Home", "completed", "queued failure",
                                               "exit Home", "exit Lobby", "assigned Play", "enter Play", "completed"}));
}

TEST_F(StateMachineTest, ATriggerFiredInsideAnActionRunsAfterTheTransition) {
    // Setting an entry action again replaces the recording one from Build, which is why the log
    // holds a single entry for Lobby and this action adds it by hand.
    machine().Configure(S::Lobby).OnEntryAsync([this](const Machine::Transition&) -> Task<> {
        calls.push_back("enter Lobby");
        // The machine is busy here, so Home is only queued. Running it at once would change the
        // state before the current transition has completed.
        machine().FireAsync(T::Home).Forget();
        calls.push_back("fired Home");
        return CompletedTask();
    });
    Fire(T::Go);
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Start", "assigned Lobby", "enter Lobby", "fired Home", "completed",
                                               "assigned Home", "enter Home", "completed"}));
}

TEST_F(StateMachineTest, AFailingActionFailsTheFiring) {
    machine().Configure(S::Lobby).OnEntryAsync([](const Machine::Transition&) {
        return Task<>::FromException(std::make_exception_ptr(std::runtime_error("entry failed")));
    });
    auto task = machine().FireAsync(T::Go);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(machine().IsBusy());
    // The state is assigned before the entry actions run, and a failing entry action does not roll
    // it back.
    EXPECT_EQ(machine().State(), S::Lobby);
}

TEST_F(StateMachineTest, DestroyingTheMachineTearsDownAFiringStillWaitingOnAnAction) {
    // Never completed before the machine is gone, so the firing is held inside the entry action of
    // Lobby.
    TaskCompletionSource<> entered;
    machine().Configure(S::Lobby).OnEntryAsync([&entered](const Machine::Transition&) { return entered.Task(); });
    auto firing = machine().FireAsync(T::Go);
    ASSERT_TRUE(machine().IsBusy());
    owned.reset();
    // Were the firing still there, this would resume it into the destroyed machine.
    entered.SetResult();
    EXPECT_FALSE(firing.IsCompleted());
    // The log stops at the assignment: the replaced entry action logs nothing, and the completion
    // callback must not run after the destruction.
    EXPECT_EQ(calls, (std::vector<std::string>{"exit Start", "assigned Lobby"}));
}
