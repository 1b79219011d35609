/*
 * Drives a SwrveService from both ends: the tests call the service or its tracer, and they make a
 * fake engagement library answer, show messages, press buttons or open pushes. Effects are read
 * from the fake's records, the log, the active loading screen and the rewards processed behind the
 * deeplink. Initialize runs once in the fixture, while Init, which starts the library, is left to
 * each test that needs it. Time moves only when a test steps frames with Run, so the thirty-second
 * campaign wait is played through without real waiting.
 */
#include "flow/deeplink/DeeplinkService.h"
#include "flow/deeplink/RewardDeeplinkHandle.h"
#include "flow/environment/EnvironmentConfig.h"
#include "flow/swrve/SwrveAnalyticsTracer.h"
#include "flow/swrve/SwrveService.h"
#include "flow/user/UserModel.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "platform/engagement/FakeEngagementSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/json/JsonBinding.h"
#include "tests/flow/deeplink/DeeplinkTestDoubles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Swrve::Testing {
namespace {

using Platform::Engagement::FakeEngagementSdk;
using Platform::Engine::GameObject;
using Platform::Tasks::CancellationTokenSource;

// The same constant feeds the settings, the expected start call and the search through the log, so
// the three cannot drift apart.
constexpr const char* ApiKey = "AbYeAjVe38613116KaS";

// The engagement service with a scripted library, a real loading-screen service (the transparent screen is
// a template of its own) and the reward deeplink behind a ready handle.
class SwrveServiceTest : public Platform::Testing::EngineTest {
protected:
    SwrveServiceTest() {
        Environment::EnvironmentSettings settings;
        settings.ApiEndpoint = "https://game.example.invalid/";
        settings.SwrveAppId = 4242;
        settings.SwrveApiKey = ApiKey;
        Environment::EnvironmentConfig::Apply(settings);

        // The loading-screen service refers to this template by name: "Blocker" has to be the same
        // here and in the config below.
        Platform::Engine::Templates::Register("Blocker", [] {
            auto root = GameObject::CreateDetached("Blocker");
            root->AddComponent<LoadingScreen::LoadingScreenView>();
            return root;
        });
        Platform::Engine::SceneManager::RegisterScene("Swrve", [](Platform::Engine::Scene&) {});
        Platform::Engine::SceneManager::LoadScene("Swrve");
        LoadingScreen::LoadingScreenService::Config config;
        config.LoadingScreens = {{LoadingScreen::LoadingScreenType::Transparent, "Blocker"}};
        config.ShowPreloader = false;
        loading = std::make_shared<LoadingScreen::LoadingScreenService>(nullptr, config);

        rewardHandle->SetReady();
        // This is the id that IdentifyAsync is later expected to send, as it takes no user id from
        // its caller.
        user->User().SetId("p-1");
        service = std::make_shared<SwrveService>(
            std::make_shared<Deeplink::DeeplinkService>(
                std::vector<std::shared_ptr<Deeplink::IDeeplinkHandle>>{rewardHandle}),
            std::make_shared<Common::DefaultJsonSerializer>(), user, loading, tracer, sdk);
        service->Initialize();
    }
    // Some tests dispose the service themselves, so Dispose has to tolerate a second call here.
    ~SwrveServiceTest() override { service->Dispose(); }

    // Frames of `seconds` in all, Frame each.
    void Run(double seconds) { StepFrames(static_cast<int>(seconds / Frame + 0.5), Frame); }

