/*
 * Checks a single trail token by moving engine time in exact steps and reading its position, tasks
 * and children. The curve and rounding rules are tested as plain functions; flights and landings
 * run on a token in a loaded scene, where each starts a task that can be cancelled. The pool tests
 * build on the same fixture and add clones made from an inactive template, and the last test
 * drives a token through its debug component.
 */
#include "presentation/trails/TrailItemView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/tasks/CancellationToken.h"
#include "presentation/trails/TrailItemViewDebugger.h"
#include "tests/presentation/trails/TrailTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Trails::Testing {
namespace {

using namespace Platform::Engine;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

// One token in a scene at the origin.
class TrailItemViewTest : public Platform::Testing::EngineTest {
protected:
    TrailItemViewTest() {
        SceneManager::RegisterScene("Test", [](Scene&) {});
        SceneManager::LoadScene("Test");
        token = &BuildToken(GameObject::Create("Token"));
    }

    // Runs the movement's first frame, in which it reads where it starts.
    Task<> Fly(Vector3 to, float duration, float curving, Platform::Tasks::CancellationToken cancel = {}) {
        auto flight = token->FlyToAsync(to, duration, curving, cancel);
        // A zero step lets the start be read without using up flight time, so a later Step(0.5) is
        // exactly half of a one-second flight.
        Step(0.0);
        return flight;
    }

    Vector3 Where() const { return token->GetTransform().Position(); }

