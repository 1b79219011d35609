/*
 * Drives Animator through small state machines and checks which state it is in, how far along it
 * is and what it reported on the way. Controllers are put together with a fluent builder and
 * handed to the component; a test then sets parameters and steps the engine, since transitions are
 * taken during a step and not when a parameter is set. Play and Rebind are the exceptions that
 * change the state directly. Most tests share the panel controller below, while those about
 * conditions, behaviours and speed build their own.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Anim;

// Writes the clip time it was given into a child's x, like a clip moving a child.
std::shared_ptr<const AnimatorController> PanelController() {
    // Builder calls such as Sample, If and AfterExitTime apply to the state or transition named
    // just before them, so their order matters. No default is named, and the machine starts in
    // Closed, the first state. The time given to Sample is a fraction of the state, not seconds:
    // after 0.25 s of the 0.5 s in Opening, x is 0.5. The other states have no sampler and leave x
    // as it was.
    return AnimatorController::Builder("Panel")
        .Trigger("open")
        .Trigger("close")
        .Bool("locked")
        .State("Closed", 1.f, true)
        .State("Opening", 0.5f)
        .Sample([](Animator& animator, float t) {
            animator.GetTransform().SetLocalPosition({t, 0.f, 0.f});
        })
        .State("Open", 2.f, true)
        .State("Closing", 0.25f)
        .Transition("Closed", "Opening")
        .If("open")
        .IfNot("locked")
        .Transition("Opening", "Open")
        .AfterExitTime(1.f)
        .Transition("Open", "Closing")
        .If("close")
        .Transition("Closing", "Closed")
        .AfterExitTime(1.f)
        .Build();
}

class AnimatorTest : public Platform::Testing::EngineTest {
protected:
    GameObject& object = GameObject::Create("panel");
    Animator& animator = object.AddComponent<Animator>(PanelController());
};

TEST_F(AnimatorTest, ATriggerMovesToItsStateWhichPlaysItsLengthAndLeavesByExitTime) {
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).Name, "Closed");
    // Closed gets some time of its own first, so that the 0 expected for Opening below proves the
    // time is not carried over.
    StepFrames(10);
    animator.SetTrigger("open");
    Step();
    auto info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Opening"));
    EXPECT_FLOAT_EQ(info.Length, 0.5f);
    EXPECT_FLOAT_EQ(info.NormalizedTime, 0.f) << "a state entered this frame starts at its beginning";
    EXPECT_FALSE(animator.IsParameterSet("open")) << "the transition consumed the trigger";

    StepFrames(15);
    info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.NormalizedTime, 0.5f, 1e-3f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 0.5f, 1e-3f) << "the clip is sampled";
    // These frames complete the 0.5 s of Opening. An x of exactly 1 shows that the last pose is
    // applied before the exit, because Open would not write it.
    StepFrames(15);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).Name, "Open");
    EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 1.f);
}

TEST_F(AnimatorTest, ConditionsThatDoNotHoldKeepTheTriggerUntilTheyDo) {
    animator.SetBool("locked", true);
    animator.SetTrigger("open");
    StepFrames(5);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().Name, "Closed");
    EXPECT_TRUE(animator.IsParameterSet("open"));
    // The parameter was set by name and is cleared by hash here; both must reach the same one. The
    // trigger set five frames ago is still waiting and fires on the next step.
    animator.SetBool(Animator::StringToHash("locked"), false);
    Step();
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().Name, "Opening");

    animator.SetTrigger("close");
    animator.ResetTrigger("close");
    // One second covers the 30 frames of Opening and about as many in Open, where a trigger that
    // survived the reset would have led on to Closing.
    StepFrames(60);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().Name, "Open") << "a reset trigger is gone";
}

TEST_F(AnimatorTest, NumericConditions) {
    struct Case {
        const char* name;
        std::function<void(AnimatorController::Builder&)> condition;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // Comparisons are strict, so a speed of exactly 0.5 is not greater than 0.5. Greater also
    // takes an integer parameter, as the last row shows. The starting values of 0 fulfil none of
    // these conditions, which is what lets the loop expect state A before a value is set.
    const std::vector<Case> cases = {
        {"greater", [](auto& b) { b.Greater("speed", 0.5f); }, [](Animator& a) { a.SetFloat("speed", 0.6f); }, true},
        {"greater, equal", [](auto& b) { b.Greater("speed", 0.5f); }, [](Animator& a) { a.SetFloat("speed", 0.5f); },
         false},
        {"less", [](auto& b) { b.Less("speed", -0.5f); }, [](Animator& a) { a.SetFloat("speed", -1.f); }, true},
        {"equals", [](auto& b) { b.Equals("level", 3); }, [](Animator& a) { a.SetInteger("level", 3); }, true},
        {"equals, other", [](auto& b) { b.Equals("level", 3); }, [](Animator& a) { a.SetInteger("level", 2); }, false},
        {"not equal", [](auto& b) { b.NotEqual("level", 0); }, [](Animator& a) { a.SetInteger("level", 1); }, true},
        {"int greater", [](auto& b) { b.Greater("level", 1.f); }, [](Animator& a) { a.SetInteger("level", 2); }, true},
    };
    for (const auto& c : cases) {
        AnimatorController::Builder builder;
        // The chain ends on the transition so that the condition added next belongs to it. Without
        // a condition of its own it would have nothing to wait for.
        builder.Float("speed", 0.f).Int("level", 0).State("A", 1.f, true).State("B", 1.f, true).Transition("A", "B");
        c.condition(builder);
        auto& other = GameObject::Create(c.name).AddComponent<Animator>(builder.Build());
        Step();
        EXPECT_EQ(other.GetCurrentAnimatorStateInfo().Name, "A") << c.name;
        c.set(other);
        Step();
        EXPECT_EQ(other.GetCurrentAnimatorStateInfo().Name, c.moves ? "B" : "A") << c.name;
    }
}

class CountingBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override {
        log().push_back("enter " + state.Name);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override { log().push_back("exit " + state.Name); }
    // Static because the animators own their behaviour instances and a test has no direct hold on
    // them. It outlives a test, so a test that reads it has to clear it first.
    static std::vector<std::string>& log() {
        static std::vector<std::string> lines;
        return lines;
    }
};

TEST_F(AnimatorTest, BehavioursAndTheEnteredEventHearOfEveryEntryEachAnimatorWithItsOwnBehaviours) {
    CountingBehaviour::log().clear();
    // The behaviour belongs to Idle alone, so entering and leaving Busy write no line to the log.
    // The event position is a fraction of the state: 0.5 of Busy is 0.1 s, while 0.5 s would lie
    // beyond its end.
    auto controller = AnimatorController::Builder()
                          .Trigger("go")
                          .State("Idle", 1.f, true)
                          .Behaviour<CountingBehaviour>()
                          .State("Busy", 0.2f)
                          .Event(0.5f, [](Animator&) { CountingBehaviour::log().push_back("half busy"); })
                          .Transition("Idle", "Busy")
                          .If("go")
                          .Transition("Busy", "Idle")
                          .AfterExitTime(1.f)
                          .Build();
    auto root = GameObject::CreateDetached("template");
    root->AddComponent<Animator>(controller);
    auto& first = Templates::Instantiate(*root->GetComponent<Animator>());
    auto& second = Templates::Instantiate(*root->GetComponent<Animator>());
    std::vector<std::string> entered;
    auto subscription =
        first.StateEntered.Subscribe([&entered](const AnimatorStateInfo& s) { entered.push_back(s.Name); });

    // Both copies enter Idle in this step, which gives the log two lines, but the subscription is
    // on the first copy and hears one. Subscribing after Instantiate is early enough for that
    // first entry.
    Step();
    first.SetTrigger("go");
    // The first frame enters Busy at time 0, and its 0.2 s take 12 more, so 15 frames are enough
    // to be back in Idle.
    StepFrames(15);
    EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Busy", "Idle"}));
    EXPECT_EQ(CountingBehaviour::log(),
              (std::vector<std::string>{"enter Idle", "enter Idle", "exit Idle", "half busy", "enter Idle"}));
    (void)second;
}

TEST_F(AnimatorTest, ListenersHearAfterTheAnimatedPropertiesWereApplied) {
    struct Listener : ComponentT<Listener>, IAnimatorListener {
        std::vector<float> xs;
        void OnDidApplyAnimationProperties() override { xs.push_back(GetTransform().LocalPosition().x); }
    };
    auto& listener = object.AddComponent<Listener>();
    // The third argument is the fraction to start from. One frame later the fraction is 0.5 +
    // (1/60) / 0.5, about 0.533, and the listener must already see that value in x.
    animator.Play("Opening", 0, 0.5f);
    Step();
    ASSERT_EQ(listener.xs.size(), 1u);
    EXPECT_NEAR(listener.xs[0], 0.5f + Frame / 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, SpeedPlayRebindAndDisabling) {
    animator.SetSpeed(2.f);
    animator.Play("Opening");
    // At double speed the 0.5 s of Opening last 15 frames; at normal speed 16 frames would end
    // about half way.
    StepFrames(16);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().Name, "Open") << "twice as fast";

    animator.SetEnabled(false);
    // Play still changes the state of a disabled animator; what stops is the passing of time.
    animator.Play("Opening");
    StepFrames(30);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo().NormalizedTime, 0.f) << "a disabled animator stands still";
    animator.SetEnabled(true);

    animator.SetBool("locked", true);
    animator.SetTrigger("close");
    animator.Rebind();
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().Name, "Closed");
    EXPECT_FALSE(animator.GetBool("locked"));
    EXPECT_FALSE(animator.IsParameterSet("close"));
}

// A state whose speed follows a float parameter takes as long as the script says, from the next step on.
TEST_F(AnimatorTest, ASpeedParameterScalesItsStateAndMustBeAFloat) {
    auto& growing = GameObject::Create("bud").AddComponent<Animator>(AnimatorController::Builder("Bud")
                                                                         .Float("speed", 1.f)
                                                                         .State("Bloom", 1.f)
                                                                         .SpeedParameter("speed")
                                                                         .Build());
    // A quarter of the speed stretches the 1 s state to 4 s, which is the length reported below,
    // and 60 frames then cover a quarter of it.
    growing.SetFloat("speed", 0.25f);
    StepFrames(60);
    auto info = growing.GetCurrentAnimatorStateInfo();
    EXPECT_NEAR(info.NormalizedTime, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(info.Length, 4.f);
    EXPECT_FLOAT_EQ(info.Speed, 0.25f);
    growing.SetFloat("speed", 0.f);
    StepFrames(30);
    EXPECT_NEAR(growing.GetCurrentAnimatorStateInfo().NormalizedTime, 0.25f, 0.02f) << "stands still at 0";

    // Neither an undeclared parameter nor one of another type can drive a speed.
    for (auto* parameter : {"missing", "flag"}) {
        EXPECT_THROW(
            AnimatorController::Builder().Bool("flag").State("Bloom", 1.f).SpeedParameter(parameter).Build(),
            Platform::Core::ArgumentException)
            << parameter;
    }
}

TEST_F(AnimatorTest, UnknownNamesAreReportedAndIgnoredAndNoControllerMeansNoState) {
    // The capture has to exist before the calls whose messages it looks for.
    Platform::Testing::LogCapture log;
    animator.SetTrigger("missing");
    animator.SetInteger("locked", 3);
    animator.Play("Nowhere");
    EXPECT_TRUE(log.Contains("missing"));
    EXPECT_TRUE(log.Contains("another type"));
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().Name, "Closed");

    // Without a controller, parameter calls and steps must still work, and the state info comes
    // back with an empty name and no length.
    auto& bare = GameObject::Create("bare").AddComponent<Animator>();
    bare.SetTrigger("anything");
    Step();
    EXPECT_EQ(bare.GetCurrentAnimatorStateInfo().Name, "");
    EXPECT_FLOAT_EQ(bare.GetCurrentAnimatorStateInfo().Length, 0.f);
}

TEST(AnimatorControllerTest, BuildRefusesUnknownAndMistypedNames) {
    using Builder = AnimatorController::Builder;
    EXPECT_THROW(Builder().State("A", 1.f).Transition("A", "B").Build(), Platform::Core::ArgumentException);
    EXPECT_THROW(Builder().State("A", 1.f).Transition("A", "A").If("x").Build(), Platform::Core::ArgumentException);
    EXPECT_THROW(Builder().Float("f").State("A", 1.f).Transition("A", "A").If("f").Build(),
                 Platform::Core::ArgumentException);
    EXPECT_THROW(Builder().State("A", 1.f).DefaultState("B").Build(), Platform::Core::ArgumentException);
    // A repeated state name is refused by State itself, with no Build needed. Sample likewise
    // throws at once when there is no state yet to attach to.
    EXPECT_THROW(Builder().State("A", 1.f).State("A", 2.f), Platform::Core::ArgumentException);
    EXPECT_THROW(Builder().Sample({}), Platform::Core::InvalidOperationException);
    auto controller = Builder().State("A", 1.f).State("B", 1.f).DefaultState("B").Build();
    EXPECT_EQ(controller->DefaultState()->Name, "B");
}

} // namespace
