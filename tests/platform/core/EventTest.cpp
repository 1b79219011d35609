/*
 * Checks how the synchronous event and its asynchronous counterpart call their handlers when
 * subscriptions come and go, when a handler throws, and when a subscription outlives its event.
 * Handlers append to local vectors, so one comparison shows both which handlers ran and in what
 * order. The asynchronous test runs on the engine fixture because its tasks advance by frames.
 */
#include "platform/core/Event.h"
#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

using Platform::Core::Event;
using Platform::Core::Subscription;

TEST(EventTest, RaisesInSubscriptionOrderAndStopsAfterDispose) {
    Event<int> event;
    std::vector<int> calls;
    auto a = event.Subscribe([&](int v) { calls.push_back(v); });
    auto b = event.Subscribe([&](int v) { calls.push_back(v * 10); });
    event.Raise(1);
    // Only b goes, so the second raise adds a plain 2 and no 20.
    b.Dispose();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, ChangesDuringARaiseFollowTheSnapshotRules) {
    Event<> event;
    std::vector<std::string> calls;
    std::optional<Subscription> second;
    std::optional<Subscription> added;
    auto first = event.Subscribe([&] {
        calls.push_back("first");
        second.reset(); // removed before its turn: skipped
        // The first handler runs in both raises, and without this guard the second raise would
        // subscribe a new handler in place of the old one.
        if (!added) {
            added = event.Subscribe([&] { calls.push_back("added"); });
        }
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    // A handler subscribed while a raise is running waits for the next raise, so this one records
    // nothing but "first".
    event.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(EventTest, InvokeSafeRunsEveryHandlerAndReportsEachFailure) {
    Event<> event;
    std::vector<std::string> calls;
    auto a = event.Subscribe([&] { calls.push_back("a"); });
    auto b = event.Subscribe([&] { throw std::runtime_error("b failed"); });
    auto c = event.Subscribe([&] { calls.push_back("c"); });
    int errors = 0;
    // The exception from b goes to the callback and c still runs, whereas the plain Raise below
    // lets the same exception out to its caller.
    event.InvokeSafe([&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(errors, 1);
    EXPECT_THROW(event.Raise(), std::runtime_error);
}

TEST(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription sub;
    {
        // The inner scope destroys the event while sub still refers to its subscription.
        Event<> event;
        sub = event.Subscribe([] {});
    }
    sub.Dispose();
    EXPECT_FALSE(sub.IsActive());
}

class AsyncEventTest : public Platform::Testing::EngineTest {};

TEST_F(AsyncEventTest, StartsAllHandlersBeforeAwaiting) {
    Platform::Tasks::AsyncEvent<int> event;
    std::vector<int> started;
    auto a = event.Subscribe([&](int frames) {
        started.push_back(1);
        return Platform::Tasks::DelayFrame(frames);
    });
    auto b = event.Subscribe([&](int frames) {
        started.push_back(2);
        return Platform::Tasks::DelayFrame(frames + 1);
    });
    // Both handlers run up to their returned task inside this call. With the argument 1 they wait
    // one and two frames, so the combined task is still open after the first Step and done after
    // the second.
    auto all = event.InvokeAsync(1);
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    Step();
    EXPECT_FALSE(all.IsCompleted());
    Step();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    // Without handlers there is nothing to wait for, so the task comes back already completed.
    Platform::Tasks::AsyncEvent<> empty;
    EXPECT_TRUE(empty.InvokeAsync().IsCompletedSuccessfully());
}
