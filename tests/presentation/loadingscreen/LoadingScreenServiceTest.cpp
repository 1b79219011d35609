/*
 * Drives the loading-screen service without a container, on templates whose objects carry the
 * plain names of their kinds. The service counts open requests and keeps one screen up until the
 * count is back at zero. Tests adjust `config` first, then create the service with Make, and read
 * the result as a screen name and a count. Load times follow the hand-set `now`, while the delayed
 * hides run on stepped frames.
 */
#include "presentation/loadingscreen/LoadingScreenService.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Quillmoor::Fablegrove::LoadingScreen;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;
using Platform::Engine::GameObject;
using Platform::Engine::Templates;

namespace {

class LoadingScreenTest : public Platform::Testing::EngineTest {
protected:
    LoadingScreenTest() {
        for (const char* name : {"Transparent", "Entrance", "Default", "Preloader"}) {
            // The template "LoadingDefault", for example, builds an object named "Default", the
            // name that Shown later returns.
            Templates::Register(std::string("Loading") + name, [name] {
                auto root = GameObject::CreateDetached(name);
                auto& view = root->AddComponent<LoadingScreenView>();
                view.TextProgress = &GameObject::Create("Progress", *root).AddComponent<Platform::Render::Text>();
                return root;
            });
        }
        // The return type is written out because a lambda that only throws would be deduced to
        // return void.
        Templates::Register("Broken", []() -> std::shared_ptr<GameObject> { throw std::runtime_error("no art"); });
        Platform::Engine::SceneManager::RegisterScene("Loading", [](Platform::Engine::Scene&) {});
        Platform::Engine::SceneManager::LoadScene("Loading");
        config.LoadingScreenRoot = &GameObject::Create("Root").GetTransform();
        config.LoadingScreens = {{LoadingScreenType::Transparent, "LoadingTransparent"},
                                 {LoadingScreenType::Entrance, "LoadingEntrance"},
                                 {LoadingScreenType::Default, "LoadingDefault"},
                                 {LoadingScreenType::Preloader, "LoadingPreloader"}};
        // Off, so that a new service starts with no screen. A test that wants the preloader sets
        // this before calling Make.
        config.ShowPreloader = false;
    }

    std::unique_ptr<LoadingScreenService> Make() {
        // The clock reads the fixture's `now` at each call, so adding to `now` moves time for a
        // service that already exists.
        return std::make_unique<LoadingScreenService>(nullptr, config, [this] { return now; });
    }
    // Gives "-" when no screen is up.
    std::string Shown(const LoadingScreenService& service) const {
        return service.Instance() ? service.Instance()->GetGameObject().Name() : "-";
    }

