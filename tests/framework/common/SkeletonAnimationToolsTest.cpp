/*
 * Tests helpers around a skeletal animation player: starting and awaiting animations, resetting a
 * skeleton to a known start, and letting an animator choose what plays. A fixture object with a
 * looping idle on track 0 is the common start, and tests then step frames and look at the current
 * track entry. Entries and animations are compared by pointer, which tells a restarted animation
 * from one that simply plays on. The frame counts rest on 60 frames a second, so 0.5 s is 30
 * frames.
 */
#include "framework/common/animation/SkeletonAnimationController.h"
#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/common/animation/SkeletonReset.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using namespace Platform::Anim;
using Platform::Tasks::CancellationTokenSource;

std::shared_ptr<const SkeletalAnimation> MakeAnimation(const char* name, float duration) {
    auto animation = std::make_shared<SkeletalAnimation>();
    animation->Name = name;
    animation->Duration = duration;
    // Sampling any of these animations turns the lid red and nothing turns it back, so a white lid
    // later proves a return to the setup pose. The skeleton must have a slot named "lid", as the
    // result is used unchecked.
    animation->Sample = [](Skeleton& skeleton, float) { skeleton.FindSlot("lid")->Color = Color::Red(); };
    return animation;
}

// Shared by all tests and compared by address. Their lengths come to 30, 60 and 15 frames, which
// is where the step counts below come from.
const auto Open = MakeAnimation("open", 0.5f);
const auto Idle = MakeAnimation("idle", 1.f);
const auto Close = MakeAnimation("close", 0.25f);

class SkeletonToolsTest : public Platform::Testing::EngineTest {
protected:
    // Static, because the lambda that sets up the skeleton component captures nothing and so has
    // no this to call it on.
    static std::shared_ptr<const SkeletonData> Data() {
        auto data = std::make_shared<SkeletonData>();
        data->Slots = {{"lid", Color::White()}};
        data->Animations = {Open, Idle, Close};
        return data;
    }

    GameObject& bag = GameObject::Create("bag");
    // The player's data is set in the callback so that the animation state exists when the
    // component is returned; the next member takes a reference to it, so the order of these three
    // members matters.
    SkeletonAnimation& skeleton = bag.AddComponentWith<SkeletonAnimation>([](SkeletonAnimation& s) {
        s.Player.Data = Data();
        s.Player.StartingAnimation = "idle";
        s.Player.StartingLoop = true;
    });
    SkeletonAnimationState& state = *skeleton.AnimationState();
};

