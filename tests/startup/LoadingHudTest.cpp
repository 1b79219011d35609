// The loading's HUD module against the HUD's own service: the configuration, then the top HUD, which a
// restart and the loading's end give back.
#include "flow/orchestration/OrchestrationService.h"
#include "platform/assets/Addressables.h"
#include "platform/tasks/Tasks.h"
#include "startup/loading/LoadingStateService.h"
#include "tests/economy/hud/HudTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/presentation/loadingscreen/RecordingLoadingScreen.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Hud::Testing {
namespace {

using Loading::LoadingStateService;
using Platform::Assets::Addressables;

// Joins a real loading service to the HUD service of HudTest and runs the HUD's load alone. Tests
// call StartLoading first, because the loading does not exist before it.
class LoadingHudTest : public HudTest {
protected:
    // The pointer is null if a test has dropped the loading itself. The loading goes before the
    // orchestration it was initialised with.
    ~LoadingHudTest() override {
        if (loading) {
            loading->Dispose();
        }
        orchestration->Dispose();
    }

    // The loading service on the context's HUD; the other modules are not started here.
    void StartLoading(std::optional<std::string> configJson = std::string(HudConfigJson)) {
        // Passing no configuration text starts a context whose HUD load has nothing to read, which
        // the failure test relies on.
        StartContext(false, std::move(configJson));
        LogIn();
        orchestration->AService::Inject(analytics);
        orchestration->Initialize();
        // The HUD is the one module service supplied. The loads of the others can be listed but
        // are not run here.
        loading = std::make_shared<LoadingStateService>(LoadingStateService::Config{}, nullptr, nullptr, nullptr, hud,
                                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        loading->AService::Inject(analytics);
        loading->Init(screen, orchestration);
        loading->Initialize();
    }

    // Picks the load by its tag from the service's own list, so the test runs the real load with
    // its real weight. The finished task is returned even when it failed, and the caller judges
    // the outcome.
    Platform::Tasks::Task<> RunHudLoad() {
        auto loads = loading->ModuleLoads();
        const auto hudLoad =
            std::find_if(loads.begin(), loads.end(), [](const auto& load) { return load.Tag == "Load hud"; });
        auto run = loading->RunLoadsAsync({*hudLoad});
        StepUntil(run);
        return run;
    }

    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Fablegrove::Testing::RecordingLoadingScreen> screen =
        std::make_shared<Fablegrove::Testing::RecordingLoadingScreen>();
    // The callback returns a finished task, so the orchestration never waits on it.
    std::shared_ptr<Orchestration::OrchestrationService> orchestration =
        std::make_shared<Orchestration::OrchestrationService>(
            [](const std::string&) { return Platform::Tasks::CompletedTask(); });
    std::shared_ptr<LoadingStateService> loading;
};

TEST_F(LoadingHudTest, TheHudLoadsItsConfigurationThenTheTopHudAndEachRestartGivesTheTopHudBack) {
    StartLoading();
    auto& catalogue = Addressables::Catalogue();
    // The second round shows that a restart leaves the service able to load again, with nothing
    // remaining from the first.
    for (int round = 0; round < 2; ++round) {
        const auto run = RunHudLoad();
        ASSERT_TRUE(run.IsCompletedSuccessfully()) << "round " << round;
        ASSERT_NE(model->GetHudConfig(), nullptr);
        EXPECT_NE(model->GetCurrencyIcon(CurrencyType::Energy), nullptr);
        // An assertion rather than an expectation, because the parent lookup below goes through
        // this pointer.
        ASSERT_NE(hud->TopHudInstance(), nullptr);
        EXPECT_NE(hud->LandingAnimationTemplate(), nullptr);
        // A top HUD left over from the previous round would make this 2.
        EXPECT_EQ(hud->TopHudInstance()->GetTransform().Parent()->ChildCount(), 1u) << "one top HUD";
        // The HUD's weight of 2 is measured against a total of 2, since it is the only load in the
        // run.
        EXPECT_EQ(screen->progress.back(), 1.f) << "its weight is the whole of this loading";

        auto restart = loading->OnBootstrapRestartAsync();
        EXPECT_TRUE(restart.IsCompletedSuccessfully());
        EXPECT_EQ(hud->TopHudInstance(), nullptr);
        EXPECT_EQ(hud->LandingAnimationTemplate(), nullptr);
        // A count of zero means the asset itself was released, not just the instance made from it.
        EXPECT_EQ(catalogue.ReferenceCount("TopHud"), 0);
        EXPECT_EQ(catalogue.ReferenceCount("Landing"), 0);
    }

    // Loads once more without a restart, so that Dispose finds a live top HUD to give back.
    const auto run = RunHudLoad();
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    loading->Dispose();
    EXPECT_EQ(hud->TopHudInstance(), nullptr) << "the loading's end gives the top HUD back too";
    EXPECT_EQ(catalogue.ReferenceCount("TopHud"), 0);
    // Dropped here so that the fixture's destructor does not dispose of it a second time.
    loading.reset();
}

TEST_F(LoadingHudTest, WithoutAConfigurationTheHudLoadFailsTheLoadingAndMakesNoTopHud) {
    StartLoading(std::nullopt);
    const auto run = RunHudLoad();
    // The failure reaches the caller as a faulted task and analytics as a single event, and the
    // load stops before the top HUD holds any reference.
    ASSERT_TRUE(run.IsFaulted());
    EXPECT_EQ(hud->TopHudInstance(), nullptr);
    EXPECT_EQ(Addressables::Catalogue().ReferenceCount("TopHud"), 0);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"AppLoadFailed"}));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Hud::Testing
