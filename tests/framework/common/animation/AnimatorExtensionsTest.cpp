/*
 * Checks helpers that fire animator triggers and wait for the state they lead to. A small
 * controller is built once per test: one trigger starts a real transition, and the others exist
 * just to be set, reset and inspected. The waiting tests start a task, step frames and look at how
 * it ended; the trigger tests read the parameters straight after each call.
 */
#include "framework/common/animation/AnimatorExtensions.h"

#include "platform/anim/Animator.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Anim::AnimationTriggers;
using Platform::Anim::Animator;
using Platform::Anim::AnimatorController;
using Platform::Tasks::CancellationTokenSource;

class AnimatorExtensionsTest : public Platform::Testing::EngineTest {
protected:
    // "show" leads from Hidden to the half-second Showing, which moves on to Shown once it has
    // played through its whole length. The other five triggers have no transition, so nothing
    // consumes them and they stay set until a reset, which the trigger tests depend on.
    Animator& animator = GameObject::Create("panel").AddComponent<Animator>(AnimatorController::Builder()
                                                                                .Trigger("show")
                                                                                .Trigger("Normal")
                                                                                .Trigger("Highlighted")
                                                                                .Trigger("Pressed")
                                                                                .Trigger("Selected")
                                                                                .Trigger("Disabled")
                                                                                .State("Hidden", 1.f, true)
                                                                                .State("Showing", 0.5f)
                                                                                .State("Shown", 1.f, true)
                                                                                .Transition("Hidden", "Showing")
                                                                                .If("show")
                                                                                .Transition("Showing", "Shown")
                                                                                .AfterExitTime(1.f)
                                                                                .Build());
};

TEST_F(AnimatorExtensionsTest, WaitForAnimationWaitsTheLengthOfTheStateTheTriggerLeadsTo) {
    // One frame runs first, so the animator is already in Hidden when the trigger is set.
    Step();
    auto task = AnimatorExtensions::WaitForAnimation(animator, "show");
    // 30 frames are 0.5 s, but the first of them is used to enter Showing, leaving 29 for the
    // state itself. The wait therefore ends on frame 31.
    StepFrames(30);
    EXPECT_FALSE(task.IsCompleted()) << "the 0.5 s state began at the end of the first frame";
    Step();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().Name, "Shown");
}

TEST_F(AnimatorExtensionsTest, WaitForAnimationEndsWithACancellation) {
    CancellationTokenSource source;
    auto task = AnimatorExtensions::WaitForAnimation(animator, "show", source.Token());
    // After 10 frames the wait is still under way. Cancelling must end the task within the call,
    // since no step comes before the check.
    StepFrames(10);
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled());

    // A token cancelled beforehand must give a task that is already cancelled when it is returned.
    CancellationTokenSource cancelled;
    cancelled.Cancel();
    EXPECT_TRUE(AnimatorExtensions::WaitForAnimation(animator, "show", cancelled.Token()).IsCanceled());
}

TEST_F(AnimatorExtensionsTest, TriggerAnimationResetsTheLookTriggersAndSetsTheNewOne) {
    const AnimationTriggers triggers;
    // All five look triggers are set first, so the call has something to clear in each. Pressed is
    // among them, which means it must be set after the reset; the other order would lose it.
    for (const char* name : {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"}) {
        animator.SetTrigger(name);
    }
    AnimatorExtensions::TriggerAnimation(&animator, triggers, "Pressed");
    for (const char* name : {"Normal", "Highlighted", "Selected", "Disabled"}) {
        EXPECT_FALSE(animator.IsParameterSet(name)) << name;
    }
    EXPECT_TRUE(animator.IsParameterSet("Pressed"));

    AnimatorExtensions::TriggerAnimation(&animator, triggers, "");
    EXPECT_FALSE(animator.IsParameterSet("Pressed")) << "an empty name only resets";

    // While the animator is disabled neither helper may change it: Selected doesn't become set,
    // and Normal, set directly on the animator, isn't cleared by ResetTriggerSafe.
    animator.SetEnabled(false);
    AnimatorExtensions::TriggerAnimation(&animator, triggers, "Selected");
    EXPECT_FALSE(animator.IsParameterSet("Selected")) << "a disabled animator is left alone";
    animator.SetTrigger("Normal");
    AnimatorExtensions::ResetTriggerSafe(&animator, "Normal");
    EXPECT_TRUE(animator.IsParameterSet("Normal"));
    // A null animator is accepted by both helpers and ignored.
    AnimatorExtensions::TriggerAnimation(nullptr, triggers, "Normal");
    AnimatorExtensions::ResetTriggerSafe(nullptr, "Normal");
}

// The trigger stays set until a call names it. Showing that the named reset works makes sure the
// earlier check isn't passing because resets have no effect.
TEST_F(AnimatorExtensionsTest, ResetTriggerSafeNeedsAName) {
    animator.SetTrigger("show");
    AnimatorExtensions::ResetTriggerSafe(&animator, "");
    EXPECT_TRUE(animator.IsParameterSet("show"));
    AnimatorExtensions::ResetTriggerSafe(&animator, "show");
    EXPECT_FALSE(animator.IsParameterSet("show"));
}

} // namespace
