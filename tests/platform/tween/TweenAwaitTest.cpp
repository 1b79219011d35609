/*
 * Checks how a wait on a tween ends, with frames stepped by hand so that sixty steps make one
 * second. Watch turns the end of a wait into a log entry, and the tween from Move writes to the
 * same log, so one list shows which ran first. Other tests read the task from AwaitCompletion
 * directly. Completion or a null tween ends a wait in success; a kill, a destroyed object or a
 * cancelled token ends it as canceled.
 */
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Task.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Tween;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

// Awaits the tween and notes, at the moment it resumes, how the wait ended.
Task<> Watch(TweenPtr tween, CancellationToken token, TweenCancelBehaviour onCancel, std::vector<std::string>* log) {
    // Outcome hands back how the wait ended as a value, so a cancellation is an ordinary branch
    // here.
    const auto waited = co_await Platform::Tasks::Outcome(AwaitCompletion(tween, token, onCancel));
    if (waited.IsCanceled()) {
        log->push_back("canceled");
        co_return;
    }
    // A failure other than a cancellation is thrown on into the task, and "completed" is not
    // logged.
    waited.ThrowIfFailed();
    log->push_back("completed");
}

class TweenAwaitTest : public Platform::Testing::EngineTest {
protected:
    Transform& transform = GameObject::Create("object").GetTransform();
    std::vector<std::string> log;

    // Linear from zero, so x is ten times the elapsed seconds: 30 frames give 5.
    TweenPtr Move() {
        return Tweens::Move(transform, {10.f, 0.f, 0.f}, 1.f)->SetEase(Ease::Linear)->OnComplete([this] {
            log.push_back("on complete");
        });
    }
};

TEST_F(TweenAwaitTest, TheAwaitResumesInTheFrameTheTweenCompletes) {
    auto task = Watch(Move(), {}, TweenCancelBehaviour::Kill, &log);
    StepFrames(59);
    EXPECT_TRUE(log.empty());
    Step();
    // The tween's own callback runs before the waiting coroutine resumes, both inside the sixtieth
    // step.
    EXPECT_EQ(log, (std::vector<std::string>{"on complete", "completed"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TweenAwaitTest, CancellingKillsOrCompletesTheTweenAsAskedAndEndsWithACancellation) {
    struct Case {
        TweenCancelBehaviour onCancel;
        float x;
        std::vector<std::string> log;
    };
    // Cancelled after 30 of 60 frames, Kill leaves x at 5, while Complete jumps to 10 and runs
    // OnComplete. The wait ends as canceled in both.
    const Case cases[] = {
        {TweenCancelBehaviour::Kill, 5.f, {"canceled"}},
        {TweenCancelBehaviour::Complete, 10.f, {"on complete", "canceled"}},
    };
    for (const auto& c : cases) {
        transform.SetPosition(Vector3::Zero());
        log.clear();
        CancellationTokenSource source;
        auto tween = Move();
        auto task = Watch(tween, source.Token(), c.onCancel, &log);
        StepFrames(30);
        source.Cancel();
        EXPECT_EQ(log, c.log) << "resumed inside Cancel()";
        EXPECT_FALSE(tween->IsActive());
        // Twice the 30 frames that were left, so a tween still running would show in x or in the
        // log.
        StepFrames(60);
        EXPECT_NEAR(transform.Position().x, c.x, 1e-3f);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(TweenAwaitTest, EndsOfTheTweenThatAreNotCompletions) {
    // Killed by someone else.
    auto killed = Move();
    auto first = AwaitCompletion(killed);
    killed->Kill();
    EXPECT_TRUE(first.IsCanceled());

    // Its object destroyed.
    auto& doomed = GameObject::Create("doomed");
    auto orphan = Tweens::Scale(doomed.GetTransform(), 2.f, 1.f);
    auto second = AwaitCompletion(orphan);
    Destroy(doomed);
    Step();
    EXPECT_TRUE(second.IsCanceled());

    // Already killed or already complete when the await begins.
    EXPECT_TRUE(AwaitCompletion(killed).IsCanceled());
    // Even a zero duration needs one frame to complete, hence the Step before the wait.
    auto done = Tweens::Move(transform, {1.f, 0.f, 0.f}, 0.f);
    Step();
    EXPECT_TRUE(AwaitCompletion(done).IsCompletedSuccessfully());
    EXPECT_TRUE(AwaitCompletion(nullptr).IsCompletedSuccessfully());
}

TEST_F(TweenAwaitTest, AnAlreadyCancelledTokenActsAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    auto tween = Move();
    // No frame is stepped in this test: the jump to the end and the callback happen inside this
    // call.
    auto task = AwaitCompletion(tween, source.Token(), TweenCancelBehaviour::Complete);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(transform.Position(), (Vector3{10.f, 0.f, 0.f}));
    EXPECT_EQ(log, (std::vector<std::string>{"on complete"}));
}

TEST_F(TweenAwaitTest, AWaitOnATweenOfAnEngineThatGoesAwayIsTornDown) {
    struct Flag {
        bool* destroyed;
        ~Flag() { *destroyed = true; }
    };
    bool frameGone = false;
    // The lambda captures nothing, so what the coroutine needs is copied into its frame as
    // parameters and does not depend on the closure.
    auto body = [](TweenPtr tween, bool* gone) -> Task<> {
        Flag flag{gone};
        co_await AwaitCompletion(tween);
    };
    Task<> task;
    {
        Engine inner;
        auto& object = GameObject::Create("object");
        task = body(Tweens::Scale(object.GetTransform(), 2.f, 1.f), &frameGone);
        inner.StepFrames(10, Frame);
        EXPECT_FALSE(frameGone);
    }
    // The flag is set by the destructor of a local, which shows that the suspended frame was
    // destroyed although the task never completed.
    EXPECT_TRUE(frameGone);
    EXPECT_FALSE(task.IsCompleted());
}

} // namespace
