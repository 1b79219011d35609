/*
 * Checks how the loading lists its loads, runs a batch of them and reports the result. Each load
 * carries a tag, a weight and a function that starts it; the service starts the batch, passes the
 * finished share of the weight to the screen and ends as completed, faulted or cancelled. Tests
 * finish most loads by hand through completion sources, which fixes the order of events. A
 * recording screen and a fake analytics service hold what came out. Preloads of assets follow a
 * gentler rule than other loads: their failure does not fail the loading.
 */
#include "startup/loading/LoadingStateService.h"

#include "flow/orchestration/OrchestrationService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/tasks/Tasks.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/presentation/loadingscreen/RecordingLoadingScreen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove;
using Loading::LoadingStateService;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

namespace {

// The loading's own rules, with loads the test finishes by hand.
class LoadingStateServiceTest : public Platform::Testing::EngineTest {
protected:
    // The orchestration is initialised before Rebuild hands it to the service. The empty
    // configuration means no assets to preload.
    LoadingStateServiceTest() {
        orchestration->AService::Inject(analytics);
        orchestration->Initialize();
        Rebuild({});
    }
    // The jitter source is static and would outlive the test, so the one set by the preload test
    // is cleared here for all.
    ~LoadingStateServiceTest() override {
        service->Dispose();
        orchestration->Dispose();
        Common::ExpBackoffTools::SetJitterSource({});
    }

