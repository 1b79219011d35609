/*
 * Drives coroutine tasks from two kinds of completion, a TaskCompletionSource set by the test and
 * the engine's frame clock, and checks when waiters run, which outcome they see and how deep the
 * stack gets. Small coroutines in the unnamed namespace do the awaiting, while the tests hold the
 * returned tasks and read Result or Status. Tests that reach NextFrame use the EngineTest fixture
 * and call Step to go on; the rest need no engine. Traces, flags and source lists are passed by
 * pointer, so they must outlive the coroutines that use them.
 */
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Platform::Tasks;
using Platform::Core::OperationCanceledException;
using Platform::Testing::EngineTest;

namespace {

// Never suspends, so the returned task is already complete and awaiting it goes straight on.
Task<int> Immediate(int value) { co_return value; }

// The source and name are taken by value and therefore live in the coroutine frame, where they
// stay valid after the caller's temporaries are gone.
Task<int> AwaitSource(Task<int> source, std::vector<std::string>* trace, std::string name) {
    trace->push_back(name + " waits");
    int value = co_await source;
    trace->push_back(name + " got " + std::to_string(value));
    co_return value;
}

// The throw comes after the frame wait, so the call returns a pending task and the failure lands
// in that task on the next Step.
Task<> Throwing() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// The await rethrows the inner failure, so the co_return is not reached and the same exception
// becomes this task's failure.
Task<int> Rethrowing() {
    co_await Throwing();
    co_return 1;
}

Task<long> SumOfImmediates(int count) {
    long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += co_await Immediate(1);
    }
    co_return sum;
}

// The loop keeps a reference and an iterator into the vector across suspensions, so the vector
// must not grow or shrink until the task is done.
Task<int> AwaitTcsLoop(std::vector<TaskCompletionSource<int>>* sources) {
    int sum = 0;
    for (auto& source : *sources) {
        sum += co_await source.Task();
    }
    co_return sum;
}

// Each call wraps the task it is given in one more level, so a chain of n calls over a zero yields
// n.
Task<int> AddOne(Task<int> inner) { co_return 1 + co_await inner; }

Task<int> ZeroNextFrame() {
    co_await NextFrame();
    co_return 0;
}

// Outcome hands over cancellation and failure as data, so this coroutine succeeds in all three
// cases. The value is read last because Value() rethrows when there is none.
Task<std::string> Describe(Task<int> task) {
    auto outcome = co_await Outcome(task);
    if (outcome.IsCanceled()) {
        co_return "canceled";
    }
    if (outcome.Error()) {
        co_return "failed: " + Platform::Core::ExceptionMessage(outcome.Error());
    }
    co_return "value " + std::to_string(outcome.Value());
}

// Placed as a local in a coroutine, this turns the destruction of the coroutine frame into a flag
// the test can read.
struct Destroyed {
    bool* flag;
    ~Destroyed() { *flag = true; }
};

// The guard is built before the await, so it sits in the suspended frame and dies only with that
// frame.
Task<> WaitForever(Task<> never, bool* destroyedFlag) {
    Destroyed guard{destroyedFlag};
    co_await never;
}

} // namespace

TEST(TaskTest, RunsEagerlyUpToTheFirstSuspension) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    auto task = AwaitSource(source.Task(), &trace, "a");
    EXPECT_EQ(trace, std::vector<std::string>{"a waits"});
    EXPECT_FALSE(task.IsCompleted());
}

TEST(TaskTest, ThreeWaitersResumeSynchronouslyInOrderWhenTheSourceCompletes) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    // The order of these three calls fixes the resumption order, because each coroutine runs to
    // its await and queues on the source before the next one starts.
    auto a = AwaitSource(source.Task(), &trace, "a");
    auto b = AwaitSource(source.Task(), &trace, "b");
    auto c = AwaitSource(source.Task(), &trace, "c");
    trace.push_back("set");
    source.SetResult(7);
    // Every waiter has already run to completion inside SetResult.
    trace.push_back("after set");
    EXPECT_EQ(trace, (std::vector<std::string>{"a waits", "b waits", "c waits", "set", "a got 7", "b got 7", "c got 7",
                                               "after set"}));
    EXPECT_EQ(a.Result(), 7);
    EXPECT_EQ(b.Result(), 7);
    EXPECT_EQ(c.Result(), 7);
}

