/*
 * Checks waits driven by the engine's frame loop, their cancellation through tokens, and the
 * combining of tasks with WhenAll and WhenAny. Record wraps a wait and writes its name, or the
 * fact that it was canceled, to a trace from which order and timing can be read. Tests with an
 * engine move frames and clocks by Step, StepFrames or AdvanceRealtime, and pending waits go on
 * only when such a step or a cancellation reaches them. Token sources without timers, and
 * combinators over completion sources, are tested with no engine at all.
 */
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Platform::Tasks;
using Platform::Engine::FramePhase;

namespace {

class WaitsTest : public Platform::Testing::EngineTest {};

// Going through Outcome lets cancellation be recorded instead of thrown. A real failure is
// rethrown by ThrowIfFailed before the name is pushed, so a bare name in the trace means success.
Task<> Record(Task<> wait, std::vector<std::string>* trace, std::string name) {
    const auto waited = co_await Outcome(wait);
    if (waited.IsCanceled()) {
        trace->push_back(name + " canceled");
        co_return;
    }
    waited.ThrowIfFailed();
    trace->push_back(name);
}

// Reads the frame count after each resumption, so the list shows which frame woke the loop. A wait
// begun inside a frame must not end in that same frame, or several entries would repeat.
Task<> FrameLoop(int frames, std::vector<std::int64_t>* seen) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        seen->push_back(Platform::Engine::Engine::Current()->FrameCount());
    }
}

} // namespace

TEST_F(WaitsTest, NextFrameResumesInTheFollowingFrameOnly) {
    std::vector<std::int64_t> seen;
    auto loop = FrameLoop(3, &seen);
    EXPECT_TRUE(seen.empty());
    StepFrames(3);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(loop.IsCompleted());
}

TEST_F(WaitsTest, AWaitStartedInsideAFrameResumesInALaterFrame) {
    std::vector<std::string> trace;
    Task<> inner;
    // The handler starts the wait from within frame 1, during Update. The first Step must
    // therefore leave the trace empty, and only frame 2 may fill it.
    auto sub = engine.AddPhaseHandler(FramePhase::Update, [&] {
        if (engine.FrameCount() == 1) {
            inner = Record(NextFrame(), &trace, "next");
        }
    });
    Step();
    EXPECT_TRUE(trace.empty());
    Step();
    EXPECT_EQ(trace, std::vector<std::string>{"next"});
}

TEST_F(WaitsTest, EndOfFrameRunsAfterTheTaskPhaseOfTheSameFrame) {
    std::vector<std::string> trace;
    auto sub = engine.AddPhaseHandler(FramePhase::LateUpdate, [&] { trace.push_back("late update"); });
    // Started before the next-frame wait but expected to finish after it: the phase decides the
    // order, not the order of creation.
    auto a = Record(EndOfFrame(), &trace, "end of frame");
    auto b = Record(NextFrame(), &trace, "next frame");
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"next frame", "late update", "end of frame"}));
}

// One row of the clock table: run this many frames of 0.1 seconds at the given time scale, then
// compare whether the delay has ended.
struct DelayCase {
    DelayType type;
    float timeScale;
    int framesOfTenthSecond;
    bool expectDone;
};

class DelayClockTest : public Platform::Testing::EngineTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayClockTest, FollowsItsClock) {
    const auto& c = GetParam();
    engine.SetTimeScale(c.timeScale);
    std::vector<std::string> trace;
    // The delay is given in milliseconds, so 1000 equals ten frames of 0.1 seconds on an unscaled
    // clock.
    auto task = Record(Delay(1000, c.type), &trace, "done");
    StepFrames(c.framesOfTenthSecond, 0.1);
    EXPECT_EQ(task.IsCompleted(), c.expectDone);
}

INSTANTIATE_TEST_SUITE_P(Clocks, DelayClockTest,
                         ::testing::Values(DelayCase{DelayType::DeltaTime, 1.f, 9, false},
                                           DelayCase{DelayType::DeltaTime, 1.f, 10, true},
                                           DelayCase{DelayType::DeltaTime, 0.5f, 10, false},
                                           DelayCase{DelayType::DeltaTime, 0.5f, 20, true},
                                           DelayCase{DelayType::DeltaTime, 0.f, 100, false},
                                           DelayCase{DelayType::UnscaledDeltaTime, 0.f, 10, true},
                                           DelayCase{DelayType::Realtime, 0.f, 10, true}));

