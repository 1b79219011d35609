/*
 * Checks a service that raises events about once per second of game time, and the clock and life
 * times that depend on the current time. Tests step the engine and then call Tick by hand, since
 * the service moves only when told to. A tick first calls the BeforeOneSecondTick handlers and
 * then those of TimedExecution::OneSecondTicked, and both see one common tick time. Game time
 * follows the time scale, while the server clock follows real time.
 */
#include "framework/common/bases/LifeTime.h"
#include "framework/customtime/CustomTimeService.h"
#include "framework/customtime/ServerTime.h"
#include "framework/customtime/TimedExecution.h"
#include "platform/engine/Time.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Quillmoor::Fablegrove::CustomTime;
using Quillmoor::Fablegrove::Common::LifeTime;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

namespace {
// The data folder is declared before the service, so it exists first and is removed last.
class CustomTimeServiceTest : public Platform::Testing::EngineTest {
protected:
    Platform::Testing::TempDataFolder data;
    CustomTimeService service;
};
} // namespace

TEST_F(CustomTimeServiceTest, TicksWhenASecondOfGameTimeHasPassedSinceTheLastTick) {
    service.Initialize();
    std::vector<float> ticks;
    auto sub = service.BeforeOneSecondTick.Subscribe([&] { ticks.push_back(Platform::Engine::Time::GameTime()); });
    // Frames at 0.6, 1.1, 1.9 and 2.2 seconds.
    for (double dt : {0.6, 0.5, 0.8, 0.3}) {
        Step(dt);
        service.Tick();
    }
    // The first tick falls at 1.1, the first frame past one second. At 1.9 only 0.8 has passed
    // since then, so nothing happens; at 2.2 it is 1.1, which gives the second tick.
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_NEAR(ticks[0], 1.1f, 1e-5);
    EXPECT_NEAR(ticks[1], 2.2f, 1e-5);
}

TEST_F(CustomTimeServiceTest, NoTickWhileTimeIsStopped) {
    service.Initialize();
    int ticks = 0;
    auto sub = TimedExecution::OneSecondTicked().Subscribe([&] { ++ticks; });
    // With a scale of 0, ten steps of 0.5 add no game time, so the second is never reached.
    engine.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) {
        Step(0.5);
        service.Tick();
    }
    EXPECT_EQ(ticks, 0);
}

TEST_F(CustomTimeServiceTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    Platform::Testing::LogCapture capture;
    service.Initialize();
    std::vector<std::string> calls;
    std::vector<DateTime> seenNow;
    auto a = service.BeforeOneSecondTick.Subscribe([&] {
        calls.push_back("model 1");
        seenNow.push_back(service.OneSecondTickNow());
    });
    // Sits between two working handlers, so the test shows that an exception stops neither the
    // next handler of this event nor the event that follows.
    auto b = service.BeforeOneSecondTick.Subscribe([] { throw std::runtime_error("recharge failed"); });
    auto c = service.BeforeOneSecondTick.Subscribe([&] { calls.push_back("model 2"); });
    auto d = TimedExecution::OneSecondTicked().Subscribe([&] {
        calls.push_back("view");
        seenNow.push_back(service.OneSecondTickNow());
    });
    Step(1.0);
    service.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"model 1", "model 2", "view"}));
    EXPECT_EQ(capture.Count("[Exception] [System] std::runtime_error: recharge failed"), 1u);
    ASSERT_EQ(seenNow.size(), 2u);
    // The handlers of both events must read the same tick time, and as no step follows, it also
    // equals Now.
    EXPECT_EQ(seenNow[0], seenNow[1]);
    EXPECT_EQ(seenNow[0], service.Now());
}

TEST_F(CustomTimeServiceTest, TheTickTimeStaysBetweenTicksWhileNowMovesOn) {
    service.Initialize();
    // Before the first tick the value is DateTime::MinValue, so a reader must not take it for a
    // real time.
    EXPECT_EQ(service.OneSecondTickNow(), DateTime::MinValue) << "no tick yet";
    Step(1.0);
    service.Tick();
    const DateTime ticked = service.Now();
    EXPECT_EQ(service.OneSecondTickNow(), ticked);
    Step(0.5);
    service.Tick();
    // Half a second moves Now, but the tick time waits until the second half completes a full
    // second.
    EXPECT_EQ(service.Now(), ticked.AddMilliseconds(500));
    EXPECT_EQ(service.OneSecondTickNow(), ticked) << "half a second: no tick";
    Step(0.5);
    service.Tick();
    EXPECT_EQ(service.OneSecondTickNow(), ticked.AddSeconds(1));
}

TEST_F(CustomTimeServiceTest, TheClockAdvancesWithRealTimeOnly) {
    const DateTime start(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);
    ServerTime clock;
    clock.UpdateServerTime(start);
    engine.SetTimeScale(0);
    Step(1.2345);
    // 1.2345 seconds are 1234.5 milliseconds, and the clock shows 1235. A time scale of 0 does not
    // hold it back.
    EXPECT_EQ(clock.Now(), start.AddMilliseconds(1235));
    // Real time passes here without a frame, and the clock must still follow: 1235 + 60000 =
    // 61235.
    engine.AdvanceRealtime(60);
    EXPECT_EQ(clock.Now(), start.AddMilliseconds(61235));
}

TEST_F(CustomTimeServiceTest, LifeTimesCompareByTimeLeft) {
    const DateTime start(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);
    const auto clock = std::make_shared<Quillmoor::Fablegrove::Testing::FakeGameClock>(start);
    const LifeTime ended(start.AddSeconds(-5), clock);
    const LifeTime endedEarlier(start.AddSeconds(-50), clock);
    const LifeTime inTen(start.AddSeconds(10), clock);
    const LifeTime inFive(start.AddSeconds(5), clock);
    EXPECT_TRUE(ended.Expired());
    EXPECT_EQ(ended.TimeLeft(), Platform::Core::TimeSpan::Zero);
    // Time left stops at zero, so two life times that ended 5 and 50 seconds ago compare as equal.
    EXPECT_TRUE(ended == endedEarlier);
    EXPECT_FALSE(inTen.Expired());
    EXPECT_EQ(inTen.TimeLeft().TotalSeconds(), 10.0);
    EXPECT_TRUE(inTen > inFive);
    EXPECT_TRUE(inFive < inTen);
    EXPECT_NE(inTen.ToString().find("TimeLeft: 00:00:10"), std::string::npos) << inTen.ToString();
}
