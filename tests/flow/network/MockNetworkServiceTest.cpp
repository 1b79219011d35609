/*
 * Exercises the base classes for offline twins through small counter services that answer in
 * memory instead of calling a server. An increment waits out the outbound delay, rereads its
 * configuration, changes and saves State, waits out the inbound delay and returns the reply
 * through the log. Start builds a new container each time, while the temporary data folder lasts
 * for the whole test, so two Start calls in one test act as two launches over the same saved
 * files.
 */
#include "flow/network/AMockNetworkService.h"
#include "flow/network/HttpRequestService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/assets/Addressables.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Waits.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/StorageFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace Quillmoor::Fablegrove::Network::Testing {
namespace {

using Platform::Assets::TextAsset;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// The field is Count in code but count in the saved text, so two increments by 1 leave {"count":2}
// on disk.
struct CounterState {
    int Count = 0;
    FG_JSON_FIELDS(CounterState, FG_FIELD(Count))
};
// The key is matched in either case: the tests supply both "Step" and "step" and get the same
// field.
struct CounterConfig {
    int Step = 1;
    FG_JSON_FIELDS(CounterConfig, FG_FIELD(Step))
};
// Token carries text that must reach the caller but stay out of the log, which lets a test tell
// the returned reply from its logged form.
struct IncrementReply {
    int Count = 0;
    std::string Token;
    FG_JSON_FIELDS(IncrementReply, FG_FIELD(Count), FG_FIELD(Token))
};

// A twin in the shape every feature's twin has: delay, log, configuration, default state, reply.
class MockCounterNetworkService : public AMockNetworkService<CounterState, CounterConfig> {
public:
    Task<IncrementReply> IncrementAsync(CancellationToken cancellationToken = {}) {
        return Scope().Start(&MockCounterNetworkService::IncrementCoreAsync, this, std::move(cancellationToken));
    }

private:
    // State changes only between the two waits. A cancel during the first leaves State untouched;
    // one during the second comes after SaveState, so the higher count stays in memory and on
    // disk. The token is taken by value so that it stays valid across both suspensions.
    Task<IncrementReply> IncrementCoreAsync(CancellationToken token) {
        auto outbound = WaitOutboundDelayAsync(token);
        co_await outbound;
        LogInfo("IncrementRequest", CounterState{});
        // Logged without a payload, so the line holds the bare name with no colon after it.
        LogInfo("IncrementCheck");
        // Must run before Config is used below, so that text set since the start takes effect in
        // this same call. If the text can't be read, the previous Config stays.
        TryUpdateConfig();
        // The first operation on a fresh install stores the default state, then saves again after
        // the increment.
        if (!State) {
            State = CounterState{};
            SaveState();
        }
        // With no configuration the count rises by 1; with a Step of 5, a count of 2 becomes 7.
        State->Count += Config ? Config->Step : 1;
        SaveState();
        IncrementReply reply{State->Count, "not-for-the-log"};
        auto inbound = WaitInboundDelayAsync(token);
        co_await inbound;
        // LogInfo gives the reply back to be returned. Masking touches just the logged text, so
        // the caller still receives the real Token.
        co_return LogInfo(reply);
    }
};

// Adds 300 ms out and 200 ms back, 500 ms of stepped clock per call. Its own class name also gives
// it its own state file, apart from the base twin's.
class SlowCounterNetworkService final : public MockCounterNetworkService {
public:
    int OutboundDelay() const override { return 300; }
    int InboundDelay() const override { return 200; }
};

class MockRulesNetworkService final : public AMockConfigOnlyNetworkService<CounterConfig> {};

// The bindings a feature installer makes for its twins, one container per "start of the game".
class MockNetworkServiceTest : public Platform::Testing::EngineTest {
protected:
    // Stops here, while the members are still alive, so the twins are disposed before the log
    // capture and the data folder go away.
    ~MockNetworkServiceTest() override { Stop(); }