TEST(TaskTest, WaitersOfAFinishingCoroutineRunDepthFirstBeforeTheCompleterGoesOn) {
    std::vector<std::string> trace;
    TaskCompletionSource<int> source;
    auto a = AwaitSource(source.Task(), &trace, "a");
    // The order of registration on a is b, the callback, then c, while d waits on b. That puts d
    // between b and the callback in the expected trace.
    auto b = AwaitSource(a, &trace, "b");
    a.OnCompleted([&trace] { trace.push_back("callback on a"); });
    auto c = AwaitSource(a, &trace, "c");
    auto d = AwaitSource(b, &trace, "d");
    // Drops the four "waits" entries so that the comparison covers resumption only.
    trace.clear();
    source.SetResult(5);
    trace.push_back("after set");
    // a finishes inside the resumption loop and hands its waiters back to it: b (and b's own waiter d)
    // before the callback and c, all before SetResult returns.
    EXPECT_EQ(trace, (std::vector<std::string>{"a got 5", "b got 5", "d got 5", "callback on a", "c got 5",
                                               "after set"}));
    EXPECT_EQ(d.Result(), 5);
    EXPECT_EQ(c.Result(), 5);
}

TEST_F(EngineTest, AHundredThousandNestedAwaitsCompleteWithoutGrowingTheStack) {
    // About 720 bytes of stack per level in the sanitizer build when each level resumed the next one on
    // top of itself: that overflowed near 12,000 levels. Both ways a chain can start to unwind: a
    // completion source set by plain code, and a coroutine resumed by the frame clock.
    constexpr int depth = 100'000;
    TaskCompletionSource<int> source;
    Task<int> fromSource = source.Task();
    Task<int> fromFrame = ZeroNextFrame();
    for (int i = 0; i < depth; ++i) {
        // Each new coroutine holds the previous task as its parameter, so overwriting the variable
        // keeps the whole chain reachable from the outermost task.
        fromSource = AddOne(fromSource);
        fromFrame = AddOne(fromFrame);
    }
    source.SetResult(0);
    ASSERT_TRUE(fromSource.IsCompleted());
    EXPECT_EQ(fromSource.Result(), depth);
    // Completing the source must not touch the other chain. That one needs a frame, and a single
    // Step then unwinds all of its levels.
    EXPECT_FALSE(fromFrame.IsCompleted());
    Step();
    ASSERT_TRUE(fromFrame.IsCompleted());
    EXPECT_EQ(fromFrame.Result(), depth);
}

TEST(TaskTest, AnOutcomeTellsValueCancellationAndFailureApartWithoutThrowing) {
    struct Case {
        const char* name;
        std::function<void(TaskCompletionSource<int>&)> complete;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"value", [](auto& s) { s.SetResult(3); }, "value 3"},
        {"cancellation", [](auto& s) { s.SetCanceled(); }, "canceled"},
        {"failure", [](auto& s) { s.SetException(std::make_exception_ptr(std::runtime_error("boom"))); },
         "failed: boom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // First the path where the coroutine suspends and is resumed by the completion; the second
        // block below takes the path where the outcome is already there.
        TaskCompletionSource<int> later;
        auto waiting = Describe(later.Task());
        EXPECT_FALSE(waiting.IsCompleted());
        c.complete(later);
        // Success is expected even for the failure and cancellation cases, since Describe returns
        // text about them instead of passing them on.
        ASSERT_TRUE(waiting.IsCompletedSuccessfully());
        EXPECT_EQ(waiting.Result(), c.expected);

        TaskCompletionSource<int> done;
        c.complete(done);
        auto immediate = Describe(done.Task());
        ASSERT_TRUE(immediate.IsCompletedSuccessfully());
        EXPECT_EQ(immediate.Result(), c.expected);
    }
}

TEST(TaskTest, AnOutcomeRethrowsOnlyWhenAskedForTheMissingValue) {
    auto canceled = Describe(Task<int>::FromCanceled());
    EXPECT_EQ(canceled.Result(), "canceled");
    struct Probe {
        static Task<std::unique_ptr<int>> Owned() { co_return std::make_unique<int>(4); }
        // Asking for the value of a faulted outcome rethrows the stored logic_error inside this
        // coroutine, which faults it in turn, so the caller sees the same type from Result().
        static Task<int> ValueOfFailure() {
            auto outcome = co_await Outcome(Task<int>::FromException(std::make_exception_ptr(std::logic_error("x"))));
            EXPECT_TRUE(outcome.IsFaulted());
            co_return outcome.Value();
        }
        static Task<int> MoveOnly() {
            auto outcome = co_await Outcome(Owned());
            // A unique_ptr cannot be copied, so the value has to be moved out through an rvalue
            // outcome.
            auto owned = std::move(outcome).Value();
            co_return *owned;
        }
        // A default-constructed task has no work behind it that could ever complete it. Its
        // outcome is a failure, so the await ends instead of hanging.
        static Task<bool> NeverStartedIsAFailure() {
            auto outcome = co_await Outcome(Task<int>());
            co_return outcome.IsFaulted();
        }
    };
    EXPECT_THROW((void)Probe::ValueOfFailure().Result(), std::logic_error);
    EXPECT_EQ(Probe::MoveOnly().Result(), 4);
    EXPECT_TRUE(Probe::NeverStartedIsAFailure().Result());
}