TEST_F(WaitsTest, RealtimeDelayCountsTimeWithoutFrames) {
    std::vector<std::string> trace;
    auto task = Record(Delay(5000, DelayType::Realtime), &trace, "done");
    // Ten seconds pass on the real clock without a frame. The 5000 ms delay is overdue by then,
    // yet it completes only when the next Step looks at it.
    engine.AdvanceRealtime(10);
    EXPECT_FALSE(task.IsCompleted());
    Step();
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(WaitsTest, WaitUntilCompletesAtOnceOrWhenTheConditionHolds) {
    bool flag = true;
    // A condition that already holds gives a completed task without waiting for a frame.
    EXPECT_TRUE(WaitUntil([&] { return flag; }).IsCompleted());
    flag = false;
    std::vector<std::string> trace;
    // The condition captures the flag by reference, so changing the variable later is seen at the
    // next frame's check.
    auto task = Record(WaitUntil([&] { return flag; }), &trace, "done");
    StepFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    flag = true;
    Step();
    EXPECT_TRUE(task.IsCompleted());
}

// Cancellation ends every kind of wait at once, inside Cancel(), and nothing resumes it later.
TEST_F(WaitsTest, CancellationEndsEveryKindOfWaitImmediately) {
    using Factory = std::function<Task<>(CancellationToken)>;
    // Factories rather than ready-made waits, because each kind is started twice: once with a live
    // token and once after the token was cancelled.
    const std::vector<std::pair<std::string, Factory>> waits = {
        {"next frame", [](CancellationToken t) { return NextFrame(t); }},
        {"delay frames", [](CancellationToken t) { return DelayFrame(5, t); }},
        {"end of frame", [](CancellationToken t) { return EndOfFrame(t); }},
        {"scaled delay", [](CancellationToken t) { return Delay(1000, DelayType::DeltaTime, t); }},
        {"unscaled delay", [](CancellationToken t) { return Delay(1000, DelayType::UnscaledDeltaTime, t); }},
        {"real delay", [](CancellationToken t) { return Delay(1000, DelayType::Realtime, t); }},
        {"wait until", [](CancellationToken t) { return WaitUntil([] { return false; }, t); }},
    };
    for (const auto& [name, factory] : waits) {
        SCOPED_TRACE(name);
        CancellationTokenSource source;
        std::vector<std::string> trace;
        auto task = Record(factory(source.Token()), &trace, name);
        EXPECT_TRUE(trace.empty());
        source.Cancel();
        // The check directly follows Cancel() with no Step between, so the waiter must have been
        // resumed inside that call.
        EXPECT_EQ(trace, std::vector<std::string>{name + " canceled"});
        // Two frames of one second are more than the 1000 ms delays needed, so a wait left behind
        // by the cancellation would show up as a second trace entry.
        StepFrames(2, 1.0);
        EXPECT_EQ(trace.size(), 1u);

        // An already cancelled token fails the wait without suspending.
        auto late = factory(source.Token());
        EXPECT_TRUE(late.IsCanceled());
    }
    // Cancelled waits must also leave the scheduler, not merely be skipped when their time comes.
    EXPECT_EQ(engine.Scheduler().PendingCount(), 0u);
}

TEST_F(WaitsTest, CancelAfterUsesRealTimeOnTheFrameClock) {
    CancellationTokenSource source;
    source.CancelAfter(500);
    // With scaled time stopped, only real time can trigger the cancellation: four frames give 0.4
    // seconds, short of 500 ms, and the fifth reaches it.
    engine.SetTimeScale(0);
    StepFrames(4, 0.1);
    EXPECT_FALSE(source.IsCancellationRequested());
    Step(0.1);
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST_F(WaitsTest, DisposedSourceStopsItsTimerAndLinks) {
    CancellationTokenSource parent;
    auto child = CancellationTokenSource::CreateLinkedTokenSource(parent.Token());
    child.CancelAfter(100);
    // Disposing cuts both ways in which the child could still be cancelled: its 100 ms timer,
    // which the 0.3 seconds of frames would pass, and the link to the parent.
    child.Dispose();
    StepFrames(3, 0.1);
    parent.Cancel();
    EXPECT_FALSE(child.IsCancellationRequested());
}

TEST(CancellationTest, LinkedSourcesFollowAnyParent) {
    CancellationTokenSource a;
    CancellationTokenSource b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    std::vector<int> calls;
    auto reg = linked.Token().Register([&] { calls.push_back(1); });
    // Cancellation flows from a parent to the linked source and not back, so the other parent
    // stays untouched.
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
    EXPECT_EQ(calls, std::vector<int>{1});

    CancellationTokenSource canceled;
    canceled.Cancel();
    // Linking to a token that is already cancelled yields a source that starts out cancelled.
    EXPECT_TRUE(CancellationTokenSource::CreateLinkedTokenSource(canceled.Token()).IsCancellationRequested());
}

TEST(CancellationTest, RegistrationsRunInOrderOnceAndCanBeRemoved) {
    CancellationTokenSource source;
    std::vector<int> calls;
    auto r1 = source.Token().Register([&] { calls.push_back(1); });
    auto r2 = source.Token().Register([&] { calls.push_back(2); });
    auto r3 = source.Token().Register([&] { throw std::runtime_error("bad callback"); });
    auto r4 = source.Token().Register([&] { calls.push_back(4); });
    r2.Dispose();
    // The throwing callback does not stop the ones after it: 4 is still recorded, and the
    // exception comes out of Cancel() afterwards. The second Cancel() finds nothing left to run.
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
    // Registering on a cancelled token runs the callback at once.
    auto r5 = source.Token().Register([&] { calls.push_back(5); });
    EXPECT_EQ(calls.back(), 5);
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST_F(WaitsTest, WhenAllCompletesAfterTheLastAndStartsEveryoneInTheSameFrame) {
    std::vector<std::int64_t> started;
    // An ordinary lambda, not a coroutine: it notes the frame and returns the wait. All three
    // calls happen while the arguments are built, hence three zeros.
    auto handler = [&](int frames) -> Task<> {
        started.push_back(engine.FrameCount());
        return DelayFrame(frames);
    };
    auto all = WhenAll(handler(1), handler(2), handler(3));
    EXPECT_EQ(started, (std::vector<std::int64_t>{0, 0, 0}));
    // Two frames finish the one- and two-frame waits and leave the last one open, so the combined
    // task must still be pending.
    StepFrames(2);
    EXPECT_FALSE(all.IsCompleted());
    Step();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    // An empty list has nothing to wait for and succeeds at once.
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST(WhenAllTest, FailFastAndWaitForAllDifferOnTheFirstFailure) {
    for (auto mode : {WhenAllMode::FailFast, WhenAllMode::WaitForAll}) {
        TaskCompletionSource<int> first;
        TaskCompletionSource<int> second;
        TaskCompletionSource<int> third;
        auto all = WhenAll(std::vector<Task<int>>{first.Task(), second.Task(), third.Task()}, mode);
        third.SetException(std::make_exception_ptr(std::runtime_error("third")));
        // After one failure two tasks are still open. Fail-fast has already ended, while
        // wait-for-all stays pending until both of the others complete.
        EXPECT_EQ(all.IsFaulted(), mode == WhenAllMode::FailFast);
        second.SetException(std::make_exception_ptr(std::logic_error("second")));
        first.SetResult(1);
        ASSERT_TRUE(all.IsFaulted());
        // Fail-fast reports what failed first in time; wait-for-all the first failure in list order.
        try {
            (void)all.Result();
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), mode == WhenAllMode::FailFast ? "third" : "second");
        }
    }
}

TEST(WhenAllTest, CollectsResultsInListOrder) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<int> b;
    auto all = WhenAll(std::vector<Task<int>>{a.Task(), b.Task()});
    // Completed in reverse, so a result list built in order of completion would read 2, 1.
    b.SetResult(2);
    a.SetResult(1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));
}