    // Begins with Stop, so it can be called again within a test. The twins are new objects each
    // time, and what they know of earlier runs comes from the files in the data folder.
    void Start(std::shared_ptr<const TextAsset> configJson = nullptr) {
        Stop();
        container.emplace();
        auto& c = *container;
        c.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        c.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        c.BindInterfacesTo<Common::LocalStorage>().AsSingle();
        c.BindInterfacesTo<HttpRequestService>().AsSingle();
        // The class itself is bound so that the test can resolve it, and the two lifecycle
        // interfaces so that the container initialises and disposes the same single instance.
        c.Bind<MockCounterNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>()
            .To<MockCounterNetworkService>()
            .AsSingle();
        c.Bind<SlowCounterNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>()
            .To<SlowCounterNetworkService>()
            .AsSingle();
        c.Bind<MockRulesNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>()
            .To<MockRulesNetworkService>()
            .AsSingle();
        // Has to come before ResolveRoots and Initialize, because the twins already hold their
        // Config when Start returns. The slow twin gets no asset, which lets a test check that the
        // binding is made per twin.
        if (configJson) {
            BindMockConfigJson<MockCounterNetworkService>(c, configJson);
            BindMockConfigJson<MockRulesNetworkService>(c, configJson);
        }
        c.ResolveRoots();
        c.Initialize();
        counter = c.Resolve<MockCounterNetworkService>();
        slow = c.Resolve<SlowCounterNetworkService>();
        rules = c.Resolve<MockRulesNetworkService>();
    }

    void Stop() {
        // The test drops its own references first, so that it holds no twin past the container's
        // disposal.
        counter.reset();
        slow.reset();
        rules.reset();
        if (container) {
            container->Dispose();
            container.reset();
        }
    }

    // A text asset made in code, loaded the way an installer's asset is.
    std::shared_ptr<const TextAsset> LoadText(const std::string& address, std::string text) {
        Platform::Assets::Addressables::Catalogue().RegisterText(address, std::move(text));
        auto load = Platform::Assets::Addressables::LoadAssetAsync<TextAsset>(address);
        while (!load.IsCompleted()) {
            Step();
        }
        return load.Result().Result();
    }

    // Returns an empty optional when the file doesn't exist, which is how the tests check that
    // nothing was saved.
    static std::optional<std::string> StateFile(const std::string& name) {
        return Fablegrove::Testing::ReadStorageFile(name);
    }

    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::optional<Platform::Di::DiContainer> container;
    std::shared_ptr<MockCounterNetworkService> counter;
    std::shared_ptr<SlowCounterNetworkService> slow;
    std::shared_ptr<MockRulesNetworkService> rules;
};

// Without configuration each call adds 1, so two calls give 2 in the reply and in the file.
TEST_F(MockNetworkServiceTest, StateFileIsNamedAfterTheConcreteTwinAndReadAtTheNextStart) {
    Start();
    EXPECT_EQ(counter->StateStorageKey(), "MockCounterNetworkService");
    EXPECT_EQ(slow->StateStorageKey(), "SlowCounterNetworkService");
    EXPECT_FALSE(counter->State) << "a fresh install has no state";
    EXPECT_FALSE(StateFile("MockCounterNetworkService"));

    auto first = counter->IncrementAsync();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    auto second = counter->IncrementAsync();
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(second.Result().Count, 2);
    EXPECT_EQ(StateFile("MockCounterNetworkService"), R"({"count":2})");
    EXPECT_FALSE(StateFile("SlowCounterNetworkService")) << "twins never share a file";

    // A second launch over the same folder: the new counter twin loads 2 from its file, while the
    // slow twin finds none.
    Start();
    ASSERT_TRUE(counter->State);
    EXPECT_EQ(counter->State->Count, 2);
    EXPECT_FALSE(slow->State);
}

// No Step call is made here: with both delays at 0 the coroutine runs to its end inside
// IncrementAsync.
TEST_F(MockNetworkServiceTest, WithoutDelaysAnOperationNeedsNoFrame) {
    Start();
    auto task = counter->IncrementAsync();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(counter->OutboundDelay(), 0);
    EXPECT_EQ(counter->InboundDelay(), 0);
}

TEST_F(MockNetworkServiceTest, DelaysWaitOnTheSteppedClock) {
    Start();
    auto task = slow->IncrementAsync();
    // 300 ms out, then 200 ms back; the state changes in between.
    StepFrames(17); // 283 ms
    // A frame is 1/60 s, so 17 frames fall just short of the 300 ms outbound delay and no state
    // has been created yet.
    EXPECT_FALSE(slow->State);
    StepFrames(2); // 317 ms
    ASSERT_TRUE(slow->State);
    EXPECT_EQ(slow->State->Count, 1);
    EXPECT_FALSE(task.IsCompleted());
    // 29 frames in all. The inbound wait starts once the outbound one ends, at 300 ms or a frame
    // later, so the reply is due between 500 and 517 ms, past this point and before the 533 ms
    // checked next.
    StepFrames(10); // 483 ms
    EXPECT_FALSE(task.IsCompleted());
    StepFrames(3); // 533 ms
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().Count, 1);