TEST_F(SkeletonToolsTest, PlayAnimationSetsTrackZero) {
    auto entry = SkeletonAnimationExtensions::PlayAnimation(&skeleton, "open", true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(state.GetCurrent(0), entry);
    EXPECT_TRUE(entry->Loop);
    EXPECT_EQ(SkeletonAnimationExtensions::PlayAnimation(&skeleton, Close)->Animation(), Close);
    // A null animation gives an empty entry and no error. The same holds below for a skeleton
    // component without data and for a null component, so callers can test the result.
    EXPECT_FALSE(SkeletonAnimationExtensions::PlayAnimation(&skeleton, std::shared_ptr<const SkeletalAnimation>()));

    auto& bare = GameObject::Create("bare").AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(SkeletonAnimationExtensions::PlayAnimation(&bare, "open"));
    EXPECT_FALSE(SkeletonAnimationExtensions::PlayAnimation(nullptr, "open"));
    // With nothing to play the wait is already over, so awaiting it cannot hang.
    EXPECT_TRUE(SkeletonAnimationExtensions::WaitForAnimation(&bare, "open").IsCompletedSuccessfully());
}

TEST_F(SkeletonToolsTest, WaitForANamedAnimationPlaysItOnceAndWaitsForIt) {
    auto task = SkeletonAnimationExtensions::WaitForAnimation(&skeleton, "open");
    EXPECT_EQ(state.GetCurrent(0)->Animation(), Open);
    EXPECT_FALSE(state.GetCurrent(0)->Loop);
    // 29 frames fall just short of the 30 that "open" takes, and two more take it past the end, so
    // the test does not depend on which exact frame completes it.
    StepFrames(29);
    EXPECT_FALSE(task.IsCompleted());
    StepFrames(2);
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    auto byObject = SkeletonAnimationExtensions::WaitForAnimation(&skeleton, Close);
    // "close" takes 15 frames, so 16 are enough.
    StepFrames(16);
    EXPECT_TRUE(byObject.IsCompletedSuccessfully());
}

TEST_F(SkeletonToolsTest, WaitWithoutANameWaitsForWhatIsPlaying) {
    auto task = SkeletonAnimationExtensions::WaitForAnimation(&skeleton, "");
    EXPECT_EQ(state.GetCurrent(0)->Animation(), Idle) << "nothing new started";
    // Idle loops and so has no last frame; the wait is measured by its first round of 60 frames,
    // which 59 do not reach and 61 do.
    StepFrames(59);
    EXPECT_FALSE(task.IsCompleted());
    StepFrames(2);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "the looping idle completed its first loop";

    state.ClearTracks();
    EXPECT_TRUE(SkeletonAnimationExtensions::WaitForAnimation(&skeleton).IsCompletedSuccessfully())
        << "an empty track has nothing to wait for";
}

TEST_F(SkeletonToolsTest, AWaitEndsWhenItsEntryIsReplacedOrItsTokenCancelled) {
    auto replaced = SkeletonAnimationExtensions::WaitForAnimation(&skeleton, "open");
    SkeletonAnimationExtensions::PlayAnimation(&skeleton, "close");
    // Being replaced counts as a normal end: the task succeeds as soon as the new animation
    // starts, without a frame in between. Cancelling the token instead leaves the task cancelled.
    EXPECT_TRUE(replaced.IsCompletedSuccessfully());

    CancellationTokenSource source;
    auto cancelled = SkeletonAnimationExtensions::WaitForAnimation(&skeleton, "open", source.Token());
    source.Cancel();
    EXPECT_TRUE(cancelled.IsCanceled());
}

class SkeletonResetTest : public SkeletonToolsTest {
protected:
    SkeletonReset& AddReset(bool restartOnEnable, bool disableOnCompletion) {
        // The flags are set in the callback, before the new component is handed back, and are
        // copied into the lambda.
        return bag.AddComponentWith<SkeletonReset>([=](SkeletonReset& reset) {
            reset.SetRestartOnEnable(restartOnEnable);
            reset.SetDisableOnCompletion(disableOnCompletion);
        });
    }
};

TEST_F(SkeletonResetTest, RestartReplaysTheRememberedAnimationFromTheSetupPose) {
    // The reset has to be added while idle still loops, since it remembers what plays at that
    // moment; the two animations started next must not change that.
    auto& reset = AddReset(false, false);
    state.SetAnimation(0, "open", false);
    state.SetAnimation(1, "close", false);
    // The frames let the animations be sampled, which turns the lid red. At five frames the 15
    // frame "close" still holds track 1, so there is a second track to clear.
    StepFrames(5);
    EXPECT_EQ(skeleton.GetSkeleton()->FindSlot("lid")->Color, Color::Red());

    reset.Restart();
    EXPECT_EQ(state.GetCurrent(1), nullptr) << "every track is cleared";
    auto current = state.GetCurrent(0);
    EXPECT_EQ(current->Animation(), Idle) << "the animation playing when the reset was created";
    EXPECT_TRUE(current->Loop);
    EXPECT_FLOAT_EQ(current->TrackTime(), 0.f);
    EXPECT_EQ(skeleton.GetSkeleton()->FindSlot("lid")->Color, Color::White()) << "setup pose";
}

TEST_F(SkeletonResetTest, AConfiguredAnimationWinsAndIsPlayedWithItsLoopFlag) {
    // Idle loops on track 0 at this point, so getting "open" without a loop shows that both the
    // configured animation and its flag override the remembered ones.
    auto& reset = bag.AddComponentWith<SkeletonReset>([](SkeletonReset& r) { r.SetAnimationReference(Open, false); });
    reset.Restart();
    EXPECT_EQ(state.GetCurrent(0)->Animation(), Open);
    EXPECT_FALSE(state.GetCurrent(0)->Loop);
}

TEST_F(SkeletonResetTest, ShowingTheObjectRestartsAndDisableOnCompletionHidesItAgain) {
    // Has to come before AddReset, so that "open" is what gets remembered. It does not loop, so it
    // comes to an end that can hide the object.
    state.SetAnimation(0, "open", false);
    AddReset(true, true);
    bag.SetActive(false);
    StepFrames(2);
    bag.SetActive(true);
    EXPECT_EQ(state.GetCurrent(0)->Animation(), Open);
    // Counted from the moment the object is shown again: after 29 frames the restarted entry is
    // still running, and after 32 it has ended and the object is hidden.
    StepFrames(29);
    EXPECT_TRUE(bag.ActiveSelf());
    StepFrames(3);
    EXPECT_FALSE(bag.ActiveSelf()) << "hidden once the restarted entry completed";
}

TEST_F(SkeletonResetTest, HidingTheObjectFirstStopsTheRoutine) {
    state.SetAnimation(0, "open", false);
    auto& reset = AddReset(false, true);
    reset.Restart();
    StepFrames(10);
    // Hiding ends the routine that waits for completion. As restart on enable is off, showing the
    // object starts no new one, so the entry finishes within the next 40 frames and the object
    // stays visible.
    bag.SetActive(false);
    bag.SetActive(true);
    StepFrames(40);
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
    EXPECT_TRUE(bag.ActiveSelf());
}

TEST_F(SkeletonToolsTest, TheAnimatorPicksTheSkeletalAnimationByIndex) {
    auto& controller = bag.AddComponent<SkeletonAnimationController>(
        std::vector<std::shared_ptr<const SkeletalAnimation>>{Open, nullptr, Close});
    auto& animator = bag.AddComponent<Animator>(
        AnimatorController::Builder()
            .Int("pick", 0)
            .State("Choose", 1.f, true)
            .Sample([](Animator& a, float) {
                // Runs on every animator frame, so the controller is given the same index again
                // and again and must act on changes only.
                a.GetComponent<SkeletonAnimationController>()->SetAnimationIndex(a.GetInteger("pick"));
            })
            .Build());

    struct Case {
        int index;
        std::shared_ptr<const SkeletalAnimation> plays;
    };
    // The order matters. Index 1 holds null, and 3 and -1 lie outside the list, so each of them
    // leaves the "open" started by index 0 playing, while the controller still reports the index
    // it was given.
    for (const auto& c : {Case{2, Close}, Case{0, Open}, Case{1, Open}, Case{3, Open}, Case{-1, Open}}) {
        animator.SetInteger("pick", c.index);
        Step();
        EXPECT_EQ(controller.AnimationIndex(), c.index);
        EXPECT_EQ(state.GetCurrent(0)->Animation(), c.plays) << "index " << c.index;
    }
    auto entry = state.GetCurrent(0);
    StepFrames(5);
    EXPECT_EQ(state.GetCurrent(0), entry) << "the same index does not restart its animation";
}

TEST_F(SkeletonToolsTest, ANewRunOfTheAnimatorPlaysTheSameAnimationAgain) {
    bag.AddComponent<SkeletonAnimationController>(std::vector<std::shared_ptr<const SkeletalAnimation>>{Open});
    // The animator never sets an index here; it only switches between two states, one run each.
    // The transitions lead both ways, so the trigger can start a new run as often as needed.
    auto& animator = bag.AddComponent<Animator>(
        AnimatorController::Builder()
            .Trigger("again")
            .State("First", 1.f, true)
            .Sample([](Animator&, float) {})
            .State("Second", 1.f, true)
            .Sample([](Animator&, float) {})
            .Transition("First", "Second")
            .If("again")
            .Transition("Second", "First")
            .If("again")
            .Build());
    Step();
    auto first = state.GetCurrent(0);
    ASSERT_NE(first, nullptr);
    // Frame after frame, and loop after loop, of one run: the entry plays on.
    StepFrames(90);
    // 90 frames take the one second state past the end of its first loop, and the entry is still
    // the same one, so a loop does not count as a new run.
    EXPECT_EQ(state.GetCurrent(0), first);

    // Each new run starts the animation over, also when it is the same animation.
    for (int run = 0; run < 2; ++run) {
        const auto before = state.GetCurrent(0);
        animator.SetTrigger("again");
        StepFrames(2);
        // The animation is the same one each time, so only a different entry shows that it started
        // over.
        EXPECT_NE(state.GetCurrent(0), before) << "run " << run;
        EXPECT_EQ(state.GetCurrent(0)->Animation(), Open);
        const auto entry = state.GetCurrent(0);
        StepFrames(5);
        // Within the new run the entry must stay, so the restart happens once and not on every
        // frame.
        EXPECT_EQ(state.GetCurrent(0), entry) << "run " << run;
    }
}

} // namespace