TEST(WhenAnyTest, ReportsTheFirstToCompleteAndItsFailure) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<int> b;
    auto any = WhenAny(std::vector<Task<int>>{a.Task(), b.Task()});
    b.SetResult(5);
    a.SetResult(1);
    // The pair holds the winner's list index and its value: b is at index 1 and finished with 5.
    // The later result of a changes nothing.
    EXPECT_EQ(any.Result(), (std::pair<std::size_t, int>(1, 5)));

    TaskCompletionSource<> c;
    TaskCompletionSource<> d;
    auto failing = WhenAny(c.Task(), d.Task());
    c.SetCanceled();
    EXPECT_TRUE(failing.IsCanceled());
    // With no tasks there can be no winner, so the result is a failure instead of a wait without
    // end.
    EXPECT_TRUE(WhenAny(std::vector<Task<>>{}).IsFaulted());
}

TEST(EngineLifetimeTest, PendingWaitsAreTornDownWithTheEngine) {
    bool destroyed = false;
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    // The flag comes in as a parameter because parameters are copied into the coroutine frame,
    // whereas a capture would stay in the lambda object.
    auto body = [](bool* flag) -> Task<> {
        Guard guard{flag};
        co_await Delay(100000);
    };
    // Outlives the engine in the block below. The delay is 100 seconds and only 0.1 passes, so the
    // wait is still pending when the engine is destroyed, which must destroy the coroutine without
    // completing its task.
    Task<> task;
    {
        Platform::Engine::Engine engine;
        task = body(&destroyed);
        engine.Step(0.1);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(task.IsCompleted());
}
