/*
 * Tests the ways to raise an event whose handlers may wait or fail. WhenAll and WhenAllComplete
 * start the handlers and join their tasks into one, while InvokeSafe runs plain handlers and logs
 * what they throw. The frame-based test steps the engine by hand, so it can look at the joined
 * task between two frames.
 */
#include "framework/common/DelegateExtensions.h"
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
    // With no handler there is nothing to wait for, so the task is complete at once.
    EXPECT_TRUE(DelegateExtensions::WhenAll(event, CancellationToken{}).IsCompletedSuccessfully());

    std::vector<std::int64_t> startFrames;
    std::vector<Platform::Core::Subscription> subs;
    for (int frames : {1, 2, 3}) {
        // frames is copied because the handler runs after the loop variable is gone; a reference
        // would dangle.
        subs.push_back(event.Subscribe([&, frames](CancellationToken token) {
            startFrames.push_back(engine.FrameCount());
            return DelayFrame(frames, token);
        }));
    }
    auto all = DelegateExtensions::WhenAll(event, CancellationToken{});
    EXPECT_EQ(startFrames, (std::vector<std::int64_t>{0, 0, 0}));
    // The delays are 1, 2 and 3 frames, so after two steps one handler is still waiting, and the
    // third step completes the whole.
    StepFrames(2);
    EXPECT_FALSE(all.IsCompleted());
    Step();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
}

TEST_F(DelegateExtensionsTest, TheTwoFormsDifferInWhenTheyReportAFailure) {
    AsyncEvent<> event;
    TaskCompletionSource<> slow;
    auto failing = event.Subscribe([] { return Task<>::FromException(std::make_exception_ptr(std::runtime_error("x"))); });
    auto waiting = event.Subscribe([&] { return slow.Task(); });
    auto fast = DelegateExtensions::WhenAll(event);
    auto complete = DelegateExtensions::WhenAllComplete(event);
    // Both joined tasks already have the first handler's failure and an unfinished second handler;
    // WhenAll reports the failure at once, WhenAllComplete only after slow has ended.
    EXPECT_TRUE(fast.IsFaulted());
    EXPECT_FALSE(complete.IsCompleted());
    slow.SetResult();
    EXPECT_TRUE(complete.IsFaulted());
}

TEST_F(DelegateExtensionsTest, AHandlerThrowingBeforeReturningItsTaskStopsTheRest) {
    AsyncEvent<> event;
    int started = 0;
    // The return type is written out because a body that only throws would otherwise be deduced as
    // returning void.
    auto a = event.Subscribe([]() -> Task<> { throw std::runtime_error("sync failure"); });
    auto b = event.Subscribe([&] {
        ++started;
        return CompletedTask();
    });
    // The exception leaves the call itself instead of being stored in a task, so the handler
    // subscribed second is not started.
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
    // The failing handler sits between the other two: 5 from the first and 5 + 1 = 6 from the
    // third show that the run went on past it.
    EXPECT_EQ(calls, (std::vector<int>{5, 6}));
    EXPECT_EQ(capture.Count("second handler"), 1u);
    EXPECT_EQ(capture.Count("[Exception] [System] std::logic_error: second handler"), 1u);
}
