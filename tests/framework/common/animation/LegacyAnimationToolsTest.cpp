/*
 * Checks helpers for the legacy animation component that either jump a clip to its end pose or
 * play it as an awaitable task. The door's x position mirrors clip time, so a single number shows
 * how far the clip has got. Playing forwards or in reverse, cancelling and destroying the object
 * are each followed by stepped frames at 60 per second.
 */
#include "framework/common/animation/LegacyAnimationTools.h"

#include "platform/anim/Animation.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Anim::Animation;
using Platform::Anim::AnimationClip;
using Platform::Tasks::CancellationTokenSource;

// A door whose clip swings its x from 0 (closed) to 1 (open) over half a second.
class LegacyAnimationToolsTest : public Platform::Testing::EngineTest {
protected:
    // These three members depend on their order: the component is added to door, and open refers
    // to the state that adding the clip returns. All are references, so they dangle once the door
    // is destroyed.
    GameObject& door = GameObject::Create("door");
    Animation& animation = door.AddComponent<Animation>();
    Platform::Anim::AnimationState& open =
        animation.AddClip(std::make_shared<AnimationClip>("open", 0.5f, [](GameObject& o, float t) {
            // Clip time runs from 0 to 0.5, so dividing by 0.5 gives an x from 0 to 1.
            o.GetTransform().SetLocalPosition({t / 0.5f, 0.f, 0.f});
        }));

    float X() const { return door.GetTransform().LocalPosition().x; }
};

// The pose is applied within the call and the state is then left disabled, so later frames don't
// move the door. A missing clip name or a null component does nothing.
TEST_F(LegacyAnimationToolsTest, ForceForwardStateShowsTheEndPoseOfTheDirection) {
    LegacyAnimationTools::ForceForwardState(&animation, "open");
    EXPECT_FLOAT_EQ(X(), 1.f);
    EXPECT_FALSE(open.Enabled);
    EXPECT_FLOAT_EQ(open.Weight, 1.f);

    LegacyAnimationTools::ForceForwardState(&animation, &open, true);
    EXPECT_FLOAT_EQ(X(), 0.f) << "reversed, the end is the start pose";
    EXPECT_FLOAT_EQ(open.Speed, -1.f);
    EXPECT_FALSE(open.Enabled);
    LegacyAnimationTools::ForceForwardState(&animation, "missing");
    LegacyAnimationTools::ForceForwardState(nullptr, "open");
}

TEST_F(LegacyAnimationToolsTest, PlayStateAsyncPlaysAndWaitsAFramePlusTheClip) {
    auto task = LegacyAnimationTools::PlayStateAsync(&animation, "open");
    // The state is switched on by the call itself, before any frame runs; 15 frames later the
    // half-second clip is halfway, at x = 0.5.
    EXPECT_TRUE(open.Enabled);
    StepFrames(15);
    EXPECT_NEAR(X(), 0.5f, 1e-3f);
    StepFrames(15);
    EXPECT_FALSE(task.IsCompleted()) << "one frame plus the clip's half second";
    Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(X(), 1.f);
    EXPECT_FALSE(open.Enabled);
}

TEST_F(LegacyAnimationToolsTest, ACancelledPlayFinalizesOnlyWhenAsked) {
    struct Case {
        bool reverse;
        bool finalize;
        float x;
    };
    // In reverse the door goes from 1 to 0, so 15 frames leave it at 0.5. Finalizing then jumps to
    // the end of the direction, 0 in reverse and 1 forwards, while the middle case stays where the
    // cancellation caught it.
    for (const auto& c : {Case{true, true, 0.f}, Case{true, false, 0.5f}, Case{false, true, 1.f}}) {
        // A source stays cancelled once used, so each case needs a new one.
        CancellationTokenSource source;
        auto task = LegacyAnimationTools::PlayStateAsync(&animation, "open", c.reverse, c.finalize, source.Token());
        StepFrames(15);
        source.Cancel();
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_NEAR(X(), c.x, 1e-3f) << c.reverse << c.finalize;
        EXPECT_FALSE(open.Enabled);
        // 30 frames are the clip's full length, enough for a state still playing to move the door.
        StepFrames(30);
        EXPECT_NEAR(X(), c.x, 1e-3f) << "nothing plays after the cancellation";
    }
}

TEST_F(LegacyAnimationToolsTest, NothingToPlayCompletesAtOnceAndADestroyedAnimationIsLeftAlone) {
    EXPECT_TRUE(LegacyAnimationTools::PlayStateAsync(&animation, "missing").IsCompletedSuccessfully());
    EXPECT_TRUE(LegacyAnimationTools::PlayStateAsync(nullptr, "open").IsCompletedSuccessfully());

    auto task = LegacyAnimationTools::PlayStateAsync(&animation, &open);
    Step();
    // The door goes away after one frame of play. The 40 frames exceed the 31 a full play takes,
    // and the task must end normally, neither failing nor touching the destroyed state. X() can't
    // be read from here on.
    Destroy(door);
    StepFrames(40);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

} // namespace
