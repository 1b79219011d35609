/*
 * Checks how Animation plays clips on one object, using clips that write their own time into the
 * object's x, so a position read after stepping shows which time was applied. The fixture gives a
 * test a fresh object and component; the test adds clips, plays or samples them, then advances the
 * engine in frames of 1/60 second. The last test works from a detached template instead, because
 * it is about what a copy takes over.
 */
#include "platform/anim/Animation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Platform::Engine;
using namespace Platform::Anim;

// A clip that moves its object's x from 0 to its length in seconds.
std::shared_ptr<const AnimationClip> Slide(const char* name, float length, WrapMode wrap = WrapMode::Once) {
    return std::make_shared<AnimationClip>(
        name, length,
        [](GameObject& object, float t) {
            object.GetTransform().SetLocalPosition({t, 0.f, 0.f});
        },
        wrap);
}

class AnimationTest : public Platform::Testing::EngineTest {
protected:
    GameObject& object = GameObject::Create("object");
    Animation& animation = object.AddComponent<Animation>();
    float X() const { return object.GetTransform().LocalPosition().x; }
};

TEST_F(AnimationTest, AOnceClipPlaysToItsEndShowsTheLastPoseAndStops) {
    animation.AddClip(Slide("in", 0.5f));
    EXPECT_TRUE(animation.Play("in"));
    // 15 frames are 0.25 s. The next 16 bring the total to about 0.517 s, past the end, and x must
    // then be exactly 0.5 rather than the overshoot.
    StepFrames(15);
    EXPECT_NEAR(X(), 0.25f, 1e-3f);
    EXPECT_TRUE(animation.IsPlaying("in"));
    StepFrames(16);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(AnimationTest, BackwardsFromTheEndStopsOnTheFirstPose) {
    auto& state = animation.AddClip(Slide("in", 0.5f));
    state.Speed = -1.f;
    // Play has to keep this time, since a state at 0 with speed -1 has nothing left to play. From
    // 0.5 s, 15 frames lead back to 0.25.
    state.SetNormalizedTime(1.f);
    animation.Play("in");
    StepFrames(15);
    EXPECT_NEAR(X(), 0.25f, 1e-3f);
    StepFrames(16);
    EXPECT_FLOAT_EQ(X(), 0.f);
    EXPECT_FALSE(state.Enabled);
}

TEST_F(AnimationTest, ALoopWrapsAndPlayStopsTheOthers) {
    animation.AddClip(Slide("spin", 0.5f, WrapMode::Loop));
    animation.AddClip(Slide("other", 1.f));
    animation.Play("other");
    StepFrames(6);
    animation.Play("spin");
    EXPECT_FALSE(animation.IsPlaying("other"));
    EXPECT_FLOAT_EQ(animation.GetState("other")->Time, 0.f) << "a stopped state rewinds";
    // 45 frames are 0.75 s, which wraps to 0.25 in a clip of 0.5 s.
    StepFrames(45);
    EXPECT_NEAR(X(), 0.25f, 1e-3f);
    EXPECT_TRUE(animation.IsPlaying("spin"));
    EXPECT_FALSE(animation.Play("missing"));
}

TEST_F(AnimationTest, SampleAppliesEnabledStatesWithWeightOnly) {
    auto& state = animation.AddClip(Slide("in", 1.f));
    state.Time = 0.75f;
    state.Enabled = true;
    animation.Sample();
    EXPECT_FLOAT_EQ(X(), 0.f) << "weight 0 shows nothing";
    state.Weight = 1.f;
    animation.Sample();
    EXPECT_FLOAT_EQ(X(), 0.75f);
}

TEST_F(AnimationTest, TheDefaultClipPlaysOnStartAndACopyHasTheClipsButPlaysNothing) {
    auto root = GameObject::CreateDetached("template");
    auto& original = root->AddComponent<Animation>();
    original.Clip = Slide("idle", 1.f, WrapMode::Loop);
    original.AddClip(original.Clip);
    original.AddClip(Slide("hit", 0.2f));
    auto& copy = Templates::Instantiate(original);
    EXPECT_EQ(copy.GetClipCount(), 2u);
    EXPECT_FALSE(copy.IsPlaying());
    // Instantiate starts nothing by itself; the automatic play comes with this step.
    Step();
    EXPECT_TRUE(copy.IsPlaying("idle"));

    copy.PlayAutomatically = false;
    auto& quiet = Templates::Instantiate(copy);
    Step();
    EXPECT_FALSE(quiet.IsPlaying());
}

} // namespace
