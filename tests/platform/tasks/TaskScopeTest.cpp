/*
 * Pins down what happens to coroutines started through a TaskScope when the scope ends, whether by
 * a call to End, by the destruction of its owner or from inside one of its own coroutines. Owner
 * starts small member coroutines on its scope, and they write to a trace as they wait, resume and
 * lose their frames. The tests keep them suspended with a TaskCompletionSource, end the scope,
 * then set the result to show that nothing torn down runs again. The order of the trace entries is
 * part of what is checked.
 */
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Platform::Tasks;
using Platform::Testing::EngineTest;

namespace {

using Trace = std::vector<std::string>;

// As a local of a coroutine it lives in the coroutine's frame, so its destructor records the end
// of that frame, whether the body finished or was torn down at a wait. The trace must outlive it.
struct Guard {
    Trace* trace;
    std::string name;
    ~Guard() { trace->push_back(name + " frame gone"); }
};

// An owner in the shape the game's services and views have: member coroutines that use the object
// across their waits, started through the owner's scope, which is its last member.
class Owner {
public:
    Owner(std::string name, Trace& trace) : _name(std::move(name)), _trace(&trace) {}

    Task<int> WaitAsync(Task<int> source) { return _scope.Start(&Owner::WaitCoreAsync, this, std::move(source)); }
    Task<int> RelayAsync(Task<int> source) { return _scope.Start(&Owner::RelayCoreAsync, this, std::move(source)); }
    // Ends `other`'s scope from inside a resumed coroutine of this owner.
    Task<> EndOtherAsync(Task<int> source, Owner& other) {
        return _scope.Start(&Owner::EndOtherCoreAsync, this, std::move(source), &other);
    }
    // Ends its own scope while running, then waits once more.
    Task<> EndSelfAsync(Task<int> first, Task<int> second) {
        return _scope.Start(&Owner::EndSelfCoreAsync, this, std::move(first), std::move(second));
    }
    Task<int> HandBack(Task<int> task) {
        // The lambda is no coroutine: it returns a task that was started elsewhere, so there is no
        // new frame for the scope to hold.
        return _scope.Start([](Task<int> given) { return given; }, std::move(task));
    }

    TaskScope& Scope() { return _scope; }
    int seen = 0;

private:
    // The task is taken by value, so the coroutine's frame keeps it across the wait; a reference
    // could dangle once the caller returns.
    Task<int> WaitCoreAsync(Task<int> source) {
        Guard guard{_trace, _name};
        _trace->push_back(_name + " waits");
        seen = co_await source;
        _trace->push_back(_name + " got " + std::to_string(seen));
        co_return seen;
    }
    // Starts a second coroutine on the same scope, so one suspended relay counts as two. It adds
    // one, which tells its result from the inner one: a source of 4 gives 5.
    Task<int> RelayCoreAsync(Task<int> source) {
        auto inner = WaitAsync(std::move(source));
        const int value = co_await inner;
        _trace->push_back(_name + " relays " + std::to_string(value));
        co_return value + 1;
    }
    Task<> EndOtherCoreAsync(Task<int> source, Owner* other) {
        co_await source;
        _trace->push_back(_name + " ends " + other->_name);
        // This runs while the source is resuming its waiters, so it can remove a waiter whose turn
        // has not come yet.
        other->_scope.End();
    }
    Task<> EndSelfCoreAsync(Task<int> first, Task<int> second) {
        Guard guard{_trace, _name};
        co_await first;
        // The frame that makes this call is still running and has to survive it; the teardown
        // waits for the next co_await.
        _scope.End();
        _trace->push_back(_name + " runs on after ending its scope");
        co_await second;
        _trace->push_back(_name + " resumed into an ended scope");
    }

    std::string _name;
    Trace* _trace;
    // Members are destroyed in reverse order, so the scope goes first, while the name and the
    // trace pointer its coroutines use still exist.
    TaskScope _scope;
};

// Called directly and not through a scope, so it shows whether a teardown also reaches a waiter
// the scope did not start.
Task<int> Outside(Task<int> task, Trace* trace) {
    Guard guard{trace, "outside"};
    const int value = co_await task;
    trace->push_back("outside got " + std::to_string(value));
    co_return value;
}

} // namespace

TEST(TaskScopeTest, EndingTheScopeTearsDownSuspendedCoroutinesAndWhoeverWaitsForThem) {
    Trace trace;
    TaskCompletionSource<int> source;
    Owner owner("owner", trace);
    auto relay = owner.RelayAsync(source.Task());
    auto outside = Outside(relay, &trace);
    // The relay and the wait it started; the outside coroutine is not counted.
    EXPECT_EQ(owner.Scope().Count(), 2u);
    trace.clear();

    owner.Scope().End();
    // Three frames go but two entries appear, because the relay has no Guard.
    EXPECT_EQ(trace, (Trace{"owner frame gone", "outside frame gone"}));
    EXPECT_EQ(owner.Scope().Count(), 0u);
    EXPECT_FALSE(relay.IsCompleted());
    EXPECT_FALSE(outside.IsCompleted());

    source.SetResult(1);
    EXPECT_EQ(owner.seen, 0);
    EXPECT_EQ(trace.size(), 2u);
}

TEST(TaskScopeTest, DestroyingTheOwnerTearsDownItsCoroutines) {
    Trace trace;
    TaskCompletionSource<int> source;
    // Declared outside the block, so the task can still be asked about after its owner is gone.
    Task<int> waiting;
    {
        Owner owner("owner", trace);
        waiting = owner.WaitAsync(source.Task());
    }
    EXPECT_EQ(trace, (Trace{"owner waits", "owner frame gone"}));
    source.SetResult(1);
    EXPECT_FALSE(waiting.IsCompleted());
}

