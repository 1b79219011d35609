/*
 * Feeds analytics events to a SingularService and reads from a fake attribution library what came
 * through. The fixture puts the key and secret into the environment settings, initializes the
 * service and empties the fake's call list, so a test starts from a running service with no
 * recorded calls. Enriched builds the input with the full set of context properties, which lets
 * the tests see which keys the service drops on the way. The log capture is the second observation
 * point: it shows what is written when events go out, and also when there is no library at all.
 */
#include "flow/environment/EnvironmentConfig.h"
#include "flow/singular/SingularService.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "platform/attribution/FakeAttributionSdk.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Singular::Testing {
namespace {

using Analytics::AnalyticsEvent;
using Analytics::AnalyticsProperties;
using Platform::Attribution::FakeAttributionSdk;

// An event as the analytics core hands it on: context, time stamp and event id around its own properties.
AnalyticsProperties Enriched(AnalyticsProperties own) {
    AnalyticsProperties properties{{"Platform", "Linux"},  {"PlatformAdId", "ad"},  {"PlatformDeviceId", "pd"},
                                   {"App", "Fablegrove"},  {"AppVersion", "0.1.0"}, {"DeviceId", "d-1"},
                                   {"SessionId", "s-1"},   {"OS", "Linux"},         {"OSVersion", "6"},
                                   {"DeviceModel", "pc"},  {"DeviceVendor", "v"},   {"ScreenResolution", "1080x1920"},
                                   {"Language", "en"},     {"TZ", "+01:00"},        {"UserId", "p-1"}};
    // Own values replace the context value of the same key, so {"UserId", 17} turns the text "p-1"
    // into a number. The time stamp is written after this loop and therefore cannot be overridden
    // by a test.
    for (auto& [key, value] : own) {
        properties[key] = value;
    }
    properties["TS"] = "2026-03-01T12:00:00.000Z";
    return properties;
}

class SingularServiceTest : public ::testing::Test {
protected:
    // The members, the service among them, are constructed before this body runs, so the settings
    // are in place from Initialize on but not in the service's constructor.
    SingularServiceTest() {
        Environment::EnvironmentSettings settings;
        settings.ApiEndpoint = "https://game.example.invalid/";
        settings.SingularApiKey = "fablegrove_0a1b2c3d";
        settings.SingularApiSecret = "00112233445566778899aabbccddeeff";
        Environment::EnvironmentConfig::Apply(settings);
        service.Initialize();
        // Initialize has already made the start-up calls on the fake. Without this line they would
        // be mixed with the calls a test checks.
        sdk->calls.clear();
    }

