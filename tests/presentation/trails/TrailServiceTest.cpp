/*
 * Sends trails through the service that the project context builds and checks their timing by
 * stepping the engine clock. A trail splits its duration into launches, a scatter and a flight;
 * its handle stays in the active list until the last token is done, while the tokens come from a
 * shared pool and return to it. The returned task ends with the last launch, or with the last
 * landing when the caller asks to wait. Many step sizes are chosen to stop the clock between two
 * such moments.
 */
#include "platform/core/Exceptions.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/TrailHandle.h"
#include "presentation/trails/TrailServiceDebugger.h"
#include "tests/presentation/trails/TrailTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Trails::Testing {
namespace {

using namespace Platform::Engine;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

struct ScheduleCase {
    const char* name;
    std::int32_t amount;
    TrailConfig config;
    std::int32_t tokens;
    float spawnDelay;
    float explosion;
    float flight;
};

TEST(TrailScheduleTest, TheLaunchesAndTravelTimesFitTheDuration) {
    // (duration, curving, spawn share, radius, explosion share, max delay, max amount)
    const ScheduleCase cases[] = {
        {"the worked example", 10, {1.f, 0.f, 0.5f, 1.f, 0.3f, 0.1f, 20}, 10, 0.05f, 0.15f, 0.35f},
        {"the pause is bounded", 10, {1.f, 0.f, 0.5f, 1.f, 0.3f, 0.02f, 20}, 10, 0.02f, 0.15f, 0.35f},
        {"a negative bound counts as positive", 10, {1.f, 0.f, 0.5f, 0.f, 0.f, -0.02f, 20}, 10, 0.02f, 0.f, 0.5f},
        {"at most MaxAmount tokens", 30, {2.f, 0.f, 0.5f, 0.f, 0.f, 1.f, 20}, 20, 0.05f, 0.f, 1.f},
        // One token may spend at most half of the time leaving: n / (n + 1).
        {"one token", 1, {1.f, 0.f, 1.f, 0.f, 0.f, 1.f, 20}, 1, 0.5f, 0.f, 0.5f},
        {"all at once", 5, {1.f, 0.f, -1.f, 0.f, 0.f, 1.f, 20}, 5, 0.f, 0.f, 1.f},
        {"one per frame", 5, {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 20}, 5, 0.f, 0.f, 1.f},
        {"a share above 1 is 1", 4, {1.f, 0.f, 1.f, 0.f, 2.f, 1.f, 20}, 4, 0.2f, 0.2f, 0.f},
        {"nothing asked", 0, {1.f, 0.f, 0.5f, 0.f, 0.f, 1.f, 20}, 0, 0.f, 0.f, 0.f},
        {"less than nothing", -3, {1.f, 0.f, 0.5f, 0.f, 0.f, 1.f, 20}, 0, 0.f, 0.f, 0.f},
    };
    for (const auto& c : cases) {
        // The constructor alone works out the schedule, so no frame is needed. Four tokens at
        // share 1 get 0.8 s / 4 = 0.2 s; the scatter share of 2 counts as 1, takes the remaining
        // 0.2 s and leaves no flight.
        TrailHandle handle(nullptr, c.config, TrailArgs(SpritePtr(), c.amount, {}, {}), {});
        EXPECT_EQ(handle.ItemLeft(), c.tokens) << c.name;
        EXPECT_EQ(handle.ItemLeftToSpawn(), c.tokens) << c.name;
        EXPECT_FLOAT_EQ(handle.SpawnDelay(), c.spawnDelay) << c.name;
        EXPECT_FLOAT_EQ(handle.ExplosionDuration(), c.explosion) << c.name;
        EXPECT_FLOAT_EQ(handle.FlightDuration(), c.flight) << c.name;
    }
}

// Counts what the callers hear.
struct Landings {
    int items = 0;
    int all = 0;