    // Replaces the service under test. The old one is disposed first because both use the same
    // screen and orchestration. The module services are all null, so tests may list the module
    // loads but run just their own loads or a preload.
    void Rebuild(LoadingStateService::Config config) {
        if (service) {
            service->Dispose();
        }
        service = std::make_shared<LoadingStateService>(std::move(config), nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        service->AService::Inject(analytics);
        service->Init(screen, orchestration);
        service->Initialize();
    }

    // A load that ends when the test says so.
    LoadingStateService::LoadingTask Held(const std::string& tag, int weight, TaskCompletionSource<>& done) {
        // The function holds a copy of the completion source that shares its task with the test's
        // own, so finishing the original ends the load.
        return {tag, weight, [done] { return done.Task(); }};
    }

    std::shared_ptr<Testing::FakeAnalyticsService> analytics = std::make_shared<Testing::FakeAnalyticsService>();
    std::shared_ptr<Testing::RecordingLoadingScreen> screen = std::make_shared<Testing::RecordingLoadingScreen>();
    std::shared_ptr<Orchestration::OrchestrationService> orchestration =
        std::make_shared<Orchestration::OrchestrationService>(
            [](const std::string&) { return Platform::Tasks::CompletedTask(); });
    std::shared_ptr<LoadingStateService> service;
};

} // namespace

TEST_F(LoadingStateServiceTest, TheNineModuleLoadsStartInTheirOrderWithTheirWeightsThenOnePreloadPerAsset) {
    std::vector<std::pair<std::string, int>> loads;
    for (const auto& load : service->ModuleLoads()) {
        loads.emplace_back(load.Tag, load.Progress);
    }
    // Both order and weights are fixed here. A load with weight 2 moves the progress bar twice as
    // far as one with weight 1.
    const std::vector<std::pair<std::string, int>> modules = {
        {"Load games", 1},   {"Load hud", 2},       {"Load local notifications", 1},
        {"Load builder", 1}, {"Load book", 1},      {"Load store", 2},
        {"Identify swrve", 1}, {"Load user profile", 1}, {"Load inventory", 1}};
    EXPECT_EQ(loads, modules);

    Rebuild({{Platform::Assets::AssetReference("Art/Bundle"), Platform::Assets::AssetReference("Art/Other")}});
    loads.clear();
    for (const auto& load : service->ModuleLoads()) {
        loads.emplace_back(load.Tag, load.Progress);
    }
    // Nine modules and two assets make 11, so the preloads sit at positions 9 and 10, in the order
    // of the configuration.
    ASSERT_EQ(loads.size(), 11u);
    EXPECT_EQ(loads[9], (std::pair<std::string, int>{"Preload asset Art/Bundle", 1}));
    EXPECT_EQ(loads[10], (std::pair<std::string, int>{"Preload asset Art/Other", 1}));
}

TEST_F(LoadingStateServiceTest, TheScreenShowsTheWeightOfTheLoadsFinishedSoFarAndEachLoadingStartsAgainFromZero) {
    for (int run = 0; run < 2; ++run) {
        // The screen's record is cleared but the service is kept, so the second run shows that the
        // service itself starts counting from zero.
        screen->progress.clear();
        TaskCompletionSource<> heavy;
        TaskCompletionSource<> light;
        auto loading = service->RunLoadsAsync(
            {{"At once", 1, [] { return Platform::Tasks::CompletedTask(); }}, Held("Heavy", 2, heavy), Held("Light", 1, light)});
        // The total of 1 + 2 + 1 is known as soon as the loads have started, while two of them are
        // still open.
        EXPECT_EQ(service->MaxProgress(), 4);
        light.SetResult();
        EXPECT_FALSE(loading.IsCompleted());
        heavy.SetResult();
        ASSERT_TRUE(loading.IsCompletedSuccessfully());
        // Progress follows the order of finishing, not of listing: 1/4 at once, 2/4 after the
        // light load and 4/4 after the heavy one.
        EXPECT_EQ(screen->progress, (std::vector<float>{0.25f, 0.5f, 1.f})) << "run " << run;
    }
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(LoadingStateServiceTest, AfterEveryLoadHasEndedOneAppLoadFailedNamesTheFirstFailureInTheLoadsOrder) {
    TaskCompletionSource<> first;
    TaskCompletionSource<> second;
    TaskCompletionSource<> last;
    auto loading = service->RunLoadsAsync({Held("First", 1, first), Held("Second", 1, second), Held("Last", 1, last)});
    // The second load fails earlier in time, yet the event must name the first: the position in
    // the list decides, not the clock.
    second.SetException(std::make_exception_ptr(std::runtime_error("second broke")));
    first.SetException(std::make_exception_ptr(std::runtime_error("first broke")));
    EXPECT_TRUE(analytics->events.empty()) << "not before every load has ended";
    last.SetResult();

    ASSERT_TRUE(loading.IsFaulted());
    ASSERT_EQ(analytics->Names(), (std::vector<std::string>{"AppLoadFailed"}));
    EXPECT_EQ(analytics->events[0].second.at("Error").ToText(), "first broke");
    // Only the last load succeeded, with 1 of a total of 3, so the screen heard a single value.
    EXPECT_EQ(screen->progress, (std::vector<float>{1.f / 3.f})) << "a failed load adds no weight";
}

TEST_F(LoadingStateServiceTest, LoadsThatWereOnlyCancelledEndTheLoadingCancelled) {
    TaskCompletionSource<> cancelled;
    auto loading = service->RunLoadsAsync(
        {Held("Cancelled", 1, cancelled), {"Done", 1, [] { return Platform::Tasks::CompletedTask(); }}});
    cancelled.SetCanceled();
    // Cancelled and faulted are different ends for the caller, but analytics receives the same
    // event for both.
    EXPECT_TRUE(loading.IsCanceled());
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"AppLoadFailed"}));
}

TEST_F(LoadingStateServiceTest, APreloadThatCannotBeDownloadedIsTriedFiveTimesLoggedOnceAndCounted) {
    // Without random jitter the waits between attempts have exact lengths, and the number of
    // frames below can be worked out.
    Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
    Platform::Testing::LogCapture log;
    Rebuild({{Platform::Assets::AssetReference("Nowhere/Asset")}});
    // Preloads come after the modules, so the last entry is the one for the single configured
    // asset.
    auto preload = service->ModuleLoads().back();
    ASSERT_EQ(preload.Tag, "Preload asset Nowhere/Asset");
    auto loading = service->RunLoadsAsync({preload});
    // Waits of 1, 1.5, 2.25 and 3.375 seconds between the five attempts.
    StepFrames(8 * 60 + 30);
    // After the last attempt the preload gives up with one logged error and still ends as done:
    // its weight counts in full and no failure event is sent.
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Nowhere/Asset"), 1u);
    EXPECT_EQ(screen->progress, (std::vector<float>{1.f}));
    EXPECT_TRUE(analytics->events.empty());
}
