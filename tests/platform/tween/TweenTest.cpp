/*
 * Steps an engine frame by frame and checks tweens against values worked out by hand. One step is
 * a sixtieth of a second, and most tests use a linear ease so that the expected position is simply
 * the elapsed share of the way. A tween is registered when it is made, reads its start value when
 * it starts, and leaves the active count once it is complete or killed. The static Tweens calls
 * act on the current engine, which the fixture supplies and two tests replace or leave out.
 */
#include "platform/core/Exceptions.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Tween;

class TweenTest : public Platform::Testing::EngineTest {
protected:
    Transform& MakeObject(const char* name = "object") { return GameObject::Create(name).GetTransform(); }
};

TEST_F(TweenTest, MoveRunsOverSteppedFramesCompletesOnceAndIsKilled) {
    auto& transform = MakeObject();
    std::vector<std::string> calls;
    // The setters return the tween, so callbacks are attached after it is made but before the next
    // frame can run it.
    auto tween = Tweens::Move(transform, {10.f, 20.f, 0.f}, 1.f)
                     ->SetEase(Ease::Linear)
                     ->OnStart([&calls] { calls.push_back("start"); })
                     ->OnComplete([&calls] { calls.push_back("complete"); })
                     ->OnKill([&calls] { calls.push_back("kill"); });

    EXPECT_EQ(transform.Position(), Vector3::Zero()) << "nothing moves before the next frame";
    StepFrames(30);
    // 30 of 60 frames is half the way: 5 of 10 in x and 10 of 20 in y.
    EXPECT_NEAR(transform.Position().x, 5.f, 1e-3f);
    EXPECT_NEAR(transform.Position().y, 10.f, 1e-3f);
    EXPECT_TRUE(tween->IsPlaying());
    StepFrames(30);
    EXPECT_EQ(transform.Position(), (Vector3{10.f, 20.f, 0.f}));
    EXPECT_TRUE(tween->IsComplete());
    // The handle can still be queried after the auto-kill, although the tween is no longer active.
    EXPECT_FALSE(tween->IsActive()) << "auto-kill after completion";
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // Further frames would expose a callback that runs a second time.
    StepFrames(5);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenTest, EachKindAnimatesItsValueToTheEnd) {
    auto& object = GameObject::Create("object");
    auto& child = GameObject::Create<RectTransform>("child", object);
    auto& image = child.AddComponent<Platform::Render::Image>();
    auto& renderer = object.AddComponent<Platform::Render::SpriteRenderer>();
    auto& group = child.AddComponent<CanvasGroup>();
    auto& rect = *child.GetRectTransform();
    float value = 2.f;
    float fromTo = 0.f;
    image.Color = Color::White();

    Tweens::LocalMove(object.GetTransform(), {1.f, 2.f, 3.f}, 0.5f);
    Tweens::Scale(object.GetTransform(), 3.f, 0.5f);
    Tweens::Rotate(object.GetTransform(), 90.f, 0.5f);
    Tweens::AnchorPos(rect, {5.f, 6.f}, 0.5f);
    Tweens::Fade(image, 0.25f, 0.5f);
    Tweens::Color(renderer, Color::Red().WithAlpha(0.5f), 0.5f);
    Tweens::Fade(group, 0.f, 0.5f);
    // The getter supplies the start value, 2, and the setter receives each new one; Value below is
    // given its start as an argument instead.
    Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 8.f, 0.5f);
    Tweens::Value(0.f, 1.f, 0.5f, [&fromTo](float v) { fromTo = v; });
    // The nine tweens count as active as soon as they are made, before any frame has run.
    EXPECT_EQ(Tweens::ActiveCount(), 9u);

    StepFrames(15);
    // Frame 15 of 30, but no ease is set, so the values are only bounded between start and end and
    // not pinned to the middle.
    EXPECT_GT(image.Color.a, 0.25f);
    EXPECT_LT(image.Color.a, 1.f);
    EXPECT_GT(value, 2.f);
    EXPECT_LT(value, 8.f);

    StepFrames(15);
    EXPECT_EQ(object.GetTransform().LocalPosition(), (Vector3{1.f, 2.f, 3.f}));
    EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{3.f, 3.f, 3.f}));
    EXPECT_FLOAT_EQ(object.GetTransform().LocalRotation(), 90.f);
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{5.f, 6.f}));
    EXPECT_FLOAT_EQ(image.Color.a, 0.25f);
    // Putting alpha back to 1 must give plain white again, which proves that red, green and blue
    // were not touched.
    EXPECT_EQ(image.Color.WithAlpha(1.f), Color::White()) << "a fade leaves the other channels";
    EXPECT_EQ(renderer.Color, Color::Red().WithAlpha(0.5f));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.f);
    EXPECT_FLOAT_EQ(value, 8.f);
    EXPECT_FLOAT_EQ(fromTo, 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenTheTweenStarts) {
    auto& transform = MakeObject();
    // The delay is 30 frames and the move another 60, so the tween starts at frame 30 and ends at
    // frame 90.
    auto tween = Tweens::Move(transform, {10.f, 0.f, 0.f}, 1.f)->SetEase(Ease::Linear)->SetDelay(0.5f);
    StepFrames(15);
    // Moved at frame 15, inside the delay. A start value read when the tween was made would be 0
    // and not 4.
    transform.SetPosition({4.f, 0.f, 0.f});
    StepFrames(14);
    EXPECT_FALSE(tween->HasStarted());
    EXPECT_EQ(transform.Position(), (Vector3{4.f, 0.f, 0.f})) << "untouched during the delay";
    // Now at frame 60, half a second into the move: 4 + (10 - 4) * 0.5 = 7.
    StepFrames(31);
    EXPECT_NEAR(transform.Position().x, 7.f, 1e-3f) << "halfway from where it stood when it started";
    StepFrames(30);
    EXPECT_EQ(transform.Position(), (Vector3{10.f, 0.f, 0.f}));
}