    ItemLandedCallback Item() {
        return [this](CancellationToken) {
            ++items;
            return Platform::Tasks::CompletedTask();
        };
    }
    AllItemsLandedCallback All() {
        return [this] { ++all; };
    }
};

TEST_F(TrailServiceTest, TokensLeaveOneByOneAndTheCallersHearEveryLandingAndTheEndOnce) {
    Landings landings;
    auto sent = trails->SendTrail(sprite, 30, {0.f, 0.f, 0.f}, {400.f, 0.f, 0.f}, CancellationToken(), landings.Item(),
                                  landings.All());
    ASSERT_EQ(trails->ActiveTrails().size(), 1u);
    const auto handle = trails->ActiveTrails().front();
    EXPECT_EQ(handle->ItemLeft(), 20) << "30 asked, 20 at the most";
    EXPECT_EQ(handle->SpawnedCount(), 1u) << "the first leaves at once";
    EXPECT_FLOAT_EQ(handle->SpawnDelay(), 0.025f);
    // Just over the 0.025 s pause (half a second over 20 tokens), so each frame lets one token go.
    Step(0.026);
    EXPECT_EQ(handle->SpawnedCount(), 2u);
    // Brings the clock to about 0.81 s. The last launch comes after 19 pauses, near 0.49 s, and
    // lands 0.5 s later, so here the launches are over and the trail isn't.
    StepFrames(30, 0.026);
    // Every token has left; the trail's task ended with the last launch, before the landings.
    EXPECT_TRUE(sent.IsCompleted());
    EXPECT_EQ(landings.all, 0);
    StepFrames(40, 0.025);
    EXPECT_EQ(landings.items, 20);
    EXPECT_EQ(landings.all, 1);
    EXPECT_TRUE(trails->ActiveTrails().empty());
    EXPECT_EQ(pool->NumActive(), 0u) << "every token is back in the pool";
    // The first token is back after 0.5 s at the soonest, later than the last launch, so none
    // could be used twice.
    EXPECT_EQ(pool->NumTotal(), 20u) << "the pool grew to the burst";
}

TEST_F(TrailServiceTest, WaitingForTheLandingsEndsTheTaskAfterTheLastOne) {
    Landings landings;
    auto sent = trails->SendTrail(sprite, 3, {0.f, 0.f, 0.f}, {100.f, 0.f, 0.f}, CancellationToken(), landings.Item(),
                                  landings.All(), 0.f, nullptr, LandingTemplate(), 0.2f, true);
    // Three tokens would be 0.167 s apart but the 0.1 s cap holds, so the last leaves at about 0.2
    // s, arrives at 0.7 s and shows its landing until 0.9 s. This stops at 0.75 s and the next
    // steps at 1.05 s.
    StepFrames(30, 0.025);
    EXPECT_EQ(landings.all, 0) << "the landing animations are still shown";
    EXPECT_FALSE(sent.IsCompleted());
    StepFrames(12, 0.025);
    EXPECT_EQ(landings.all, 1);
    ASSERT_TRUE(sent.IsCompleted());
    EXPECT_TRUE(sent.IsCompletedSuccessfully());
}

TEST_F(TrailServiceTest, ANegativeSpawnShareLaunchesEveryTokenAtOnceAndAZeroShareOnePerFrame) {
    // Zero and negative shares both give a pause of 0; what differs is that a negative one
    // launches everything inside the SendTrail call, while zero waits for a frame between tokens.
    const TrailConfig allAtOnce{1.f, 0.f, -1.f, 0.f, 0.f, 1.f, 20};
    auto sent = trails->SendTrail(sprite, 5, {}, {10.f, 0.f, 0.f}, allAtOnce, CancellationToken());
    EXPECT_TRUE(sent.IsCompleted());
    EXPECT_EQ(trails->ActiveTrails().front()->SpawnedCount(), 5u);

    const TrailConfig perFrame{1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 20};
    auto spread = trails->SendTrail(sprite, 3, {}, {10.f, 0.f, 0.f}, perFrame, CancellationToken());
    const auto handle = trails->ActiveTrails().back();
    EXPECT_EQ(handle->SpawnedCount(), 1u);
    Step();
    EXPECT_EQ(handle->SpawnedCount(), 2u);
    Step();
    EXPECT_EQ(handle->SpawnedCount(), 3u);
    EXPECT_TRUE(spread.IsCompleted());
}

TEST_F(TrailServiceTest, ATrailCancelledBeforeEveryTokenLeftStillEndsOnceAndReturnsItsTokens) {
    for (const bool wait : {false, true}) {
        Landings landings;
        CancellationTokenSource cancel;
        auto sent = trails->SendTrail(sprite, 10, {}, {100.f, 0.f, 0.f}, cancel.Token(), landings.Item(),
                                      landings.All(), 0.f, nullptr, nullptr, 0.f, wait);
        // At 0.05 s apart, about four of ten have left by 0.15 s and none has landed, as a flight
        // takes 0.5 s.
        StepFrames(3, 0.05);
        ASSERT_EQ(trails->ActiveTrails().size(), 1u);
        EXPECT_GT(trails->ActiveTrails().front()->ItemLeftToSpawn(), 0);
        cancel.Cancel();
        ASSERT_TRUE(sent.IsCompleted()) << wait;
        EXPECT_TRUE(sent.IsCanceled()) << wait;
        EXPECT_EQ(landings.all, 1) << wait;
        EXPECT_EQ(landings.items, 0) << "tokens cut short add nothing";
        EXPECT_TRUE(trails->ActiveTrails().empty()) << wait;
        EXPECT_EQ(pool->NumActive(), 0u) << wait;
        StepFrames(40, 0.05);
        EXPECT_EQ(landings.all, 1) << "and never again";
    }
}

TEST_F(TrailServiceTest, NoTokensCompleteAtOnce) {
    for (const std::int32_t amount : {0, -5}) {
        Landings landings;
        // With the wait flag set and no token, there is no landing that could end the task, so the
        // call has to end it itself.
        auto sent = trails->SendTrail(sprite, amount, {}, {100.f, 0.f, 0.f}, CancellationToken(), landings.Item(),
                                      landings.All(), 0.f, nullptr, nullptr, 0.f, true);
        EXPECT_TRUE(sent.IsCompleted()) << amount;
        EXPECT_TRUE(sent.IsCompletedSuccessfully()) << amount;
        EXPECT_EQ(landings.all, 1) << amount;
        EXPECT_EQ(pool->NumActive(), 0u);
        EXPECT_TRUE(trails->ActiveTrails().empty());
    }
}

TEST_F(TrailServiceTest, AFailingTokenEndsTheWaitWhileTheOthersStillLand) {
    Platform::Testing::LogCapture log;
    int landed = 0;
    int all = 0;
    auto sent = trails->SendTrail(
        sprite, 4, {}, {100.f, 0.f, 0.f}, CancellationToken(),
        [&landed](CancellationToken) {
            if (++landed == 2) {
                throw Platform::Core::InvalidOperationException("the counter broke");
            }
            return Platform::Tasks::CompletedTask();
        },
        [&all] { ++all; }, 0.f, nullptr, nullptr, 0.f, true);
    // All four leave within 0.375 s; each flies 0.5 s, so the second lands after the last has left.
    while (landed < 2) {
        Step(0.01);
    }
    ASSERT_TRUE(sent.IsCompleted());
    EXPECT_TRUE(sent.IsFaulted());
    EXPECT_EQ(log.Count("the counter broke"), 1u);
    EXPECT_EQ(all, 0);
    StepFrames(60, 0.02);
    EXPECT_EQ(landed, 4);
    // The failed token still counts as done; otherwise the trail would stay active and its end
    // never be heard.
    EXPECT_EQ(all, 1);
    EXPECT_TRUE(trails->ActiveTrails().empty());
}

TEST_F(TrailServiceTest, ASpeedUpActsOnceOnTheTrailsInTheAirOnly) {
    auto first = trails->SendTrail(sprite, 10, {}, {100.f, 0.f, 0.f}, CancellationToken());
    const auto running = trails->ActiveTrails().front();
    trails->SpeedUp();
    // The second call leaves the speed at 2, not 4: the scale is set, not multiplied.
    trails->SpeedUp();
    EXPECT_FLOAT_EQ(running->TimeScale(), 2.f);
    // The pauses are halved: the other nine leave within 9 x 0.025 s.
    StepFrames(9, 0.026);
    EXPECT_EQ(running->ItemLeftToSpawn(), 0);
    EXPECT_TRUE(first.IsCompleted());
    // At double speed a flight lasts 0.25 s, so at 0.234 s even the first token is still in the
    // air. Stepping further would return tokens to the pool, which resets their scale to 1.
    for (const auto& item : pool->Root()->GetGameObject().GetComponentsInChildren<TrailItemView>()) {
        EXPECT_FLOAT_EQ(item->TimeScale(), 2.f);
    }

    auto later = trails->SendTrail(sprite, 2, {}, {100.f, 0.f, 0.f}, CancellationToken());
    EXPECT_FLOAT_EQ(trails->ActiveTrails().back()->TimeScale(), 1.f) << "a trail sent afterwards runs normally";
}

TEST_F(TrailServiceTest, ADurationAboveZeroReplacesTheDefaultOne) {
    // With one token the spawn share of 0.5 leaves half of the duration for the flight: 0.5 s of
    // the default 1 s, 1.25 s of 2.5 s.
    const std::pair<float, float> cases[] = {{0.f, 0.5f}, {-1.f, 0.5f}, {2.5f, 1.25f}};
    for (const auto& [duration, flight] : cases) {
        auto sent = trails->SendTrail(sprite, 1, {}, {100.f, 0.f, 0.f}, CancellationToken(), {}, {}, duration);
        EXPECT_FLOAT_EQ(trails->ActiveTrails().back()->FlightDuration(), flight) << duration;
    }
}

TEST_F(TrailServiceTest, ScreenPointsGoThroughTheParentsCameraElseTheConfiguredOneElseStayAsTheyAre) {
    Vector3 from;
    Vector3 to;
    trails->ConvertScreenToWorldPoints({10.f, 20.f, 5.f}, {30.f, 40.f, 5.f}, nullptr, from, to);
    EXPECT_EQ(from, Vector3(10.f, 20.f, 5.f));
    EXPECT_EQ(to, Vector3(30.f, 40.f, 5.f));

    auto& cameraObject = GameObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0.f, 0.f, -10.f});
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& child = GameObject::Create("Under", cameraObject);
    // The camera sits on an ancestor of the parent passed in, so it has to be found by looking
    // upwards.
    trails->ConvertScreenToWorldPoints({540.f, 960.f, 10.f}, {0.f, 0.f, 10.f}, &child.GetTransform(), from, to);
    EXPECT_EQ(from, camera.ScreenToWorldPoint({540.f, 960.f, 10.f}));
    EXPECT_EQ(to, camera.ScreenToWorldPoint({0.f, 0.f, 10.f}));
}