TEST(TaskScopeTest, FinishedCoroutinesLeaveTheScope) {
    Trace trace;
    Owner owner("owner", trace);
    // The source is already complete, so the coroutine runs to its end inside this call and has
    // left the scope when it returns.
    auto immediate = owner.WaitAsync(Task<int>::FromResult(2));
    EXPECT_EQ(immediate.Result(), 2);
    EXPECT_EQ(owner.Scope().Count(), 0u);

    TaskCompletionSource<int> source;
    auto relay = owner.RelayAsync(source.Task());
    EXPECT_EQ(owner.Scope().Count(), 2u);
    source.SetResult(4);
    EXPECT_EQ(relay.Result(), 5);
    EXPECT_EQ(owner.Scope().Count(), 0u);
}

TEST(TaskScopeTest, AnEndedScopeRunsNewWorkToItsFirstWaitAndTearsItDownThere) {
    Trace trace;
    Owner owner("owner", trace);
    owner.Scope().End();

    // Awaiting a finished task does not suspend, so even an ended scope lets this coroutine return
    // its result.
    auto immediate = owner.WaitAsync(Task<int>::FromResult(3));
    EXPECT_EQ(immediate.Result(), 3);

    trace.clear();
    TaskCompletionSource<int> source;
    auto suspended = owner.WaitAsync(source.Task());
    // Both entries are there as soon as the call returns: the frame was torn down at its first
    // real wait.
    EXPECT_EQ(trace, (Trace{"owner waits", "owner frame gone"}));
    // Whoever then waits for it is torn down as well, never left hanging.
    auto outside = Outside(suspended, &trace);
    EXPECT_EQ(trace.back(), "outside frame gone");
    source.SetResult(1);
    EXPECT_FALSE(suspended.IsCompleted());
    EXPECT_FALSE(outside.IsCompleted());
}

TEST(TaskScopeTest, ACoroutineThatEndsItsOwnScopeIsTornDownAtItsNextWait) {
    Trace trace;
    TaskCompletionSource<int> first;
    TaskCompletionSource<int> second;
    Owner owner("owner", trace);
    auto ending = owner.EndSelfAsync(first.Task(), second.Task());
    first.SetResult(1);
    // The entry about resuming into an ended scope is missing, since the second wait is where the
    // frame goes.
    EXPECT_EQ(trace, (Trace{"owner runs on after ending its scope", "owner frame gone"}));
    second.SetResult(2);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_FALSE(ending.IsCompleted());
}

TEST(TaskScopeTest, AWaiterTornDownByAnEarlierWaiterOfTheSameTaskIsNotResumed) {
    Trace trace;
    TaskCompletionSource<int> source;
    Owner first("first", trace);
    Owner second("second", trace);
    // The order of these two calls matters: the coroutine that ends the other scope has to be the
    // earlier waiter on the source. The other way round, the second owner would get its value
    // first.
    auto ending = first.EndOtherAsync(source.Task(), second);
    auto waiting = second.WaitAsync(source.Task());
    trace.clear();
    source.SetResult(1);
    EXPECT_EQ(trace, (Trace{"first ends second", "second frame gone"}));
    EXPECT_TRUE(ending.IsCompleted());
    EXPECT_FALSE(waiting.IsCompleted());
}

TEST_F(EngineTest, AScopeTearsDownCoroutinesWaitingOnTheFrameClock) {
    struct Ticker {
        Task<> TickAsync(int* ticks) {
            // The loop has no exit, so the teardown is what ends this coroutine.
            while (true) {
                co_await NextFrame();
                ++*ticks;
            }
        }
        TaskScope scope;
    };
    int ticks = 0;
    auto ticker = std::make_unique<Ticker>();
    auto ticking = ticker->scope.Start(&Ticker::TickAsync, ticker.get(), &ticks);
    StepFrames(2);
    EXPECT_EQ(ticks, 2);
    // Destroys the scope along with the ticker. The tick count must then stand still, and the
    // scheduler must hold no wait left over from the coroutine.
    ticker.reset();
    StepFrames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(engine.Scheduler().PendingCount(), 0u);
}

TEST(TaskScopeTest, AHandedBackTaskIsNotAdopted) {
    Trace trace;
    TaskCompletionSource<int> source;
    Owner keeper("keeper", trace);
    auto kept = keeper.WaitAsync(source.Task());
    {
        Owner other("other", trace);
        auto handed = other.HandBack(kept);
        // The task still belongs to the keeper's scope, so the end of the other owner below must
        // leave it waiting for its result.
        EXPECT_EQ(other.Scope().Count(), 0u);
    }
    source.SetResult(6);
    EXPECT_EQ(kept.Result(), 6);
}

TEST(TaskScopeTest, AWatchSeesTheScopeEnd) {
    Trace trace;
    // A watch that was not taken from a scope reads as closed.
    ScopeWatch watch;
    EXPECT_FALSE(watch.IsOpen());
    {
        Owner owner("owner", trace);
        watch = owner.Scope().Watch();
        EXPECT_TRUE(watch.IsOpen());
        owner.Scope().End();
        EXPECT_FALSE(watch.IsOpen());
    }
    // The scope no longer exists here, yet the watch still answers, so it may outlive what it
    // watches.
    EXPECT_FALSE(watch.IsOpen());
}
