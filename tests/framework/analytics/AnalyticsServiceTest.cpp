/*
 * Checks what an event carries when it reaches the tracers: context entries, given properties,
 * statistics for properties given without a value, a time stamp and a random id. The fixture's
 * tests send through one service and inspect the map the recording tracer kept, with the id
 * removed or read back before texts are compared. Other tests plug in tracers and values that
 * throw and expect a logged error while the event still goes out. The container tests bind the
 * service with two tracers and with none.
 */
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/common/extensions/SystemInfoTools.h"
#include "platform/di/DiContainer.h"
#include "tests/framework/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <set>

using namespace AnalyticsTesting;
using Platform::Core::ConsoleLevel;
using Quillmoor::Fablegrove::Common::DefaultJsonSerializer;
using Quillmoor::Fablegrove::Common::LocalStorage;
using Quillmoor::Fablegrove::Common::SystemInfoTools;

namespace {

using AnalyticsEnrichmentTest = AnalyticsFixture;

// Needs at least one sent event. The reference stays good while the tracer keeps that entry, so it
// must not be used after TakeNames.
const AnalyticsProperties& Last(const RecordingTracer& tracer) {
    return *tracer.sent.back().properties;
}

TEST_F(AnalyticsEnrichmentTest, AnEventWithoutPropertiesCarriesTheContextTheTimeStampAndAnId) {
    auto& context = Service().Context();
    context["App"] = "Starbrindle";
    // An entry without a value is left out, and so is a function that returns none (Gone); Live is
    // called and goes out as 5.
    context["Nothing"] = AnalyticsValue();
    context["Live"] = [] { return 5; };
    context["Gone"] = [] { return AnalyticsValue(); };
    context["UserId"] = "u-1";

    Service().SendEvent(AnalyticsEventNames::MergeLoaded);

    ASSERT_EQ(tracer->Names(), std::vector<std::string>{"MergeLoaded"});
    // The text also fixes the order: context entries as they were first added, then TS.
    EXPECT_EQ(TextWithoutEventId(Last(*tracer)),
              R"({"App":"Starbrindle","Live":5,"UserId":"u-1","TS":"2024-03-05T07:08:09.123Z"})");
    EXPECT_TRUE(Last(*tracer).contains("EventId"));
}

TEST_F(AnalyticsEnrichmentTest, PropertiesWithoutValueTakeTheLiveStatistic) {
    int energyReads = 0;
    int callbackCalls = 0;
    auto& stats = Service().Stats();
    // Changes with every read: 11 + 1 gives 12 for the first event and 13 for the second, so a
    // cached value would show.
    stats["Energy"] = [&] { return 11 + ++energyReads; };
    stats["Hard"] = AnalyticsValue();
    stats["Token"] = 7;
    stats["Dust"] = [] { return AnalyticsValue(); };
    stats["GameState"] = "Merge";
    // An empty value asks for the statistic of that name. Energy, Token and GameState find one;
    // Hard has one without a value, Dust's function returns none and Star has none, so those three
    // are left out.
    const AnalyticsProperties properties{
        {"Energy", {}},
        {"Hard", {}},
        {"Token", {}},
        {"Star", {}},
        {"Dust", {}},
        {"Item", "Tree1"},
        {"Callback", AnalyticsValue([&] { return ++callbackCalls; })},
        {"GameState", {}},
    };

    Service().SendEvent(AnalyticsEventNames::ItemMerged, properties);
    // Holds the first event's map by shared pointer, so it remains valid after the next event is
    // sent.
    const auto first = tracer->sent.back().properties;
    // A given function goes out as a function; the sink decides when to call it.
    EXPECT_TRUE(first->at("Callback").IsFunction());
    auto withoutCallback = *first;
    // Removed from a copy, as the sent map is const and the text comparison is about plain values.
    withoutCallback.erase("Callback");
    EXPECT_EQ(TextWithoutEventId(withoutCallback),
              R"({"Energy":12,"Token":7,"Item":"Tree1","GameState":"Merge","TS":"2024-03-05T07:08:09.123Z"})");

    // Read anew for every event, never cached.
    Service().SendEvent(AnalyticsEventNames::ItemMerged, properties);
    EXPECT_EQ(Last(*tracer).at("Energy").ToJson(), 13);
    // One read per event, so neither logging nor the tracer reads the statistic again.
    EXPECT_EQ(energyReads, 2);
}

TEST_F(AnalyticsEnrichmentTest, AGivenPropertyReplacesAContextEntryInItsPlace) {
    auto& context = Service().Context();
    context["A"] = 1;
    context["B"] = "b";
    context["Z"] = "from context";
    context["TS"] = "stale";
    // A is already in the context, so 2 replaces 1 in first place; C is new and goes to the end.
    // The stale TS is likewise overwritten where it stands, which is why it comes before C.
    const AnalyticsProperties properties{{"C", 3}, {"A", 2}, {"Z", {}}};

    Service().SendEvent("Custom", properties);

    // Z has no statistic, so the given key is left out and the context entry stays.
    EXPECT_EQ(TextWithoutEventId(Last(*tracer)),
              R"({"A":2,"B":"b","Z":"from context","TS":"2024-03-05T07:08:09.123Z","C":3})");
}

TEST_F(AnalyticsEnrichmentTest, TheTimeStampIsTheDeviceUtcTimeToTheMillisecond) {
    // The milliseconds have three digits: 4 becomes .004, and a whole second still shows .000.
    const struct {
        DateTime time;
        const char* expected;
    } cases[] = {
        {DateTime(2024, 3, 5, 7, 8, 9, 123, DateTimeKind::Utc), "2024-03-05T07:08:09.123Z"},
        {DateTime(2024, 12, 31, 23, 59, 59, 4, DateTimeKind::Utc), "2024-12-31T23:59:59.004Z"},
        {DateTime(2025, 1, 1, DateTimeKind::Utc), "2025-01-01T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        // The running service asks for the time at each event, so no restart is needed.
        now = c.time;
        Service().SendEvent(AnalyticsEventNames::User);
        EXPECT_EQ(Last(*tracer).at("TS").ToJson(), c.expected);
    }
}

TEST_F(AnalyticsEnrichmentTest, EveryEventButUserHasATwentyCharacterId) {
    // The name is matched by case: "User" goes without an id, while "user" and even the empty name
    // get one.
    const struct {
        const char* name;
        bool hasId;
    } cases[] = {{"User", false}, {"user", true}, {"SessionStart", true}, {"", true}};
    std::set<std::string> ids;
    for (const auto& c : cases) {
        Service().SendEvent(c.name);
        const auto& properties = Last(*tracer);
        EXPECT_TRUE(properties.contains("TS")) << c.name;
        // An ASSERT, because the id is read below and must be there.
        ASSERT_EQ(properties.contains("EventId"), c.hasId) << c.name;
        if (c.hasId) {
            const std::string id = properties.at("EventId").ToJson().get<std::string>();
            EXPECT_EQ(id.size(), 20u) << id;
            EXPECT_EQ(id.find_first_not_of(SystemInfoTools::UidAlphabet), std::string::npos) << id;
            ids.insert(id);
        }
    }
    // Three of the four events have an id; a repeated one would make the set smaller.
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(AnalyticsEnrichmentTest, EachEventIsLoggedAndTheDerivedOneSharesItsMap) {
    Service().Context()["App"] = "Starbrindle";
    Service().SendEvent(AnalyticsEventNames::QuestCompleted, AnalyticsProperties{{"Quest", "q1"}});

    ASSERT_EQ(tracer->Names(), (std::vector<std::string>{"QuestCompleted", "QuestCompleted1"}));
    // The same map object, not an equal copy, so both events carry the same id.
    EXPECT_EQ(tracer->sent[0].properties.get(), tracer->sent[1].properties.get());
    const std::string id = Last(*tracer).at("EventId").ToJson().get<std::string>();
    // The id is random, so it is read from the sent event and put into the expected text as the
    // last entry.
    const std::string properties =
        R"({"App":"Starbrindle","Quest":"q1","TS":"2024-03-05T07:08:09.123Z","EventId":")" + id + R"("})";
    // The comma after the name keeps this search from also matching QuestCompleted1.
    EXPECT_EQ(log.Count(ConsoleLevel::Message, "SendEvent: name=QuestCompleted, properties=" + properties), 1u);
    EXPECT_EQ(log.Count(ConsoleLevel::Message, "SendEvent: name=QuestCompleted1, properties=" + properties), 1u);
}

TEST_F(AnalyticsEnrichmentTest, AFailingTracerIsLoggedAndTheOthersStillGetEveryEvent) {
    // One tracer throws a standard exception and the next a plain int, so handling std::exception
    // alone would not be enough. Both stand before the recorder, which would get nothing if the
    // loop stopped.
    auto failing = std::make_shared<ThrowingTracer>([] { throw std::runtime_error("sink down"); });
    auto odd = std::make_shared<ThrowingTracer>([] { throw 42; });
    auto after = std::make_shared<RecordingTracer>();
    // Takes the place of the fixture's service, so the fixture's own tracer is not connected here.
    auto& analytics = *(service = MakeService({failing, odd, after}));

    EXPECT_NO_THROW(analytics.SendEvent(AnalyticsEventNames::GoalAchieved));
    EXPECT_NO_THROW(analytics.SendEvent(AnalyticsEventNames::ItemSold));

    EXPECT_EQ(after->Names(), (std::vector<std::string>{"GoalAchieved", "GoalAchieved1", "ItemSold"}));
    // GoalAchieved, its derived event and ItemSold: a tracer that failed is still called for later
    // events.
    EXPECT_EQ(failing->calls, 3);
    EXPECT_EQ(odd->calls, 3);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "sink down"), 3u);
    EXPECT_EQ(analytics.LocalStats().GoalsAchieved, 1);
}

TEST_F(AnalyticsEnrichmentTest, AFailingValueIsLoggedAndTheEventStillGoesOut) {
    // The return type has to be written out, since a lambda that just throws would otherwise
    // return void.
    Service().Context()["Broken"] = []() -> AnalyticsValue { throw std::runtime_error("context broke"); };
    Service().Stats()["Energy"] = []() -> AnalyticsValue { throw std::runtime_error("stat broke"); };
    const AnalyticsProperties properties{
        {"Energy", {}},
        {"Given", AnalyticsValue([]() -> AnalyticsValue { throw std::runtime_error("given broke"); })},
        {"Item", "Tree1"},
    };

    EXPECT_NO_THROW(Service().SendEvent(AnalyticsEventNames::ItemDropped, properties));

    ASSERT_EQ(tracer->Names(), std::vector<std::string>{"ItemDropped"});
    const auto& sent = Last(*tracer);
    EXPECT_FALSE(sent.contains("Broken"));
    EXPECT_FALSE(sent.contains("Energy"));
    // A given function is passed on uncalled. The recording tracer never calls it either, so the
    // "given broke" error below arises on the service's side.
    EXPECT_TRUE(sent.at("Given").IsFunction());
    EXPECT_EQ(sent.at("Item").ToJson(), "Tree1");
    for (const char* message : {"context broke", "stat broke", "given broke"}) {
        EXPECT_EQ(log.Count(ConsoleLevel::Error, message), 1u) << message;
    }
}

// No fixture here, so the folder and log are local; declared before the container, they are
// destroyed after it.
TEST(AnalyticsContainerTest, TheServiceIsOneInstanceUnderItsInterfacesAndReachesEveryBoundTracer) {
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    auto first = std::make_shared<RecordingTracer>();
    auto second = std::make_shared<RecordingTracer>();
    Platform::Di::DiContainer container;
    container.BindInterfacesAndSelfTo<DefaultJsonSerializer>().AsSingle();
    container.BindInterfacesAndSelfTo<LocalStorage>().AsSingle();
    container.Bind<IAnalyticsTracer>().FromInstance(first);
    // A second binding of the same interface adds to the first, and the service receives both
    // tracers.
    container.Bind<IAnalyticsTracer>().FromInstance(second);
    container.BindInterfacesAndSelfTo<AnalyticsService>().AsSingle();
    container.Initialize();

    auto analytics = container.Resolve<IAnalyticsService>();
    EXPECT_EQ(analytics.get(), container.Resolve<AnalyticsService>().get());
    analytics->SendEvent(AnalyticsEventNames::PurchaseCompleted);

    const std::vector<std::string> expected{"PurchaseCompleted", "PurchaseCompleted1"};
    EXPECT_EQ(first->Names(), expected);
    EXPECT_EQ(second->Names(), expected);
    // The tracers share one map, so a change for one would reach the other; it is handed out as
    // const.
    EXPECT_EQ(first->sent[0].properties.get(), second->sent[0].properties.get());
}

// No tracer is bound, and the service must still be built and work with an empty list.
TEST(AnalyticsContainerTest, WithoutTracersEventsAreOnlyLoggedAndTheCountersStillChange) {
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    Platform::Di::DiContainer container;
    container.BindInterfacesAndSelfTo<DefaultJsonSerializer>().AsSingle();
    container.BindInterfacesAndSelfTo<LocalStorage>().AsSingle();
    container.BindInterfacesAndSelfTo<AnalyticsService>().AsSingle();
    container.Initialize();

    container.Resolve<IAnalyticsService>()->SendEvent(AnalyticsEventNames::QuestCompleted);

    EXPECT_EQ(log.Count(ConsoleLevel::Message, "SendEvent: name=QuestCompleted, "), 1u);
    EXPECT_EQ(log.Count(ConsoleLevel::Message, "SendEvent: name=QuestCompleted1, "), 1u);
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);
    // Reads what was saved, not the service's memory. The key is spelled out here, so the test
    // also pins its text.
    const auto stored = container.Resolve<LocalStorage>()->Load<AnalyticsLocalStats>("AnalyticsLocalStats");
    EXPECT_EQ(stored.QuestsCompleted, 1);
}

} // namespace
