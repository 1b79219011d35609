/*
 * Tests retrying with growing waits, from the delay formula up to whole runs on a simulated clock.
 * A test fixes the jitter where it needs exact waits, starts the retry with an operation that
 * fails a set number of times, and steps the engine until the returned task ends. The recorded
 * start times then give the waits between attempts. The jitter source is shared by all callers, so
 * a test that replaces it must put the default back.
 */
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Quillmoor::Fablegrove::Common::ExpBackoffTools;
using namespace Platform::Tasks;

namespace {

class ExpBackoffToolsTest : public Platform::Testing::EngineTest {
protected:
    // An empty function brings back the default source; without this, a lambda set by one test
    // would still be used by the next.
    ~ExpBackoffToolsTest() override { ExpBackoffTools::SetJitterSource({}); }

    // Steps 1 ms frames until `done` or the limit.
    void StepUntil(const std::function<bool()>& done, int limitMs = 120000) {
        // The limit keeps a task that never ends from hanging the run; the caller's own checks
        // then fail. The condition is tested before each step, so a finished task uses no further
        // frame.
        for (int elapsed = 0; !done() && elapsed < limitMs; ++elapsed) {
            Step(0.001);
        }
    }
};

// An operation that fails `failures` times and records when each attempt started, in game time and in
// real (unscaled) time.
struct FlakyOperation {
    // Counts down with each attempt: starting at 2, the first two attempts fail and the third
    // returns 42.
    int failures;
    std::vector<std::int64_t> startsMs;
    // The default initializer lets tests write {2, {}} and leave this member out.
    std::vector<std::int64_t> realStartsMs = {};
    // Changes its own members, so tests call it through a lambda that captures it by reference; a
    // copy would keep the recorded times to itself.
    Task<int> operator()() {
        startsMs.push_back(Platform::Engine::Engine::Current()->GameTimeNs() / 1'000'000);
        realStartsMs.push_back(Platform::Engine::Engine::Current()->UnscaledTimeNs() / 1'000'000);
        if (failures-- > 0) {
            return Task<int>::FromException(std::make_exception_ptr(std::runtime_error("flaky")));
        }
        return Task<int>::FromResult(42);
    }
};

} // namespace

TEST(ExpBackoffDelayTest, GrowsRoundsHalfToEvenCapsAndAddsJitter) {
    ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
    struct Case {
        int previous;
        int expected;
    };
    // Halves go to the even neighbour: 1001 * 1.5 = 1501.5 gives 1502, but 1003 * 1.5 = 1504.5
    // gives 1504. From 6667 on, the result is held at 10000.
    for (auto c : {Case{1000, 1500}, Case{1001, 1502}, Case{1003, 1504}, Case{1699, 2548}, Case{6666, 9999},
                   Case{6667, 10000}, Case{9000, 10000}, Case{10199, 10000}}) {
        EXPECT_EQ(ExpBackoffTools::NextDelay(c.previous, 10000, 1.5f, 200), c.expected) << c.previous;
    }
    // The upper bound passed to the source is exclusive, so 199 is the largest jitter for a range
    // of 200.
    ExpBackoffTools::SetJitterSource([](int min, int max) {
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, 200);
        return 199;
    });
    // Jitter is added after the cap: 9000 * 1.5 = 13500 is cut to 10000, then 199 is added, so a
    // wait can exceed the maximum.
    EXPECT_EQ(ExpBackoffTools::NextDelay(9000, 10000, 1.5f, 200), 10199);
    // There is no fixture here to restore the default, and the loop below needs it: 1000 * 1.5
    // plus 0 to 199 gives 1500 to 1699.
    ExpBackoffTools::SetJitterSource({});
    for (int i = 0; i < 50; ++i) {
        const int wait = ExpBackoffTools::NextDelay(1000, 10000, 1.5f, 200);
        EXPECT_GE(wait, 1500);
        EXPECT_LE(wait, 1699);
    }
}

TEST_F(ExpBackoffToolsTest, RetriesUntilTheThirdAttemptSucceeds) {
    ExpBackoffTools::SetJitterSource([](int, int) { return 7; });
    FlakyOperation operation{2, {}};
    int callbacks = 0;
    auto task = ExpBackoffTools::RetryWithExpBackoffAsync<int>(
        [&] { return operation(); }, ExpBackoffTools::MaxRetriesCount, {},
        [&](const std::exception_ptr&) { ++callbacks; });
    StepUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);
    // One call for each failed attempt and none for the success.
    EXPECT_EQ(callbacks, 2);
    ASSERT_EQ(operation.startsMs.size(), 3u);
    // The first wait is exactly 1000 although the source returns 7, so it carries no jitter; the
    // second is 1000 * 1.5 + 7 = 1507.
    EXPECT_EQ(operation.startsMs[1] - operation.startsMs[0], 1000);
    EXPECT_EQ(operation.startsMs[2] - operation.startsMs[1], 1507);
}