TEST_F(TweenTest, ScaledUnscaledAndPerTweenTime) {
    auto& a = MakeObject("a");
    auto& b = MakeObject("b");
    auto& c = MakeObject("c");
    // At half speed, 30 frames are 0.5 s of real time but 0.25 s of game time.
    engine.SetTimeScale(0.5f);
    auto scaled = Tweens::Move(a, {1.f, 0.f, 0.f}, 1.f)->SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween run on unscaled time, so the engine's time scale does not
    // slow it.
    auto unscaled = Tweens::Move(b, {1.f, 0.f, 0.f}, 1.f)->SetEase(Ease::Linear)->SetUpdate(true);
    // The two scales multiply: 0.5 * 4 is twice real speed, so one second of tween is done in 30
    // frames.
    auto fast = Tweens::Move(c, {1.f, 0.f, 0.f}, 1.f)->SetEase(Ease::Linear)->SetTimeScale(4.f);

    StepFrames(30);
    EXPECT_NEAR(a.Position().x, 0.25f, 1e-3f);
    EXPECT_NEAR(b.Position().x, 0.5f, 1e-3f);
    EXPECT_TRUE(fast->IsComplete()) << "4x on half-speed game time";
    StepFrames(30);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f);
    EXPECT_TRUE(unscaled->IsComplete());
    EXPECT_FALSE(scaled->IsComplete());
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
    auto& transform = MakeObject();
    auto tween = Tweens::Move(transform, {1.f, 0.f, 0.f}, 1.f)->SetEase(Ease::Linear);
    StepFrames(30);
    tween->Pause();
    // Twice the 30 frames that are left, so a pause that did not hold would finish the tween here.
    StepFrames(60);
    EXPECT_NEAR(transform.Position().x, 0.5f, 1e-3f);
    EXPECT_FALSE(tween->IsPlaying());
    // The call by target returns how many tweens it set going again, and the remaining half second
    // then takes 30 frames.
    EXPECT_EQ(Tweens::Play(&transform), 1);
    StepFrames(30);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    // Each pass makes its own pair of objects, so nothing from the first pass is counted in the
    // second.
    for (const bool complete : {false, true}) {
        auto& transform = MakeObject("target");
        auto& other = MakeObject("other");
        int completed = 0;
        int killed = 0;
        Tweens::Move(transform, {10.f, 0.f, 0.f}, 1.f)
            ->SetEase(Ease::Linear)
            ->OnComplete([&completed] { ++completed; })
            ->OnKill([&killed] { ++killed; });
        Tweens::Scale(transform, 2.f, 1.f)->OnKill([&killed] { ++killed; });
        // Has another target, so it must survive the kill and finish by itself.
        auto untouched = Tweens::Move(other, {1.f, 0.f, 0.f}, 1.f);
        StepFrames(30);

        // Both tweens of the target are counted, whichever property they animate.
        EXPECT_EQ(Tweens::Kill(&transform, complete), 2);
        EXPECT_FALSE(Tweens::IsTweening(&transform));
        EXPECT_EQ(killed, 2);
        // Only the move has an OnComplete, so completing gives 1 and not 2. OnKill runs for both
        // tweens in either mode.
        EXPECT_EQ(completed, complete ? 1 : 0);
        if (complete) {
            EXPECT_EQ(transform.Position(), (Vector3{10.f, 0.f, 0.f}));
            EXPECT_EQ(transform.LocalScale(), (Vector3{2.f, 2.f, 2.f}));
        } else {
            EXPECT_NEAR(transform.Position().x, 5.f, 1e-3f);
        }
        StepFrames(60);
        EXPECT_EQ(completed, complete ? 1 : 0) << "a killed tween never runs again";
        EXPECT_NEAR(transform.Position().x, complete ? 10.f : 5.f, 1e-3f);
        EXPECT_TRUE(untouched->IsComplete());
        // The target has no tweens left, so a second kill finds nothing and returns 0.
        EXPECT_EQ(Tweens::Kill(&transform), 0);
    }
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensWithoutCallbacks) {
    auto& object = GameObject::Create("object");
    int callbacks = 0;
    auto tween = Tweens::Move(object.GetTransform(), {1.f, 0.f, 0.f}, 1.f)
                     ->OnComplete([&callbacks] { ++callbacks; })
                     ->OnKill([&callbacks] { ++callbacks; });
    // One frame first, so that the tween is already running when its target goes.
    Step();
    Destroy(object);
    StepFrames(2);
    EXPECT_FALSE(tween->IsActive());
    // Unlike Tweens::Kill, which runs OnKill, the loss of the target ends the tween silently, so
    // callbacks do not run for an object that is gone.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndAnEndlessLoopCompletesAtTheEndOfItsLoop) {
    auto& a = MakeObject("a");
    auto& b = MakeObject("b");
    auto& c = MakeObject("c");
    int steps = 0;
    // One loop is 0.5 s, or 30 frames, so three loops end at frame 90.
    auto restart = Tweens::Move(a, {1.f, 0.f, 0.f}, 0.5f)->SetEase(Ease::Linear)->SetLoops(3)->OnStepComplete([&steps] {
        ++steps;
    });
    auto yoyo = Tweens::Move(b, {1.f, 0.f, 0.f}, 0.5f)->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo);
    auto endless = Tweens::Move(c, {1.f, 0.f, 0.f}, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1);

    // Frame 45 is one and a half loops: the restarting tween is halfway through its second run,
    // and the yoyo is halfway back from 1 to 0. Both stand at 0.5.
    StepFrames(45);
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(b.Position().x, 0.5f, 1e-3f) << "on its way back";
    StepFrames(15);
    EXPECT_TRUE(yoyo->IsComplete());
    EXPECT_EQ(b.Position(), Vector3::Zero()) << "an even yoyo ends where it began";
    StepFrames(30);
    EXPECT_TRUE(restart->IsComplete());
    // The last loop counts as a step too, so three loops give three calls.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(a.Position(), (Vector3{1.f, 0.f, 0.f}));

    StepFrames(10);
    EXPECT_TRUE(endless->IsPlaying());
    // An endless loop has no last loop to jump to, so Complete takes it to the end value of a
    // loop, here x = 1.
    endless->Complete();
    EXPECT_TRUE(endless->IsComplete());
    EXPECT_EQ(c.Position(), (Vector3{1.f, 0.f, 0.f}));
}

