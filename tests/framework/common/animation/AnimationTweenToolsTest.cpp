/*
 * Checks that an animation clip can be played as a tween and that several tweens can be joined
 * into one sequence. Both tests start the tween, step the engine at 60 frames per second and
 * compare positions part-way through.
 */
#include "framework/common/animation/AnimationTweenTools.h"

#include "platform/anim/AnimationClip.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using namespace Platform::Tween;
using Platform::Anim::AnimationClip;

class AnimationTweenToolsTest : public Platform::Testing::EngineTest {};

TEST_F(AnimationTweenToolsTest, AClipTweenSamplesTheClipAcrossItsLength) {
    auto& object = GameObject::Create("object");
    std::vector<float> sampled;
    // The clip records the times it is sampled at and copies each into x, so position equals clip
    // time: 1 after 60 frames of the 2 s clip. The last sample must be the full length, or the end
    // pose would be missed.
    auto clip = std::make_shared<AnimationClip>("wave", 2.f, [&sampled](GameObject& o, float t) {
        sampled.push_back(t);
        o.GetTransform().SetLocalPosition({t, 0.f, 0.f});
    });
    auto tween = AnimationTweenTools::PlayAnimationClip(object, clip);
    auto done = AwaitCompletion(tween);
    StepFrames(60);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 1.f, 1e-3f);
    StepFrames(60);
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(sampled.back(), 2.f);
    EXPECT_EQ(tween->Target(), &object);
}

TEST_F(AnimationTweenToolsTest, JoinManyStartsEveryTweenTogether) {
    auto& a = GameObject::Create("a").GetTransform();
    auto& b = GameObject::Create("b").GetTransform();
    auto sequence = AnimationTweenTools::JoinMany(Tweens::Sequence(),
                                                  {Tweens::Move(a, {1.f, 0.f, 0.f}, 1.f)->SetEase(Ease::Linear),
                                                   Tweens::Move(b, {1.f, 0.f, 0.f}, 0.5f)->SetEase(Ease::Linear)});
    EXPECT_EQ(sequence->ChildCount(), 2u);
    // The children run side by side, so the sequence lasts as long as the longer one, not the 1.5
    // s of both in a row. After 15 frames, or 0.25 s, a is a quarter of the way and b is halfway.
    EXPECT_FLOAT_EQ(sequence->Duration(), 1.f);
    StepFrames(15);
    EXPECT_NEAR(a.Position().x, 0.25f, 1e-3f);
    EXPECT_NEAR(b.Position().x, 0.5f, 1e-3f);
}

} // namespace
