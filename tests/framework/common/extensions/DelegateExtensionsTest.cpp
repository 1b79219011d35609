/*
 * Raises locally built events through WhenAll and InvokeSafe and checks what becomes of handlers
 * that succeed, fail or are cancelled. Handlers are subscribed first and their subscriptions kept
 * in locals, then the event is raised and the engine is stepped frame by frame, since DelayFrame
 * ends only as frames pass. WhenAll hands back one task whose state sums up the handlers.
 * InvokeSafe takes a synchronous event, so its results and log lines can be read right after the
 * call.
 */
#include "framework/common/extensions/DelegateExtensions.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Quillmoor::Fablegrove::Common::DelegateExtensions;
using namespace Platform::Tasks;

namespace {
class DelegateExtensionsTest : public Platform::Testing::EngineTest {
protected:
    Platform::Testing::TempDataFolder data;
};
} // namespace

TEST_F(DelegateExtensionsTest, WhenAllStartsEveryHandlerInOneFrameAndEndsWithTheSlowest) {
    AsyncEvent<CancellationToken> event;
    // With no handlers there is nothing to wait for, so the task is complete without a single
    // step.
    EXPECT_TRUE(DelegateExtensions::WhenAll(event, CancellationToken{}).IsCompletedSuccessfully());

    std::vector<std::int64_t> startFrames;
    std::vector<Platform::Core::Subscription> subs;
    for (int frames : {1, 2, 3}) {
        // The delay is captured by value because the loop variable is gone when the handler runs;
        // startFrames is captured by reference and outlives the raise.
        subs.push_back(event.Subscribe([&, frames](CancellationToken token) {
            startFrames.push_back(engine.FrameCount());
            return DelayFrame(frames, token);
        }));
    }
    auto all = DelegateExtensions::WhenAll(event, CancellationToken{});
    // Three equal frame numbers show that the handlers start together inside the raise. Run one
    // after another they would start in different frames and need 1 + 2 + 3 = 6 frames instead of
    // 3.
    EXPECT_EQ(startFrames, (std::vector<std::int64_t>{0, 0, 0}));
    StepFrames(2);
    EXPECT_FALSE(all.IsCompleted());
    Step();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
}

TEST_F(DelegateExtensionsTest, WhenAllWaitsForEveryHandlerAndReportsTheFirstFailure) {
    enum class Outcome { Succeeds, Fails, Cancelled };
    struct Handler {
        Outcome outcome;
        int frames; // 0: ends before the raise returns
    };
    struct Case {
        const char* name;
        Handler first;
        Handler second;
        // Equals the larger of the two handlers' frame counts: a handler failing at 0 beside one
        // ending at 3 gives 3.
        int endsAfterFrames;
        Outcome raised;
        const char* message; // of the failure the raise reports
    };
    // In the row where both fail, the second handler fails at frame 1 and the first at frame 2,
    // yet "first" is expected: subscription order decides, not time.
    const Case cases[] = {
        {"both succeed", {Outcome::Succeeds, 1}, {Outcome::Succeeds, 2}, 2, Outcome::Succeeds, ""},
        {"one fails fast, one ends later", {Outcome::Fails, 0}, {Outcome::Succeeds, 3}, 3, Outcome::Fails, "first"},
        {"the later failure is still second", {Outcome::Succeeds, 1}, {Outcome::Fails, 0}, 1, Outcome::Fails, "second"},
        {"both fail: subscription order", {Outcome::Fails, 2}, {Outcome::Fails, 1}, 2, Outcome::Fails, "first"},
        {"a failure beats a cancellation", {Outcome::Cancelled, 0}, {Outcome::Fails, 2}, 2, Outcome::Fails, "second"},
        {"cancelled when none failed", {Outcome::Cancelled, 1}, {Outcome::Succeeds, 2}, 2, Outcome::Cancelled, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsyncEvent<> event;
        std::vector<Platform::Core::Subscription> subs;
        int ended = 0;
        for (const auto& [handler, name] : {std::pair{c.first, "first"}, std::pair{c.second, "second"}}) {
            subs.push_back(event.Subscribe([&ended, handler, name = std::string(name)]() -> Task<> {
                // The coroutine takes its data as parameters, which are copied into its frame.
                // Captures would stay in this temporary closure, which is destroyed before a
                // delayed handler resumes.
                return [](Handler handler, std::string name, int* ended) -> Task<> {
                    if (handler.frames > 0) {
                        co_await DelayFrame(handler.frames);
                    }
                    // Counted before the throws, so failed and cancelled handlers are counted as
                    // ended too.
                    ++*ended;
                    if (handler.outcome == Outcome::Fails) {
                        throw std::runtime_error(name);
                    }
                    if (handler.outcome == Outcome::Cancelled) {
                        throw Platform::Core::OperationCanceledException();
                    }
                }(handler, name, &ended);
            }));
        }
        auto raised = DelegateExtensions::WhenAll(event);
        // Stops one frame short of the expected end, so the next check catches a raise that
        // finishes early; with 3 frames it steps 2, checks, then steps the last one.
        StepFrames(c.endsAfterFrames - 1);
        if (c.endsAfterFrames > 0) {
            EXPECT_FALSE(raised.IsCompleted()) << "must wait for every handler";
            Step();
        }
        ASSERT_TRUE(raised.IsCompleted());
        EXPECT_EQ(ended, 2);
        switch (c.raised) {
        case Outcome::Succeeds:
            EXPECT_TRUE(raised.IsCompletedSuccessfully());
            break;
        case Outcome::Cancelled:
            EXPECT_TRUE(raised.IsCanceled());
            break;
        case Outcome::Fails:
            // Stops the test here if there is no failure, because rethrowing a null exception
            // pointer is undefined.
            ASSERT_TRUE(raised.IsFaulted());
            try {
                std::rethrow_exception(raised.Exception());
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), c.message);
            }
            break;
        }
    }
}

TEST_F(DelegateExtensionsTest, AHandlerThrowingBeforeReturningItsTaskStopsTheRest) {
    AsyncEvent<> event;
    int started = 0;
    // This lambda is not a coroutine, so the exception leaves the handler call itself and comes
    // out of WhenAll instead of being stored in a task.
    auto a = event.Subscribe([]() -> Task<> { throw std::runtime_error("sync failure"); });
    auto b = event.Subscribe([&] {
        ++started;
        return CompletedTask();
    });
    EXPECT_THROW((void)DelegateExtensions::WhenAll(event), std::runtime_error);
    EXPECT_EQ(started, 0);
}

TEST_F(DelegateExtensionsTest, InvokeSafeLogsEachFailureAndRunsTheOthers) {
    Platform::Testing::LogCapture capture;
    Platform::Core::Event<int> event;
    std::vector<int> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back(v); });
    auto b = event.Subscribe([](int) { throw std::logic_error("second handler"); });
    auto c = event.Subscribe([&](int v) { calls.push_back(v + 1); });
    DelegateExtensions::InvokeSafe(event, 5);
    // The first handler adds 5 and the third 5 + 1 = 6, so the throw between them did not end the
    // raise.
    EXPECT_EQ(calls, (std::vector<int>{5, 6}));
    EXPECT_EQ(capture.Count("second handler"), 1u);
    EXPECT_EQ(capture.Count("[Exception] [System] std::logic_error: second handler"), 1u);
}