TEST_F(TweenTest, PunchSwingsAroundTheStartAndReturnsToIt) {
    struct Case {
        int vibrato;
        float elasticity;
        bool goesBelowStart;
    };
    // Without elasticity the scale stays at or above its start, even with a vibrato of 1. With
    // elasticity it also swings to the other side.
    for (const auto& c : {Case{0, 0.f, false}, Case{1, 0.f, false}, Case{10, 1.f, true}, Case{4, 0.5f, true}}) {
        auto& transform = MakeObject();
        transform.SetLocalScale({2.f, 2.f, 2.f});
        // The punch is an offset from the start value: x peaks near 2 + 1 = 3, while z has no
        // punch and must stay at 2 in each frame.
        auto tween =
            Tweens::PunchScale(transform, {1.f, 0.5f, 0.f}, 1.f, c.vibrato, c.elasticity)->SetEase(Ease::Linear);
        float highest = 2.f;
        float lowest = 2.f;
        // Stepped singly to catch the extremes. The peak may fall between two frames, hence the
        // tolerance of 0.1 below.
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            highest = std::max(highest, transform.LocalScale().x);
            lowest = std::min(lowest, transform.LocalScale().x);
            EXPECT_FLOAT_EQ(transform.LocalScale().z, 2.f);
        }
        EXPECT_TRUE(tween->IsComplete()) << c.vibrato;
        EXPECT_EQ(transform.LocalScale(), (Vector3{2.f, 2.f, 2.f})) << c.vibrato;
        EXPECT_NEAR(highest, 3.f, 0.1f) << "the first swing reaches the full punch; vibrato " << c.vibrato;
        // The limit lies a little under 2, so a rounding error at the start value does not count
        // as a swing below it.
        EXPECT_EQ(lowest < 1.99f, c.goesBelowStart) << "vibrato " << c.vibrato << " elasticity " << c.elasticity;
    }
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndInTheNextFrame) {
    auto& transform = MakeObject();
    bool completed = false;
    // OnComplete is attached after Move has returned. Completing inside Move would miss the
    // callback, so even a zero duration waits for the next frame.
    Tweens::Move(transform, {3.f, 0.f, 0.f}, 0.f)->OnComplete([&completed] { completed = true; });
    EXPECT_FALSE(completed);
    Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(transform.Position(), (Vector3{3.f, 0.f, 0.f}));
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndTheOthersGoOn) {
    Platform::Testing::LogCapture log;
    auto& a = MakeObject("a");
    auto& b = MakeObject("b");
    Tweens::Move(a, {1.f, 0.f, 0.f}, 0.1f)->OnComplete([] { throw std::runtime_error("boom"); });
    auto other = Tweens::Move(b, {1.f, 0.f, 0.f}, 0.1f);
    // 0.1 s is 6 frames, so both tweens have ended well before the tenth.
    StepFrames(10);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(other->IsComplete());
    // The tween whose callback threw is removed as well and does not stay active.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ACallbackMayKillOrCompleteItsOwnTween) {
    auto& transform = MakeObject();
    std::vector<std::string> calls;
    TweenPtr killed = Tweens::Move(transform, {1.f, 0.f, 0.f}, 1.f);
    const std::string label = "update";
    // The label is copied into the callback. Using it after Kill checks that the captures stay
    // alive until the running callback returns.
    killed->OnUpdate([&calls, &killed, label] {
        calls.push_back(label);
        killed->Kill();
        calls.push_back(label + " after kill");
    });
    TweenPtr completed = Tweens::Scale(transform, 2.f, 1.f);
    // Complete is called from inside the tween's own update. It must still jump to the end and run
    // OnComplete, and do so once.
    completed->OnUpdate([&completed] { completed->Complete(); })->OnComplete([&calls] { calls.push_back("complete"); });
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "update after kill", "complete"}));
    EXPECT_FALSE(killed->IsActive());
    EXPECT_EQ(transform.LocalScale(), (Vector3{2.f, 2.f, 2.f}));
    StepFrames(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenTest, TweensMadeInACallbackStartInTheNextFrame) {
    auto& transform = MakeObject();
    TweenPtr second;
    // The callback makes a tween while a frame is being processed. Were it run in that same frame,
    // x would be 2 after the first Step and not 1.
    Tweens::Move(transform, {1.f, 0.f, 0.f}, 0.f)->OnComplete([&] {
        second = Tweens::Move(transform, {2.f, 0.f, 0.f}, 0.f);
    });
    Step();
    ASSERT_TRUE(second);
    EXPECT_EQ(transform.Position(), (Vector3{1.f, 0.f, 0.f}));
    Step();
    EXPECT_EQ(transform.Position(), (Vector3{2.f, 0.f, 0.f}));
}

// A plain TEST without the fixture, so no engine exists: the queries answer 0, and making a tween
// throws.
TEST(TweenWithoutEngineTest, MakingATweenNeedsAnEngineButQueriesDoNot) {
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_THROW(Tweens::Value(0.f, 1.f, 1.f, [](float) {}), Platform::Core::InvalidOperationException);
}

TEST_F(TweenTest, EachEngineHasItsOwnTweens) {
    auto outer = Tweens::Value(0.f, 1.f, 1.f, [](float) {});
    {
        // While the inner engine lives it is the current one, so the new tween goes to it and the
        // count is 1 and not 2.
        Engine inner;
        auto innerTween = Tweens::Value(0.f, 1.f, 1.f, [](float) {});
        EXPECT_EQ(Tweens::ActiveCount(), 1u);
        inner.StepFrames(60, Frame);
        EXPECT_TRUE(innerTween->IsComplete());
    }
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    // The inner engine's 60 frames did not advance the outer tween, which is current again once
    // the inner engine is gone.
    EXPECT_EQ(outer->Elapsed(), 0.0);
    StepFrames(60);
    EXPECT_TRUE(outer->IsComplete());
}

} // namespace