    // Members are built in this order: the service takes sdk in its initializer, so sdk has to
    // stay above it.
    Platform::Testing::LogCapture log;
    std::shared_ptr<FakeAttributionSdk> sdk = std::make_shared<FakeAttributionSdk>();
    SingularService service{sdk};
};

TEST_F(SingularServiceTest, StartsWithTheDeploymentsKeyAndSecretAndOptsIn) {
    FakeAttributionSdk fresh;
    // The empty deleter lets a shared pointer refer to a stack object without deleting it. The
    // service is a temporary that ends with this statement, while the fake lives on for the checks
    // below.
    SingularService(std::shared_ptr<FakeAttributionSdk>(&fresh, [](auto*) {})).Initialize();
    EXPECT_EQ(fresh.calls, (std::vector<std::string>{"SetApiKey", "SetApiSecret", "Start", "TrackingOptIn"}));
    EXPECT_EQ(fresh.apiKey, "fablegrove_0a1b2c3d");
    EXPECT_EQ(fresh.apiSecret, "00112233445566778899aabbccddeeff");
    // Searching for a fragment also finds a key that was logged in part.
    EXPECT_EQ(log.Count("0a1b2c3d"), 0u);
    EXPECT_EQ(log.Count("00112233"), 0u);
}

TEST_F(SingularServiceTest, OnlyTheTwelveAllowedEventsGoOutWithoutTheDeviceKeys) {
    // Sixteen names go in and twelve come out. "PurchaseCompleted" without its number and
    // "appLoaded" in lower case are near misses: the name has to match exactly, not by prefix or
    // regardless of case.
    for (const auto& name : {"SessionStart", "SessionStart1", "SessionStart2", "AppLoaded", "AppLoadedDay0",
                             "AppLoadedDay1", "AppLoadedDay3", "AppLoadedDay7", "AppLoadedDay14", "AppLoadedDay28",
                             "PurchaseCompleted1", "QuestCompleted1", "GoalAchieved1", "PurchaseCompleted",
                             "ItemMerged", "appLoaded"}) {
        service.SendEvent(AnalyticsEvent(name, Enriched({{"EventId", "e-1"}})));
    }
    std::vector<std::string> sent;
    for (const auto& event : sdk->events) {
        sent.push_back(event.Name);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"SessionStart", "SessionStart1", "SessionStart2", "AppLoaded",
                                              "AppLoadedDay0", "AppLoadedDay1", "AppLoadedDay3", "AppLoadedDay7",
                                              "AppLoadedDay14", "AppLoadedDay28", "PurchaseCompleted1",
                                              "QuestCompleted1"}));

    sdk->events.clear();
    service.SendEvent(AnalyticsEvent(
        "AppLoaded", Enriched({{"EventId", "e-2"}, {"LoadTime", 3.5}, {"Blocks", "b"}, {"Quests", "q"}})));
    ASSERT_EQ(sdk->events.size(), 1u);
    // The comparison is on the exact text, so it also fixes the key order and that 3.5 stays a
    // number. Besides the device keys, UserId, Blocks and Quests are left out.
    EXPECT_EQ(sdk->events[0].AttributesJson,
              R"({"App":"Fablegrove","AppVersion":"0.1.0","DeviceId":"d-1","SessionId":"s-1","EventId":"e-2",)"
              R"("LoadTime":3.5,"TS":"2026-03-01T12:00:00.000Z"})");
    // Enriched puts Platform first, so a log line whose properties begin with App shows that the
    // filtered set is logged, not the incoming one.
    EXPECT_TRUE(log.Contains("Event: name=AppLoaded, properties={\"App\":\"Fablegrove\""));
}

TEST_F(SingularServiceTest, UserSetsTheUserIdAndTheUserPropertiesOnlyWithATextId) {
    service.SendEvent(AnalyticsEvent("User", Enriched({})));
    EXPECT_EQ(sdk->customUserIds, std::vector<std::string>{"p-1"});
    std::vector<std::string> properties;
    for (const auto& property : sdk->globalProperties) {
        EXPECT_TRUE(property.OverrideExisting);
        properties.push_back(property.Key + "=" + property.Value);
    }
    // UserId is kept here although AppLoaded loses it, and the time stamp is not turned into a
    // user property.
    EXPECT_EQ(properties, (std::vector<std::string>{"App=Fablegrove", "AppVersion=0.1.0", "DeviceId=d-1",
                                                    "SessionId=s-1", "UserId=p-1"}));
    EXPECT_TRUE(log.Contains("SetCustomUserId: name=p-1"));
    EXPECT_TRUE(sdk->events.empty());

    sdk->calls.clear();
    AnalyticsProperties noId = Enriched({});
    noId.erase("UserId");
    service.SendEvent(AnalyticsEvent("User", noId));
    // The number is not converted to "17"; it counts as no id, and the other user properties are
    // held back with it.
    service.SendEvent(AnalyticsEvent("User", Enriched({{"UserId", 17}})));
    EXPECT_TRUE(sdk->calls.empty()) << "no id, or an id that is no text, sets nothing";
}

TEST_F(SingularServiceTest, WithoutALibraryEventsAreOnlyLogged) {
    SingularService alone(nullptr);
    alone.Initialize();
    alone.SendEvent(AnalyticsEvent("User", Enriched({})));
    alone.SendEvent(AnalyticsEvent("AppLoaded", Enriched({})));
    EXPECT_TRUE(log.Contains("No attribution library"));
    EXPECT_TRUE(log.Contains("Event: name=AppLoaded"));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Singular::Testing
