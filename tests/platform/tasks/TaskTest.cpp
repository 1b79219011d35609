#include "platform/tasks/Tasks.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform::Tasks;
using Platform::Core::OperationCanceledException;
using Platform::Testing::EngineTest;

namespace {

Task<int> Immediate(int value) { co_return value; }

Task<int> AwaitSource(Task<int> source, std::vector<std::string>* trace, std::string name) {
    trace->push_back(name + " waits");
    int value = co_await source;
    trace->push_back(name + " got " + std::to_string(value));
    co_return value;
}

Task<> Throwing() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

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

Task<int> AwaitTcsLoop(std::vector<TaskCompletionSource<int>>* sources) {
    int sum = 0;
    for (auto& source : *sources) {
        sum += co_await source.Task();
    }
    co_return sum;
}

struct Destroyed {
    bool* flag;
    ~Destroyed() { *flag = true; }
};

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

TEST(TaskTest, FirstCompletionWinsOnACompletionSource) {
    TaskCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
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
        EXPECT_FALSE(task.IsCompleted());
        s.SetResult(2);
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 200'000);
}

TEST(TaskTest, AWaiterOfAnAbandonedSourceIsDestroyedNotLeaked) {
    bool destroyed = false;
    Task<> waiter;
    {
        TaskCompletionSource<> source;
        waiter = WaitForever(source.Task(), &destroyed);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(waiter.IsCompleted());
}

TEST_F(EngineTest, ForgetReportsFailuresButNotCancellations) {
    struct FakeLog {
        std::vector<std::string>* lines;
        void Exception(const std::exception_ptr& error) const {
            lines->push_back(Platform::Core::ExceptionMessage(error));
        }
    };
    std::vector<std::string> lines;
    Throwing().Forget(FakeLog{&lines});
    Task<>::FromCanceled().Forget(FakeLog{&lines});
    TaskCompletionSource<> canceled;
    canceled.Task().Forget(FakeLog{&lines});
    canceled.SetCanceled();
    EXPECT_TRUE(lines.empty());
    Step();
    EXPECT_EQ(lines, std::vector<std::string>{"boom"});
}
