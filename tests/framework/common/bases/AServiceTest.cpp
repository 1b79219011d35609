/*
 * Checks that a service's lifetime token lasts from Initialize to Dispose, and that a Disposable
 * runs its action once. Two small services are driven by hand or through a container: one counts
 * the runs of a callback registered on its token, the other starts coroutines in its scope and
 * records in a trace how each of them ends. Initialize has to come before any use of the token,
 * because asking for it earlier throws.
 */
#include "framework/common/bases/AService.h"
#include "framework/common/bases/Disposable.h"
#include "platform/di/DiContainer.h"
#include "platform/tasks/Outcome.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::Common;

namespace {
class ExampleService final : public AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    void Initialize() override {
        AService::Initialize();
        // The base Initialize has to run first, since CancelWithService throws until then. The
        // callback captures this, so it must not run after the service is gone.
        _registration = CancelWithService().Register([this] { ++undone; });
    }
    int undone = 0;

private:
    Platform::Tasks::CancellationTokenRegistration _registration;
};
} // namespace

TEST(AServiceTest, TheLifetimeTokenExistsFromInitializeToDispose) {
    ExampleService service;
    EXPECT_THROW((void)service.CancelWithService(), Platform::Core::InvalidOperationException);
    service.Initialize();
    // The token is taken before Dispose because the service refuses to hand it out afterwards. The
    // copy held here still sees the cancellation.
    auto token = service.CancelWithService();
    EXPECT_FALSE(token.IsCancellationRequested());
    service.Dispose();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(service.undone, 1);
    service.Dispose();
    EXPECT_EQ(service.undone, 1);
    EXPECT_THROW((void)service.CancelWithService(), Platform::Core::InvalidOperationException);
}

TEST(AServiceTest, DisposingWithoutInitializeDoesNothing) {
    ExampleService service;
    EXPECT_NO_THROW(service.Dispose());
    EXPECT_EQ(service.undone, 0);
}

TEST(AServiceTest, TheContainerRunsTheLifecycle) {
    // Declared outside the block so that the service outlives the container, and its counter can
    // be read after the container's end has disposed it.
    std::shared_ptr<ExampleService> service;
    {
        Platform::Di::DiContainer container;
        auto analytics = std::make_shared<Quillmoor::Fablegrove::Testing::FakeAnalyticsService>();
        container.Bind<Quillmoor::Fablegrove::Analytics::IAnalyticsService>().FromInstance(analytics);
        container.BindInterfacesAndSelfTo<ExampleService>().AsSingle();
        container.Initialize();
        service = container.Resolve<ExampleService>();
        EXPECT_EQ(service->undone, 0);
    }
    EXPECT_EQ(service->undone, 1);
}

namespace {
// One flow that ends with the service's token and one that waits on something else.
class FlowService final : public AService {
public:
    Platform::Tasks::Task<> ListenAsync() { return Scope().Start(&FlowService::ListenCoreAsync, this); }
    Platform::Tasks::Task<> WaitAsync(Platform::Tasks::Task<> other) {
        return Scope().Start(&FlowService::WaitCoreAsync, this, std::move(other));
    }
    std::vector<std::string> trace;

private:
    struct Guard {
        std::vector<std::string>* trace;
        // Runs when the coroutine frame is destroyed. That is how the test sees the teardown, as
        // the line after the co_await is not reached.
        ~Guard() { trace->push_back("waiting frame gone"); }
    };
    Platform::Tasks::Task<> ListenCoreAsync() {
        Platform::Tasks::TaskCompletionSource<> gate;
        // The gate is captured by value, yet cancelling the copy ends the very task that the
        // coroutine awaits below.
        auto registration = CancelWithService().Register([gate]() mutable { gate.SetCanceled(); });
        // Outcome turns the cancellation into a value instead of an exception, so the next line
        // runs and the flow completes successfully.
        const auto ended = co_await Platform::Tasks::Outcome(gate.Task());
        trace.push_back(ended.IsCanceled() ? "listener saw the cancellation" : "listener ended otherwise");
    }
    Platform::Tasks::Task<> WaitCoreAsync(Platform::Tasks::Task<> other) {
        Guard guard{&trace};
        co_await other;
        trace.push_back("waiter resumed");
    }
};
} // namespace

TEST(AServiceTest, DisposeCancelsFirstAndThenTearsDownWhatStillWaits) {
    FlowService service;
    service.Initialize();
    Platform::Tasks::TaskCompletionSource<> other;
    auto listening = service.ListenAsync();
    auto waiting = service.WaitAsync(other.Task());
    service.Dispose();
    // The order matters: the token's cancellation lets the listener finish its own work before the
    // frame that still waits is destroyed.
    EXPECT_EQ(service.trace, (std::vector<std::string>{"listener saw the cancellation", "waiting frame gone"}));
    EXPECT_TRUE(listening.IsCompletedSuccessfully());
    // Completing the awaited task now must not resume the destroyed frame, so the trace stays at
    // two entries.
    other.SetResult();
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(service.trace.size(), 2u);
}

TEST(DisposableTest, RunsItsActionOnce) {
    int runs = 0;
    auto disposable = Disposable::Create([&] { ++runs; });
    disposable.Dispose();
    disposable.Dispose();
    EXPECT_EQ(runs, 1);
    std::string seen;
    {
        // Nothing calls Dispose here; leaving the block runs the action with the stored state.
        auto withState = Disposable::CreateWithState(std::string("state"), [&](const std::string& s) { seen = s; });
    }
    EXPECT_EQ(seen, "state");
    EXPECT_THROW(Disposable::Create(nullptr), Platform::Core::ArgumentNullException);
}