TEST_F(ExpBackoffToolsTest, TheWaitFollowsTheTimeScale) {
    ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
    struct Case {
        float timeScale;
        std::int64_t realMs;
    };
    // The wait stays 1000 ms of game time, and the real time is that divided by the scale: at 0.5
    // it takes 2000 ms.
    for (auto c : {Case{1.f, 1000}, Case{0.5f, 2000}, Case{2.f, 500}}) {
        engine.SetTimeScale(c.timeScale);
        FlakyOperation operation{1, {}};
        auto task = ExpBackoffTools::RetryWithExpBackoffAsync<int>([&] { return operation(); });
        StepUntil([&] { return task.IsCompleted(); });
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << c.timeScale;
        ASSERT_EQ(operation.startsMs.size(), 2u);
        EXPECT_EQ(operation.startsMs[1] - operation.startsMs[0], 1000) << c.timeScale;
        EXPECT_EQ(operation.realStartsMs[1] - operation.realStartsMs[0], c.realMs) << c.timeScale;
    }

    // Paused, the game waits as long as it likes.
    engine.SetTimeScale(0.f);
    FlakyOperation operation{1, {}};
    auto task = ExpBackoffTools::RetryWithExpBackoffAsync<int>([&] { return operation(); });
    // Five real seconds, five times the first wait, pass without any game time.
    StepFrames(5000, 0.001);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(operation.startsMs.size(), 1u);
    engine.SetTimeScale(1.f);
    StepUntil([&] { return task.IsCompleted(); });
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(ExpBackoffToolsTest, GivesUpAfterTheAttemptLimitWithTheLastFailure) {
    struct Case {
        int maxRetries;
        std::size_t attempts;
    };
    // The limit counts attempts, including the first one. A limit of 0 still makes one attempt.
    for (auto c : {Case{5, 5}, Case{1, 1}, Case{0, 1}, Case{2, 2}}) {
        FlakyOperation operation{100, {}};
        auto task = ExpBackoffTools::RetryWithExpBackoffAsync<int>([&] { return operation(); }, c.maxRetries);
        StepUntil([&] { return task.IsCompleted(); });
        EXPECT_TRUE(task.IsFaulted()) << c.maxRetries;
        EXPECT_EQ(operation.startsMs.size(), c.attempts) << c.maxRetries;
    }
}

TEST_F(ExpBackoffToolsTest, ANegativeLimitRetriesUntilSuccess) {
    FlakyOperation operation{8, {}};
    auto task = ExpBackoffTools::RetryWithExpBackoffAsync<int>([&] { return operation(); },
                                                               Quillmoor::Fablegrove::Common::UnlimitedRetries);
    StepUntil([&] { return task.IsCompleted(); }, 200000);
    EXPECT_EQ(task.Result(), 42);
    // Eight failures and the success that follows them.
    EXPECT_EQ(operation.startsMs.size(), 9u);
}

TEST_F(ExpBackoffToolsTest, CancellationDuringAWaitEndsWithoutAnotherAttempt) {
    CancellationTokenSource source;
    FlakyOperation operation{100, {}};
    int callbacks = 0;
    auto task = ExpBackoffTools::RetryWithExpBackoffAsync<int>(
        [&] { return operation(); }, 5, source.Token(), [&](const std::exception_ptr&) { ++callbacks; });
    // 50 frames of 10 ms make 500 ms, halfway through the first wait of 1000 ms.
    StepFrames(50, 0.01);
    source.Cancel();
    // No step lies between the cancel and this check, so the wait ends at once and not when its
    // time is up.
    EXPECT_TRUE(task.IsCanceled());
    // Five more seconds would be enough for a wait that was still running to lead to a second
    // attempt.
    StepFrames(500, 0.01);
    EXPECT_EQ(operation.startsMs.size(), 1u);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ExpBackoffToolsTest, ACancelledAttemptIsNotRetriedNorReported) {
    int attempts = 0;
    int callbacks = 0;
    auto task = ExpBackoffTools::RetryWithExpBackoffAsync(
        [&] {
            ++attempts;
            return Task<>::FromCanceled();
        },
        5, {}, [&](const std::exception_ptr&) { ++callbacks; });
    // A cancelled attempt ends the whole retry without a wait, so no frame is stepped.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(ExpBackoffToolsTest, AMissingOperationFailsThroughTheTask) {
    auto task = ExpBackoffTools::RetryWithExpBackoffAsync(std::function<Task<>()>{});
    ASSERT_TRUE(task.IsFaulted());
    // The null operation is not reported by the call itself; the exception comes out when the
    // result is read.
    EXPECT_THROW(task.Result(), Platform::Core::ArgumentNullException);
}