    Platform::Tasks::CancellationTokenSource source;
    auto cancelled = slow->IncrementAsync(source.Token());
    // 5 frames are about 83 ms, well inside the outbound delay, so the count keeps the 1 from the
    // call before.
    StepFrames(5);
    source.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_EQ(slow->State->Count, 1) << "cancelled before it reached the state";
}

TEST_F(MockNetworkServiceTest, ConfigurationComesFromTheTextAssetAndIsReadAgainByOperations) {
    Start(LoadText("Config/Counter", R"({"Step": 5})"));
    ASSERT_TRUE(counter->Config);
    EXPECT_EQ(counter->Config->Step, 5);
    ASSERT_TRUE(rules->Config);
    EXPECT_EQ(rules->Config->Step, 5);
    EXPECT_FALSE(slow->Config) << "the asset is handed only to the twins it was bound for";
    EXPECT_EQ(container->TryResolve<TextAsset>(), nullptr);

    // Replaces the text while the twin is running. The next increment reads it, so the count goes
    // from 0 to 7 rather than to 5.
    counter->SetConfigJson(LoadText("Config/Edited", R"({"step": 7})"));
    auto task = counter->IncrementAsync();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().Count, 7);
}

TEST_F(MockNetworkServiceTest, AnUnreadableConfigurationIsLoggedOncePerReadAndTheTwinKeepsRunning) {
    Start(LoadText("Config/Counter", R"({"step": 3})"));
    // Clears what Start logged, so that the single error counted below comes from the broken text.
    log.Clear();
    counter->SetConfigJson(LoadText("Config/Broken", "{ not json"));
    auto task = counter->IncrementAsync();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().Count, 3) << "the last configuration that could be read stays";
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 1u);

    // Without any asset the configuration stays none, which the feature deals with.
    Start();
    EXPECT_FALSE(rules->Config);
    EXPECT_TRUE(log.Contains("MockRulesNetworkService has no configuration text asset"));
}

// The reply is checked twice: its Token is intact in the result, while the log shows the record
// name and count but not the token text.
TEST_F(MockNetworkServiceTest, LogsNameTheRecordAndMaskTokens) {
    Start();
    log.Clear();
    auto task = counter->IncrementAsync();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().Token, "not-for-the-log") << "the reply itself is unchanged";
    EXPECT_TRUE(log.Contains(R"(IncrementRequest: {"count":0})"));
    EXPECT_TRUE(log.Contains("IncrementReply: {\"count\":1"));
    EXPECT_EQ(log.Count("IncrementCheck"), 1u);
    EXPECT_FALSE(log.Contains("IncrementCheck:"));
    EXPECT_FALSE(log.Contains("not-for-the-log"));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Network::Testing
