/*
 * Shows that a service's cancellation token lives from Initialize to Dispose, and that disposing
 * cancels it once, whether the test or the container does it. ExampleService registers a callback
 * on its own token, so its counter undone tells how often the cancellation ran. The last test
 * checks the same run-once rule for Disposable.
 */
#include "framework/common/AService.h"
#include "framework/common/Disposable.h"
#include "platform/di/DiContainer.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"

#include <gtest/gtest.h>

using namespace Quillmoor::Fablegrove::Common;

namespace {
class ExampleService final : public AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    void Initialize() override {
        // The base call must come first, since CancelWithService throws until the token exists.
        AService::Initialize();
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
    // The token is taken before Dispose because the service gives none out afterwards; the one
    // held here still sees the cancellation.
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
    // Held outside the scope so the service outlives the container and its counter can be read
    // after the container's destructor has disposed it.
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

TEST(DisposableTest, RunsItsActionOnce) {
    int runs = 0;
    auto disposable = Disposable::Create([&] { ++runs; });
    disposable.Dispose();
    disposable.Dispose();
    EXPECT_EQ(runs, 1);
    std::string seen;
    {
        // Nothing calls Dispose here; leaving the scope runs the action with the stored state.
        auto withState = Disposable::CreateWithState(std::string("state"), [&](const std::string& s) { seen = s; });
    }
    EXPECT_EQ(seen, "state");
    // A null action is refused at creation, not later when it would be run.
    EXPECT_THROW(Disposable::Create(nullptr), Platform::Core::ArgumentNullException);
}
