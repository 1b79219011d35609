/*
 * Pins how the analytics service counts days, loads and first-time events across restarts of the
 * app. The tests move the fixture's clock, build new services over the same storage and compare
 * the names that reach the tracer, where an event may be followed by a derived one such as
 * AppLoadedDay1. A first session on a later UTC day raises the retention day by one, however long
 * the gap was. The remaining tests cover events sent before Initialize, stored text that cannot be
 * read and writes that fail.
 */
#include "framework/analytics/AnalyticsEventNames.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Preferences.h"
#include "tests/framework/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using namespace AnalyticsTesting;
using Platform::Core::ConsoleLevel;
using Platform::Engine::Preferences;
using Quillmoor::Fablegrove::Common::DefaultJsonSerializer;
using Quillmoor::Fablegrove::Common::LocalStorage;

namespace {

using Names = std::vector<std::string>;
using AnalyticsRetentionTest = AnalyticsFixture;

TEST_F(AnalyticsRetentionTest, DayByDay) {
    // Each row sets the clock, restarts if asked, sends one event and lists the names expected
    // from it. The retention day is 0 on 5 March, then 1, 2 and 3 on 6, 7 and 21 March; the step
    // back to 6 March leaves it at 2. The last row sends a derived name directly, which derives
    // nothing further.
    const struct Step {
        bool restart;
        const char* when;
        const char* event;
        Names sent;
    } steps[] = {
        // Day 1, the first session ever.
        {true, "2024-03-05T08:00:00.123Z", "SessionStart", {"SessionStart", "SessionStart1"}},
        {false, "2024-03-05T08:00:05Z", "AppLoaded", {"AppLoaded", "AppLoadedDay0"}},
        {false, "2024-03-05T09:00:00Z", "AppLoaded", {"AppLoaded"}},
        {true, "2024-03-05T23:59:59.999Z", "SessionStart", {"SessionStart"}},
        {false, "2024-03-05T23:59:59.999Z", "AppLoaded", {"AppLoaded"}},
        // Day 2 starts at midnight UTC.
        {true, "2024-03-06T00:00:00Z", "SessionStart", {"SessionStart", "SessionStart1"}},
        {false, "2024-03-06T00:00:01Z", "AppLoaded", {"AppLoaded", "AppLoadedDay1"}},
        {true, "2024-03-06T18:00:00Z", "SessionStart", {"SessionStart"}},
        {false, "2024-03-06T18:00:01Z", "AppLoaded", {"AppLoaded"}},
        // Day 3: the second retention session; counted day 2 has no load event.
        {true, "2024-03-07T12:00:00Z", "SessionStart", {"SessionStart", "SessionStart2"}},
        {false, "2024-03-07T12:00:01Z", "AppLoaded", {"AppLoaded"}},
        // The device clock set back a day counts nothing.
        {true, "2024-03-06T12:00:00Z", "SessionStart", {"SessionStart"}},
        {false, "2024-03-06T12:00:01Z", "AppLoaded", {"AppLoaded"}},
        // Two weeks away is still only the fourth counted day.
        {true, "2024-03-21T06:00:00Z", "SessionStart", {"SessionStart"}},
        {false, "2024-03-21T06:00:01Z", "AppLoaded", {"AppLoaded", "AppLoadedDay3"}},
        {false, "2024-03-21T06:00:02Z", "QuestCompleted", {"QuestCompleted", "QuestCompleted1"}},
        {false, "2024-03-21T06:00:03Z", "SessionStart1", {"SessionStart1"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.when) + " " + step.event);
        // Set ahead of the restart, so a new service sees the row's time from its start.
        now = DateTime::ParseIso(step.when);
        auto& analytics = step.restart ? Restart() : Service();
        analytics.SendEvent(step.event);
        // TakeNames empties the tracer, so a row is compared with its own events alone.
        EXPECT_EQ(tracer->TakeNames(), step.sent);
    }

    // A new service has nothing but the stored record to answer from, so this proves the day was
    // saved.
    EXPECT_EQ(Restart().LocalStats().RetentionDay, 3);
    // The time of the session start itself, not of the events sent in the seconds after it.
    EXPECT_EQ(Service().LocalStats().LastSessionStart, DateTime::ParseIso("2024-03-21T06:00:00Z"));
    EXPECT_EQ(StoredStats(), R"({"lastSessionStart":"2024-03-21T06:00:00Z","appLoadTrackedThisDay":true,)"
                             R"("retentionDay":3,"goalsAchieved":0,"questsCompleted":1,"purchasesCompleted":0})");
}

TEST_F(AnalyticsRetentionTest, OneLoadEventOnEachMilestoneDay) {
    std::map<int, Names> derived;
    // Thirty-one starts on consecutive days, 1 to 31 January, so the retention day equals the
    // loop's day.
    for (int day = 0; day <= 30; ++day) {
        now = DateTime(2024, 1, 1, 10, 0, 0, DateTimeKind::Utc).AddDays(day);
        auto& analytics = Restart();
        analytics.SendEvent(AnalyticsEventNames::SessionStart);
        analytics.SendEvent(AnalyticsEventNames::AppLoaded);
        // The repeated load must not derive a second event on the same day.
        analytics.SendEvent(AnalyticsEventNames::AppLoaded);
        for (const auto& name : tracer->TakeNames()) {
            if (name != "SessionStart" && name != "AppLoaded") {
                // The day is read after the events were sent, when the session start has already
                // raised it. An entry is made only for a day with a derived name, so days without
                // one must be missing from the expected map too.
                derived[analytics.LocalStats().RetentionDay].push_back(name);
            }
        }
    }
    const std::map<int, Names> expected{
        {0, {"SessionStart1", "AppLoadedDay0"}},
        {1, {"SessionStart1", "AppLoadedDay1"}},
        {2, {"SessionStart2"}},
        {3, {"AppLoadedDay3"}},
        {7, {"AppLoadedDay7"}},
        {14, {"AppLoadedDay14"}},
        {28, {"AppLoadedDay28"}},
    };
    EXPECT_EQ(derived, expected);
}

TEST_F(AnalyticsRetentionTest, FirstTimeEventsComeOnceAndTheirCountersKeepGrowing) {
    // The member pointer names the counter that belongs to the event, so one loop can check three
    // different fields.
    const struct {
        const char* event;
        const char* first;
        std::int32_t AnalyticsLocalStats::*counter;
    } cases[] = {
        {"QuestCompleted", "QuestCompleted1", &AnalyticsLocalStats::QuestsCompleted},
        {"GoalAchieved", "GoalAchieved1", &AnalyticsLocalStats::GoalsAchieved},
        {"PurchaseCompleted", "PurchaseCompleted1", &AnalyticsLocalStats::PurchasesCompleted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        auto& analytics = Restart();
        analytics.SendEvent(c.event);
        EXPECT_EQ(tracer->TakeNames(), (Names{c.event, c.first}));
        analytics.SendEvent(c.event);
        EXPECT_EQ(tracer->TakeNames(), Names{c.event});
        // The count survives a restart, so the first-time event never comes back.
        Restart().SendEvent(c.event);
        EXPECT_EQ(tracer->TakeNames(), Names{c.event});
        // Three sends: two before the restart and one after it, which went on from the stored 2.
        EXPECT_EQ(Service().LocalStats().*(c.counter), 3);
    }
    // The three cases share one storage, so each counter must have survived the restarts of the
    // others.
    const auto& stats = Restart().LocalStats();
    EXPECT_EQ(stats.QuestsCompleted, 3);
    EXPECT_EQ(stats.GoalsAchieved, 3);
    EXPECT_EQ(stats.PurchasesCompleted, 3);
    // No SessionStart was sent, so the day never moved.
    EXPECT_EQ(stats.RetentionDay, 0);
}

TEST_F(AnalyticsRetentionTest, EventsSentBeforeInitializeCountOnTheStoredCounters) {
    AnalyticsLocalStats stored;
    stored.QuestsCompleted = 1;
    // The record is in storage before the service exists, as if left by an earlier run.
    storage->Store(AnalyticsLocalStats::StorageKey, stored);
    // Built by hand, because the fixture's MakeService would call Initialize at once.
    AnalyticsService early({tracer}, storage, [this] { return now; });

    // The stored 1 becomes 2, so this is not the first quest and no QuestCompleted1 follows.
    early.SendEvent(AnalyticsEventNames::QuestCompleted);
    // Must neither lose the event counted just before nor count it again.
    early.Initialize();

    EXPECT_EQ(tracer->Names(), Names{"QuestCompleted"});
    EXPECT_EQ(early.LocalStats().QuestsCompleted, 2);
}

TEST_F(AnalyticsRetentionTest, AnUnreadableRecordIsLoggedAndStartsAfresh) {
    // Three ways to fail: text that is not JSON, a field of the wrong type, and an array where an
    // object is expected.
    const char* unreadable[] = {"{broken", R"({"retentionDay":"many"})", "[1,2]"};
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        // Goes past the local storage, which would otherwise be asked to write a proper record.
        Preferences::SetString(AnalyticsLocalStats::StorageKey, text);
        // The errors are counted per text, so those of the previous round must go.
        log.Clear();
        Platform::Di::DiContainer container;
        container.BindInterfacesAndSelfTo<DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesAndSelfTo<LocalStorage>().AsSingle();
        container.Bind<IAnalyticsTracer>().FromInstance(tracer);
        container.BindInterfacesAndSelfTo<AnalyticsService>().AsSingle();
        ASSERT_NO_THROW(container.Initialize());
        EXPECT_EQ(log.Count(ConsoleLevel::Error, "JsonException"), 1u);

        container.Resolve<IAnalyticsService>()->SendEvent(AnalyticsEventNames::SessionStart);
        EXPECT_EQ(tracer->TakeNames(), (Names{"SessionStart", "SessionStart1"}));
        // The damaged text is replaced by the fresh record once something is counted.
        const auto stored = storage->Load<AnalyticsLocalStats>(AnalyticsLocalStats::StorageKey);
        // The fixture's clock is not bound in this container, so the test checks that a time was
        // set and not which one.
        EXPECT_NE(stored.LastSessionStart, DateTime::MinValue);
        EXPECT_EQ(stored.RetentionDay, 0);
    }
}

TEST_F(AnalyticsRetentionTest, WhenSavingFailsTheCountersInMemoryStillHold) {
    auto memory = std::make_shared<MemoryStorage>();
    // Switched on before the service starts, so no write succeeds at any point.
    memory->failStores = true;
    AnalyticsService analytics({tracer}, memory, [this] { return now; });
    analytics.Initialize();

    // Each event comes twice, yet a derived name must follow just the first of a pair; with
    // nothing saved, that knowledge can come only from memory.
    for (const char* event :
         {"SessionStart", "SessionStart", "AppLoaded", "AppLoaded", "GoalAchieved", "GoalAchieved"}) {
        EXPECT_NO_THROW(analytics.SendEvent(event));
    }

    EXPECT_EQ(tracer->Names(), (Names{"SessionStart", "SessionStart1", "SessionStart", "AppLoaded", "AppLoadedDay0",
                                      "AppLoaded", "GoalAchieved", "GoalAchieved1", "GoalAchieved"}));
    // Four of the six events change the record: the first session, the first load and both goals.
    // The repeated session and load change nothing, so they cause no write.
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "disk full"), 4u);
    EXPECT_TRUE(memory->values.empty());
}

} // namespace