    Platform::Testing::LogCapture log;
    LoadingScreenService::Config config;
    DateTime now{2024, 5, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc};
};

// A show replaces the screen only with a higher kind: Default takes over from Entrance, but
// Transparent leaves Default up. A hide lowers the count without stepping back to a lower kind, so
// in the first case Default stays at count 1. In the last case, hides at zero leave the count
// there and the next show makes it 1.
TEST_F(LoadingScreenTest, NestedRequestsShowTheHighestKindUntilTheLastHide) {
    // Inside this test the name hides the fixture's Step function.
    struct Step {
        std::optional<LoadingScreenType> show; // none: Hide
        std::string shown;
        int count;
    };
    using T = LoadingScreenType;
    const std::vector<std::vector<Step>> cases = {
        {{T::Entrance, "Entrance", 1}, {T::Default, "Default", 2}, {{}, "Default", 1}, {{}, "-", 0}},
        {{T::Default, "Default", 1}, {T::Default, "Default", 2}, {T::Transparent, "Default", 3}, {{}, "Default", 2}},
        {{T::Transparent, "Transparent", 1}, {T::Preloader, "Preloader", 2}, {T::Entrance, "Preloader", 3}},
        {{{}, "-", 0}, {{}, "-", 0}, {T::Transparent, "Transparent", 1}, {{}, "-", 0}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A new service for each case, as the third one ends with requests still open.
        auto service = Make();
        for (std::size_t s = 0; s < cases[i].size(); ++s) {
            const auto& step = cases[i][s];
            if (step.show) {
                service->Show(*step.show);
            } else {
                service->Hide();
            }
            EXPECT_EQ(Shown(*service), step.shown) << "case " << i << " step " << s;
            EXPECT_EQ(service->ShowCount(), step.count) << "case " << i << " step " << s;
        }
    }
}

TEST_F(LoadingScreenTest, LogsEveryChangeButNotAnAbsorbedShow) {
    auto service = Make();
    service->Show(LoadingScreenType::Default, "lobby");
    // The kind is already up, so this raises the count to 2 without a log entry.
    service->Show(LoadingScreenType::Default);
    service->Hide();
    service->Hide();
    EXPECT_EQ(log.Count("Show loading screen: type=Default, text=lobby, showCount=1"), 1u);
    // The prefix matches both shows, so a count of one proves that the second was silent.
    EXPECT_EQ(log.Count("Show loading screen:"), 1u);
    // The two hides take the count from 2 to 1 to 0, and only the last one reports zero.
    EXPECT_EQ(log.Count("Hide loading screen: showCount=0"), 1u);
}

TEST_F(LoadingScreenTest, PreloaderIsUpWithNoOpenRequest) {
    config.ShowPreloader = true;
    auto service = Make();
    EXPECT_EQ(Shown(*service), "Preloader");
    EXPECT_EQ(service->ShowCount(), 0);
    // The entry carries the count from before the reset: showing the preloader made it 1, then it
    // was set back to 0.
    EXPECT_TRUE(log.Contains("Reset loading screen showCount: showCount=1"));
    // This is the first counted request. It cannot replace the higher preloader, but the hide that
    // matches it takes the preloader down.
    service->Show(LoadingScreenType::Default);
    EXPECT_EQ(Shown(*service), "Preloader");
    service->Hide();
    EXPECT_EQ(Shown(*service), "-");
}

// A show that fails must still count, because its caller will hide later; otherwise that hide
// would end somebody else's request.
TEST_F(LoadingScreenTest, MissingOrBrokenTemplateIsLoggedAndStillCounted) {
    config.LoadingScreens = {{LoadingScreenType::Transparent, "LoadingTransparent"},
                             {LoadingScreenType::Default, "Broken"}};
    auto service = Make();
    service->Show(LoadingScreenType::Transparent);
    // Entrance has no entry in this config, so no template is even tried.
    service->Show(LoadingScreenType::Entrance);
    EXPECT_TRUE(log.Contains("Failed to find prefab for loading screen type: Entrance"));
    // The template's exception ends up in the log and does not leave Show. The Transparent screen
    // stays up.
    service->Show(LoadingScreenType::Default);
    EXPECT_TRUE(log.Contains("no art"));
    EXPECT_EQ(Shown(*service), "Transparent");
    EXPECT_EQ(service->ShowCount(), 3);
}

TEST_F(LoadingScreenTest, LoadTimeRunsFromTheFirstShowAfterAHideToTheFinalHide) {
    auto service = Make();
    now += TimeSpan::FromSeconds(2);
    service->Show(LoadingScreenType::Default);
    now += TimeSpan::FromSeconds(3);
    EXPECT_EQ(service->LoadTime(), TimeSpan::FromSeconds(5)); // the first load starts with the service
    service->Hide();
    now += TimeSpan::FromSeconds(10);
    // The final hide froze the time: the ten seconds after it are not counted.
    EXPECT_EQ(service->LoadTime(), TimeSpan::FromSeconds(5));
    service->Show(LoadingScreenType::Entrance);
    now += TimeSpan::FromSeconds(1);
    // The show after the hide began a new measurement, so only the last second counts.
    EXPECT_EQ(service->LoadTime(), TimeSpan::FromSeconds(1));
}

// The percentage is cut off, not rounded, so 0.999 gives 99%. Values outside the range are held to
// 0% and 100%.
TEST_F(LoadingScreenTest, ProgressIsAWholePercent) {
    const std::vector<std::pair<float, std::string>> cases = {{0.5f, "50%"},
                                                              {0.999f, "99%"},
                                                              {1.5f, "100%"},
                                                              {-0.2f, "0%"},
                                                              {0.57f, "57%"}}; // 0.57f * 100 is 57 in single precision
    auto service = Make();
    service->Show(LoadingScreenType::Default);
    for (const auto& [progress, text] : cases) {
        service->SetProgress(progress);
        // Read without stepping a frame, as SetProgress writes the label during the call.
        EXPECT_EQ(service->Instance()->TextProgress->Value, text) << progress;
    }
}

// The half second ends somewhere between the 10th and the 40th frame, so the screen is still up at
// the first check and gone at the second.
TEST_F(LoadingScreenTest, HideDelayedWaitsForRealTime) {
    auto service = Make();
    service->Show(LoadingScreenType::Default);
    service->HideDelayed(0.5f);
    StepFrames(10);
    EXPECT_EQ(Shown(*service), "Default");
    StepFrames(30);
    EXPECT_EQ(Shown(*service), "-");
}

TEST_F(LoadingScreenTest, AServiceGoneBeforeItsDelayedHideIsNotReachedByIt) {
    auto service = Make();
    service->Show(LoadingScreenType::Default);
    service->HideDelayed(0.5f);
    StepFrames(10);
    service.reset();
    // The hide's wait is torn down with the service; its delay still ends on the clock and finds no one.
    StepFrames(30);
    // Nothing may stay scheduled once the delay has run out, even though its service is gone.
    EXPECT_EQ(engine.Scheduler().PendingCount(), 0u);
    EXPECT_FALSE(log.Contains("Hide loading screen"));
}

} // namespace