    // Members are destroyed in reverse order, so the data folder and the log capture outlast the
    // service and its collaborators.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<FakeEngagementSdk> sdk = std::make_shared<FakeEngagementSdk>();
    std::shared_ptr<SwrveAnalyticsTracer> tracer = std::make_shared<SwrveAnalyticsTracer>();
    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    std::shared_ptr<Deeplink::Testing::FakeRewardService> rewards =
        std::make_shared<Deeplink::Testing::FakeRewardService>();
    std::shared_ptr<Deeplink::RewardDeeplinkHandle> rewardHandle =
        std::make_shared<Deeplink::RewardDeeplinkHandle>(rewards);
    // These two are created in the constructor body rather than here, after the settings and the
    // screen template have been registered.
    std::shared_ptr<LoadingScreen::LoadingScreenService> loading;
    std::shared_ptr<SwrveService> service;
};

TEST_F(SwrveServiceTest, InitStartsTheLibraryWithTheDeploymentsIdAndKeyAndTheGamesListeners) {
    EXPECT_FALSE(service->UserId()) << "none before the start";
    service->Init();
    ASSERT_EQ(sdk->starts.size(), 1u);
    EXPECT_EQ(sdk->starts[0].AppId, 4242);
    EXPECT_EQ(sdk->starts[0].ApiKey, ApiKey);
    EXPECT_EQ(sdk->config.Stack, Platform::Engagement::DataStack::Eu);
    EXPECT_TRUE(sdk->config.PushEnabled);
    // The config holds the listeners weakly. A successful lock shows that something still owns
    // them after the start; otherwise the library's callbacks would have nobody to reach.
    EXPECT_TRUE(sdk->config.PushListener.lock());
    EXPECT_TRUE(sdk->config.InAppMessages.MessageListener.lock());
    EXPECT_TRUE(sdk->config.InAppMessages.CustomButtonListener.lock());
    EXPECT_EQ(service->UserId(), "sdk-user-1");

    // Every restart starts it again.
    service->Init();
    EXPECT_EQ(sdk->starts.size(), 2u);
    EXPECT_EQ(log.Count(ApiKey), 0u) << "the key is never logged";
}

TEST_F(SwrveServiceTest, IdentifyWaitsForTheCampaignsAtMostThirtySecondsAfterTheStart) {
    // secondsToEnd counts from the call to IdentifyAsync, not from Init. With the limit at 30 s,
    // identifying 10 s after Init leaves 20 s to wait.
    struct Case {
        const char* name;
        double secondsBeforeIdentify;
        bool updateResources;
        bool ready;
        double secondsToEnd;
    };
    // The loading waits until the assets are ready, or until 30 s (scaled) after Init.
    const Case cases[] = {
        {"never updated", 0.0, false, false, SwrveService::CampaignsTimeout},
        {"identified later", 10.0, false, false, SwrveService::CampaignsTimeout - 10.0},
        {"ready at once", 0.0, true, true, 0.0},
        {"never ready", 0.0, true, false, SwrveService::CampaignsTimeout},
    };
    // All cases run on one service, one after the other, so they also show that a new Init
    // restarts the clock: the last case gets its full 30 s although far more time has passed since
    // the first Init.
    for (const auto& c : cases) {
        sdk->campaigns = {std::make_shared<FakeEngagementSdk::Campaign>("welcome", c.ready)};
        service->Init();
        Run(c.secondsBeforeIdentify);
        auto identify = service->IdentifyAsync({});
        if (c.updateResources) {
            sdk->UpdateResources();
        }
        // No frame is stepped in this case. The update call alone has to finish the task.
        if (c.secondsToEnd == 0.0) {
            EXPECT_TRUE(identify.IsCompletedSuccessfully()) << c.name << ": within the same frame";
            continue;
        }
        // The end is bracketed rather than hit exactly: with 20 s left, the task is still open
        // after 19.5 s and done by 20.1 s, which leaves room for the polling step and for rounding
        // to whole frames.
        Run(c.secondsToEnd - 0.5);
        EXPECT_FALSE(identify.IsCompleted()) << c.name;
        Run(0.6);
        EXPECT_TRUE(identify.IsCompletedSuccessfully()) << c.name;
    }
    // The fake's lists are not cleared between cases, so four entries mean one per case.
    EXPECT_EQ(sdk->identifications.size(), 4u);
    EXPECT_EQ(sdk->identifications[0].UserId, "p-1");
    ASSERT_EQ(sdk->userUpdates.size(), 4u);
    EXPECT_TRUE(sdk->userUpdates[0].contains("DeviceId"));
}

TEST_F(SwrveServiceTest, AssetsThatBecomeReadyEndTheWaitAtTheNextPollAndACancelledLoadingEndsItQuietly) {
    // The test keeps its own pointer to the campaign so that it can change Ready while the service
    // is already waiting.
    auto campaign = std::make_shared<FakeEngagementSdk::Campaign>("welcome", false);
    sdk->campaigns = {campaign};
    service->Init();
    auto identify = service->IdentifyAsync({});
    sdk->UpdateResources();
    // The resource update has arrived, but the assets are not ready: the update alone does not end
    // the wait.
    Run(1.0);
    EXPECT_FALSE(identify.IsCompleted());
    campaign->Ready = true;
    // No second update is sent. The waiting loop has to notice the change by itself, within 0.15
    // s.
    Run(0.15);
    EXPECT_TRUE(identify.IsCompletedSuccessfully());

    service->Init();
    // Inside this test the name hides the fixture's loading-screen service.
    CancellationTokenSource loading;
    auto cancelled = service->IdentifyAsync(loading.Token());
    loading.Cancel();
    // No frame is run after Cancel, so the wait must end within that call, and as a success rather
    // than as a cancelled task.
    EXPECT_TRUE(cancelled.IsCompletedSuccessfully()) << "a cancelled token ends the wait without raising";
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

TEST_F(SwrveServiceTest, IdentifyAnswersAreLoggedAndTheGameGoesOn) {
    service->Init();
    // Identifying the same id twice gives two requests, each with its own callbacks, so one can
    // succeed while the other fails.
    service->Identify("p-1");
    service->Identify("p-1");
    sdk->identifications[0].OnSuccess("ok", "sdk-user-1");
    sdk->identifications[1].OnError(503, "busy");
    EXPECT_TRUE(log.Contains("Identify success: status=ok, swrve_id=sdk-user-1"));
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Identify error: httpCode=503, errorMessage=busy"), 1u);

    // An answer after the service has gone is dropped.
    service->Identify("p-1");
    // The third request is still open at this point. The fake keeps its callback and fires it
    // below, which must neither log nor touch the disposed service.
    service->Dispose();
    sdk->identifications[2].OnSuccess("late", "x");
    EXPECT_FALSE(log.Contains("status=late"));
}

TEST_F(SwrveServiceTest, MessagesBlockInputAndTheirButtonsAndOpenedPushesBecomeDeeplinks) {
    service->Init();
    const Platform::Engagement::InAppMessageFormat message{"Welcome", {}};
    sdk->ShowMessage(message);
    // The transparent screen is what blocks input, and it has to be up for as long as the message
    // is shown.
    EXPECT_EQ(loading->ActiveType(), LoadingScreen::LoadingScreenType::Transparent);
    sdk->PressButton("action=reward&rewardId=w1");
    sdk->DismissMessage(message);
    EXPECT_FALSE(loading->Instance()) << "input is free again";
    EXPECT_TRUE(log.Contains("Show message: Welcome"));
    EXPECT_TRUE(log.Contains("Custom action: action=reward&rewardId=w1"));
    EXPECT_TRUE(log.Contains("Dismiss message: Welcome"));

    struct Case {
        const char* payload;
        bool dispatched;
    };
    // A push becomes a deeplink only if "_sd" is a non-empty text in an object. In the first
    // payload "%20" is decoded, so "p%201" gives the reward id "p 1", and "Reward" works like
    // "reward". The others are ordinary pushes and leave no error in the log.
    const Case pushes[] = {
        {R"({"_sd": "action=Reward&rewardId=p%201"})", true},
        {R"({"title": "Energy is full"})", false},
        {R"({"_sd": ""})", false},
        {R"({"_sd": 12})", false},
        {R"(["_sd"])", false},
    };
    for (const auto& push : pushes) {
        // The button press above has already processed "w1", so each push is measured against the
        // count just before it.
        const auto before = rewards->processed.size();
        sdk->OpenPush(Platform::Json::Parse(push.payload));
        EXPECT_EQ(rewards->processed.size(), before + (push.dispatched ? 1 : 0)) << push.payload;
    }
    sdk->PressButton("");
    sdk->ReceivePush(Platform::Json::Parse(R"({"_sd": "action=reward&rewardId=ignored"})"));
    EXPECT_EQ(rewards->processed, (std::vector<std::string>{"w1", "p 1"})) << "a received push is only logged";
    EXPECT_TRUE(log.Contains(R"(NotificationReceived: {"_sd":"action=reward&rewardId=ignored"})"));
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

TEST_F(SwrveServiceTest, OnlyAppLoadedReachesTheServiceAsAnEventWithItsValuesAsText) {
    // Init is not called in this test: the tracer is connected to the service by Initialize.
    // SessionStart is dropped, so the first recorded event is AppLoaded.
    tracer->SendEvent(Analytics::AnalyticsEvent("SessionStart", Analytics::AnalyticsProperties{{"A", 1}}));
    tracer->SendEvent(Analytics::AnalyticsEvent(
        "AppLoaded", Analytics::AnalyticsProperties{{"LoadTime", 1.5}, {"UserId", "p-1"}, {"First", true}, {"None", {}}}));
    service->SendCustomEvent("Lobby.Load", std::nullopt);
    ASSERT_EQ(sdk->events.size(), 2u);
    EXPECT_EQ(sdk->events[0].first, "AppLoaded");
    // The library takes text values: 1.5 becomes "1.5", true becomes "true", and a null value is
    // kept as a key with empty text.
    EXPECT_EQ(sdk->events[0].second, (Platform::Engagement::Parameters{
                                         {"LoadTime", "1.5"}, {"UserId", "p-1"}, {"First", "true"}, {"None", ""}}));
    // A missing payload reaches the library as an empty map, while the log tells it apart as null.
    EXPECT_EQ(sdk->events[1], (std::pair<std::string, Platform::Engagement::Parameters>{"Lobby.Load", {}}));
    EXPECT_TRUE(log.Contains("SendCustomEvent: Lobby.Load, payload=null"));

    // The tracer outlives the service in the container's disposal order; it goes quiet.
    service->Dispose();
    tracer->SendEvent(Analytics::AnalyticsEvent("AppLoaded", Analytics::AnalyticsProperties{}));
    EXPECT_EQ(sdk->events.size(), 2u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Swrve::Testing