    TrailItemView* token = nullptr;
    SpritePtr sprite = Platform::Render::PlaceholderArt::CurrencyIcon(Platform::Render::PlaceholderArt::Currency::Hard);
};

struct MiddleCase {
    Vector3 from;
    Vector3 to;
    // Sideways offset of the middle point as a signed fraction of the distance travelled.
    float curving;
    Vector3 middle;
};

TEST(TrailCurveTest, TheMiddlePointLiesToTheRightOfTravelForPositiveCurving) {
    const MiddleCase cases[] = {
        // Length 4 to the right: 2 below the midpoint; negative curving bends the other way.
        {{0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, 0.5f, {2.f, -2.f, 0.f}},
        {{0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, -0.5f, {2.f, 2.f, 0.f}},
        // Travelling up, the right is +x; a fifth of a length of 10 off the line.
        {{0.f, 0.f, 0.f}, {0.f, 10.f, 0.f}, 0.2f, {2.f, 5.f, 0.f}},
        // Travelling left, the right is up; the start's depth is kept.
        {{6.f, 1.f, 3.f}, {2.f, 1.f, 3.f}, 0.25f, {4.f, 2.f, 3.f}},
        {{0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, 0.f, {2.f, 0.f, 0.f}},
        // No length: no side to bend to.
        {{1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, 0.5f, {1.f, 1.f, 0.f}},
    };
    for (const auto& c : cases) {
        // The cases agree with midpoint + curving * (dy, -dx). For the leftward one, d = (-4, 0)
        // gives 0.25 * (0, 4) = (0, 1), which lifts the midpoint (4, 1) to (4, 2).
        const auto middle = TrailItemView::CurveMiddle(c.from, c.to, c.curving);
        EXPECT_NEAR(middle.x, c.middle.x, 1e-5f) << c.curving;
        EXPECT_NEAR(middle.y, c.middle.y, 1e-5f) << c.curving;
        EXPECT_NEAR(middle.z, c.middle.z, 1e-5f) << c.curving;
    }
}

// 12.5 ms goes to 12 and 13.5 ms to 14. The float 0.0125f is slightly above 0.0125, so its product
// with 1000 is a true half only when rounded to single precision; in double it would come out
// above 12.5 and give 13. Negative and NaN durations mean no wait, and infinity is held at the
// largest 64-bit value, as casting it to an integer is undefined.
TEST(TrailCurveTest, TheLandingWaitIsTheDurationInWholeMillisecondsHalvesToEven) {
    const std::pair<float, std::int64_t> cases[] = {
        {0.25f, 250},
        {0.0125f, 12},
        {0.0135f, 14},
        {1.f, 1000},
        {0.f, 0},
        {-1.f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& [seconds, milliseconds] : cases) {
        EXPECT_EQ(TrailItemView::LandingMilliseconds(seconds), milliseconds) << seconds;
    }
}

TEST_F(TrailItemViewTest, AStraightFlightStartsSlowlyAndEndsOnTheTargetAtItsOwnDepth) {
    token->GetTransform().SetPosition({0.f, 0.f, 5.f});
    // Start and target differ in depth, 5 against -3, so a flight that took over the target's z
    // would fail below.
    auto flight = Fly({8.f, 0.f, -3.f}, 1.f, 0.f);
    Step(0.5);
    // A quadratic ease-in covers a quarter of the way in half the time.
    EXPECT_NEAR(Where().x, 2.f, 1e-3f);
    EXPECT_NEAR(Where().y, 0.f, 1e-5f);
    Step(0.5);
    ASSERT_TRUE(flight.IsCompleted());
    EXPECT_TRUE(flight.IsCompletedSuccessfully());
    EXPECT_NEAR(Where().x, 8.f, 1e-5f);
    EXPECT_FLOAT_EQ(Where().z, 5.f) << "a flight never changes depth";
    EXPECT_FALSE(token->IsMoving());
}

TEST_F(TrailItemViewTest, ABentFlightPassesThroughItsMiddlePointOnTheRight) {
    auto flight = Fly({4.f, 0.f, 0.f}, 1.f, 0.5f);
    // The middle point is halfway along the curve, reached at an eased progress of 1/2: t = sqrt(1/2).
    Step(std::sqrt(0.5));
    EXPECT_NEAR(Where().x, 2.f, 0.05f);
    EXPECT_NEAR(Where().y, -2.f, 0.05f);
    // Runs past the end, to about 1.7 s of a one-second flight, to show that the token stops on
    // the target.
    Step(1.0);
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_NEAR(Where().x, 4.f, 1e-4f);
    EXPECT_NEAR(Where().y, 0.f, 1e-4f);
}

TEST_F(TrailItemViewTest, ACancelledFlightJumpsToTheTargetAndEndsCancelled) {
    CancellationTokenSource cancel;
    auto flight = Fly({4.f, 4.f, 0.f}, 1.f, 0.3f, cancel.Token());
    Step(0.2);
    // No frame is stepped after this: the jump and the end of the task happen inside Cancel. At
    // 0.2 s the eased progress is only 0.04, so the token is still near its start before the jump.
    cancel.Cancel();
    ASSERT_TRUE(flight.IsCompleted());
    EXPECT_TRUE(flight.IsCanceled());
    EXPECT_NEAR(Where().x, 4.f, 1e-4f);
    EXPECT_NEAR(Where().y, 4.f, 1e-4f);
    EXPECT_FALSE(token->IsMoving());
}

TEST_F(TrailItemViewTest, ASpeedUpReachesTheRunningMovementAtOnce) {
    auto flight = Fly({8.f, 0.f, 0.f}, 1.f, 0.f);
    Step(0.25);
    // A scale read only at the start would leave the flight at 0.5 s after the next step, and
    // unfinished.
    token->SetTimeScale(3.f);
    // 0.25 s at speed 1 and 0.25 s at speed 3 make the whole second.
    Step(0.25);
    EXPECT_TRUE(flight.IsCompleted());
    EXPECT_FLOAT_EQ(token->TimeScale(), 3.f);
}

TEST_F(TrailItemViewTest, ALandingWithoutTemplateEndsAtOnceWithTheTokenHidden) {
    token->SetSprite(sprite);
    // With no animation to show, the one second asked for isn't waited out and the task is
    // complete on return.
    auto landing = token->LandAsync(nullptr, 1.f, {});
    EXPECT_TRUE(landing.IsCompleted());
    EXPECT_FALSE(token->Icon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(token->IsLanding());
}

TEST_F(TrailItemViewTest, TheLandingAnimationStaysForItsDurationOfScaledTime) {
    // This is the engine's scale, not the token's own. Measured in real time, the 0.13 s stepped
    // below would stay short of the 250 ms wait.
    Time::SetTimeScale(2.f);
    auto landing = token->LandAsync(LandingTemplate(), 0.25f, {});
    ASSERT_NE(token->GetTransform().Find("Landing"), nullptr) << "made under the token, where it landed";
    EXPECT_TRUE(token->IsLanding());
    Step(0.12); // 240 ms of game time
    EXPECT_FALSE(landing.IsCompleted());
    Step(0.01); // 260 ms
    ASSERT_TRUE(landing.IsCompleted());
    EXPECT_TRUE(landing.IsCompletedSuccessfully());
    EXPECT_EQ(token->GetTransform().Find("Landing"), nullptr);
    EXPECT_FALSE(token->IsLanding());
}

TEST_F(TrailItemViewTest, ACancelledLandingEndsEarlyAndRemovesItsAnimation) {
    CancellationTokenSource cancel;
    auto landing = token->LandAsync(LandingTemplate(), 5.f, cancel.Token());
    Step();
    cancel.Cancel();
    ASSERT_TRUE(landing.IsCompleted());
    EXPECT_TRUE(landing.IsCanceled());
    EXPECT_EQ(token->GetTransform().Find("Landing"), nullptr);
}

// The pool's return, on tokens cloned from a template under a root.
class TrailItemPoolTest : public TrailItemViewTest {
protected:
    TrailItemPoolTest() {
        auto& root = GameObject::Create("Pool");
        root.GetTransform().SetPosition({100.f, 0.f, 0.f});
        auto& original = GameObject::Create("TokenTemplate");
        // The template stays inactive, so it is no token in play itself; Spawn has to hand out
        // active tokens all the same.
        original.SetActive(false);
        Ref<TrailItemView> templateView = &BuildToken(original);
        pool.Configure(
            [templateView](Transform* parent) -> TrailItemView& {
                return Templates::Instantiate(*templateView, parent);
            },
            &root.GetTransform(), 2);
    }

    TrailItemView::Pool pool;
};

TEST_F(TrailItemPoolTest, AReturnedTokenIsResetForItsNextUse) {
    auto& item = pool.Spawn();
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
    // Shape, speed, parent, place and size are changed and a landing is left running, so that
    // these checks on the reset can't pass by default. The shape and the landing animation both
    // come from the template named "Landing", so the later Find by that name covers the two.
    item.SetTemplate(LandingTemplate());
    item.SetTimeScale(4.f);
    item.GetTransform().SetParent(&token->GetTransform(), true);
    item.GetTransform().SetLocalPosition({3.f, 3.f, 0.f});
    item.GetTransform().SetLocalScale({2.f, 2.f, 1.f});
    auto landing = item.LandAsync(LandingTemplate(), 10.f, {});

    ASSERT_TRUE(pool.Despawn(item));
    EXPECT_TRUE(landing.IsCompleted()) << "the landing is cut short";
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
    EXPECT_EQ(item.GetTransform().Parent(), pool.Root());
    EXPECT_EQ(item.GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_EQ(item.GetTransform().LocalScale(), Vector3::One());
    EXPECT_FLOAT_EQ(item.TimeScale(), 1.f);
    EXPECT_EQ(item.TemplateInstance(), nullptr);
    EXPECT_EQ(item.GetTransform().Find("Landing"), nullptr);
    EXPECT_EQ(item.Icon->Sprite, nullptr);
    EXPECT_TRUE(item.Icon->GetGameObject().ActiveSelf()) << "back in the sprite form";
}

TEST_F(TrailItemPoolTest, ATokenShapedFromATemplateAndReusedAsASpriteShowsNoLeftover) {
    auto& item = pool.Spawn();
    item.SetTemplate(LandingTemplate());
    ASSERT_NE(item.TemplateInstance(), nullptr);
    // Taking a template's shape hides the icon, so the return has to drop the instance and show
    // the icon again, or the next sprite user would get the old shape or an invisible sprite.
    EXPECT_FALSE(item.Icon->GetGameObject().ActiveSelf());
    pool.Despawn(item);
    Step();

    auto& again = pool.Spawn();
    again.SetSprite(sprite);
    EXPECT_EQ(again.GetTransform().Find("Landing"), nullptr);
    EXPECT_EQ(again.Icon->Sprite, sprite);
    EXPECT_TRUE(again.Icon->GetGameObject().ActiveSelf());
}

TEST_F(TrailItemViewTest, TheDebuggerFliesItsTokenAndSaysWhenItArrives) {
    Platform::Testing::LogCapture log;
    auto& target = GameObject::Create("Target");
    target.GetTransform().SetPosition({5.f, 0.f, 0.f});
    auto& debugger = GameObject::Create("Debugger").AddComponent<TrailItemViewDebugger>();
    debugger.TrailItem = token;
    debugger.Target = &target.GetTransform();
    debugger.Duration = 1.f;
    debugger.FlyTo();
    Step(0.0);
    Step(0.5);
    debugger.SpeedUp();
    EXPECT_FLOAT_EQ(token->TimeScale(), 3.f);
    // A second flight replaces the first, which ends without a word.
    debugger.FlyTo();
    Step(0.0);
    Step(1.0);
    EXPECT_NEAR(Where().x, 5.f, 1e-4f);
    // Both flights head for the same target, so the position can't tell them apart; the message
    // count shows that just one reported.
    EXPECT_EQ(log.Count(TrailItemViewDebugger::ReachedTargetMessage), 1u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Trails::Testing