TEST_F(TrailServiceTest, TokensScatterAroundTheStartBeforeTheyFlyToTheTarget) {
    const TrailConfig scatter{1.f, 0.2f, -1.f, 50.f, 0.5f, 1.f, 20};
    auto sent = trails->SendTrail(sprite, 6, {500.f, 500.f, 0.f}, {900.f, 500.f, 0.f}, scatter, CancellationToken());
    Step(0.0);
    // Ends the scatter, which takes half of the second because the launches take no time. The
    // other 0.5 s is the flight, covered by the 0.75 s stepped at the end.
    Step(0.5);
    for (const auto& item : pool->Root()->GetGameObject().GetComponentsInChildren<TrailItemView>()) {
        const auto at = item->GetTransform().Position();
        EXPECT_LE(Vector3::Distance(at, {500.f, 500.f, 0.f}), 50.001f);
    }
    EXPECT_EQ(pool->NumActive(), 6u);
    StepFrames(3, 0.25);
    EXPECT_EQ(pool->NumActive(), 0u) << "landed and back in the pool";
}

TEST_F(TrailServiceTest, TheDebuggerSendsTestTrailsAndCancelsThemAll) {
    auto& debugger = GameObject::Create("Debugger").AddComponent<TrailServiceDebugger>();
    Project().Resolve<Platform::Di::Instantiator>()->InjectGameObject(debugger.GetGameObject());
    debugger.Icon = sprite;
    debugger.Config = DefaultConfig;
    debugger.Amount = 5;
    debugger.ToScreen = {100.f, 0.f, 0.f};
    debugger.SendTrailWithIcon();
    debugger.SendTrailWithIcon();
    EXPECT_EQ(trails->ActiveTrails().size(), 2u);
    debugger.SpeedUp();
    EXPECT_FLOAT_EQ(trails->ActiveTrails().front()->TimeScale(), 2.f);
    debugger.Cancel();
    EXPECT_TRUE(trails->ActiveTrails().empty());
    // A cancelled source stays cancelled, so reusing it would end this trail at once.
    debugger.SendTrailWithIcon();
    EXPECT_EQ(trails->ActiveTrails().size(), 1u) << "a new source for the next ones";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Trails::Testing