TEST(TaskTest, TryTurnsAThrowBeforeTheTaskExistsIntoItsFailure) {
    // The lambda has no co_ keyword and so is an ordinary function: the exception leaves the call
    // itself, before there is a task to hold it.
    std::function<Task<int>()> throwsFirst = []() -> Task<int> { throw std::runtime_error("early"); };
    auto failed = Try(throwsFirst);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW((void)failed.Result(), std::runtime_error);
    // Calling an empty std::function throws std::bad_function_call, which Try turns into a faulted
    // task in the same way.
    std::function<Task<int>()> empty;
    EXPECT_TRUE(Try(empty).IsFaulted());
    EXPECT_EQ(Try(&Immediate, 8).Result(), 8);
}

TEST(TaskTest, FirstCompletionWinsOnACompletionSource) {
    TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    // Unlike the Try variants this returns nothing to check; a late call is ignored without
    // throwing, and the first result, 1, stays.
    source.SetException(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_EQ(source.Task().Result(), 1);
}

TEST(TaskTest, StatusReflectsTheOutcome) {
    EXPECT_EQ(Task<int>::FromResult(3).Status(), TaskStatus::Succeeded);
    EXPECT_EQ(Task<>::FromCanceled().Status(), TaskStatus::Canceled);
    EXPECT_EQ(Task<>::FromException(std::make_exception_ptr(std::runtime_error("x"))).Status(), TaskStatus::Faulted);
    TaskCompletionSource<> pending;
    EXPECT_EQ(pending.Task().Status(), TaskStatus::Pending);
    EXPECT_THROW((void)Task<int>().Result(), Platform::Core::InvalidOperationException);
}

TEST_F(EngineTest, ExceptionsTravelThroughAChainOfAwaits) {
    auto task = Rethrowing();
    EXPECT_FALSE(task.IsCompleted());
    // One frame is enough: Throwing resumes and fails, and its waiter is resumed with the
    // exception within the same Step.
    Step();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW((void)task.Result(), std::runtime_error);
}

TEST(TaskTest, AMillionSynchronouslyCompletingAwaitsDoNotGrowTheStack) {
    auto task = SumOfImmediates(1'000'000);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 1'000'000);
}

TEST(TaskTest, AMillionAlreadyCompletedSourcesAwaitedInALoop) {
    std::vector<TaskCompletionSource<int>> sources(1'000'000);
    for (auto& s : sources) {
        s.SetResult(1);
    }
    auto task = AwaitTcsLoop(&sources);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 1'000'000);
}

TEST(TaskTest, SourcesCompletedOneByOneResumeTheLoopEachTime) {
    std::vector<TaskCompletionSource<int>> sources(100'000);
    auto task = AwaitTcsLoop(&sources);
    for (auto& s : sources) {
        // The loop is suspended on exactly this source, so each SetResult carries it to the next
        // one and only the last completes the task, with 100,000 times 2.
        EXPECT_FALSE(task.IsCompleted());
        s.SetResult(2);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 200'000);
}

TEST(TaskTest, AWaiterOfAnAbandonedSourceIsDestroyedNotLeaked) {
    bool destroyed = false;
    // Declared outside the block so that the handle outlives the source. Holding it must not keep
    // the suspended coroutine alive.
    Task<> waiter;
    {
        TaskCompletionSource<> source;
        waiter = WaitForever(source.Task(), &destroyed);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    // Destroying the frame is not a completion, so the task stays pending for good.
    EXPECT_FALSE(waiter.IsCompleted());
}

TEST_F(EngineTest, ForgetReportsFailuresButNotCancellations) {
    // Copies share one list through the pointer, so lines arrive there whichever copy of the log
    // is kept.
    struct FakeLog {
        std::vector<std::string>* lines;
        void Exception(const std::exception_ptr& error) const {
            lines->push_back(Platform::Core::ExceptionMessage(error));
        }
    };
    std::vector<std::string> lines;
    // Still pending at this point, so its failure can be reported only after the Step below. The
    // two cancellations, one before and one after Forget, must leave the list empty.
    Throwing().Forget(FakeLog{&lines});
    Task<>::FromCanceled().Forget(FakeLog{&lines});
    TaskCompletionSource<> canceled;
    canceled.Task().Forget(FakeLog{&lines});
    canceled.SetCanceled();
    EXPECT_TRUE(lines.empty());
    Step();
    EXPECT_EQ(lines, std::vector<std::string>{"boom"});
}
