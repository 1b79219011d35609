/*
 * Checks how a sequence places tweens, pauses and callbacks on one timeline and then drives them
 * as a single tween. Children are added before the first step; after that the sequence alone
 * advances, completes or kills them. The moves are linear and start at x = 0, so a position shows
 * directly how far a child has got. Thirty default frames make half a second.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Tween;

class SequenceTest : public Platform::Testing::EngineTest {
protected:
    // Members are initialised after the base fixture is constructed, so its engine is already
    // there when these objects are created.
    Transform& a = GameObject::Create("a").GetTransform();
    Transform& b = GameObject::Create("b").GetTransform();
    Transform& c = GameObject::Create("c").GetTransform();

    TweenPtr MoveX(Transform& t, float x, float duration) {
        return Tweens::Move(t, {x, 0.f, 0.f}, duration)->SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceChildrenOnOneTimeline) {
    std::vector<std::string> calls;
    // The timeline is: a from 0 to 1, b beside it from 0 to 0.5, a pause until 1.5, the callback
    // there, then c from 1.5 to 2.5. The inserted callback has an absolute time, 0.25, and does
    // not lengthen anything.
    auto sequence = Tweens::Sequence()
                        ->Append(MoveX(a, 1.f, 1.f))
                        ->Join(MoveX(b, 1.f, 0.5f))
                        ->AppendInterval(0.5f)
                        ->AppendCallback([&calls] { calls.push_back("after interval"); })
                        ->Append(MoveX(c, 1.f, 1.f))
                        ->InsertCallback(0.25f, [&calls] { calls.push_back("quarter"); });
    sequence->OnComplete([&calls] { calls.push_back("complete"); });
    EXPECT_FLOAT_EQ(sequence->Duration(), 2.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u) << "children follow the sequence";

    StepFrames(30);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b.Position().x, 1.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"quarter"}));
    // Now at 1.5 seconds, the border where the pause ends: the callback has run, but c has not
    // moved yet.
    StepFrames(60);
    EXPECT_FLOAT_EQ(a.Position().x, 1.f);
    EXPECT_NEAR(c.Position().x, 0.0f, 1e-3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"quarter", "after interval"}));
    StepFrames(30);
    EXPECT_NEAR(c.Position().x, 0.5f, 1e-3f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(c.Position().x, 1.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"quarter", "after interval", "complete"}));
    // A finished sequence leaves the active list by itself.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, CompletingOrKillingTheSequenceDoesItToEveryChild) {
    int childKills = 0;
    auto first = MoveX(a, 2.f, 1.f)->OnKill([&childKills] { ++childKills; });
    auto second = MoveX(b, 3.f, 1.f)->OnKill([&childKills] { ++childKills; });
    auto sequence = Tweens::Sequence()->Append(first)->Append(second);
    StepFrames(30);

    // Both calls go to children directly and must have no effect, since acting on one child alone
    // would break the shared timeline.
    second->Kill(true);
    first->Complete();
    EXPECT_TRUE(second->IsActive()) << "a child follows its sequence only";

    // At half a second the second move has not begun, yet completing the sequence puts both at
    // their end values and kills each exactly once.
    sequence->Complete();
    EXPECT_FLOAT_EQ(a.Position().x, 2.f);
    EXPECT_FLOAT_EQ(b.Position().x, 3.f);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(childKills, 2);

    auto killed = Tweens::Sequence()->Append(MoveX(c, 5.f, 1.f));
    StepFrames(30);
    // Without completion the child stays where it was, halfway to 5, and the frames after it must
    // not move it.
    killed->Kill();
    StepFrames(60);
    EXPECT_NEAR(c.Position().x, 2.5f, 1e-3f);
}

TEST_F(SequenceTest, ALoopingSequenceReplaysItsChildrenAndCallbacks) {
    int callbacks = 0;
    auto sequence = Tweens::Sequence()->Append(MoveX(a, 1.f, 0.5f))->AppendCallback([&callbacks] { ++callbacks; });
    sequence->SetLoops(2);
    // 45 frames are 0.75 seconds: one loop of 0.5 is over, with one callback, and the second is
    // halfway. The last 15 frames bring the second callback and the end.
    StepFrames(45);
    EXPECT_NEAR(a.Position().x, 0.5f, 1e-3f) << "second loop runs the child from its start values";
    EXPECT_EQ(callbacks, 1);
    StepFrames(15);
    EXPECT_EQ(callbacks, 2);
    EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(SequenceTest, ContentsAreFixedOnceStartedAndChildrenMustBeFresh) {
    auto sequence = Tweens::Sequence()->Append(MoveX(a, 1.f, 1.f));
    // Runs on its own, so the Step below starts it as well as the sequence. Neither can change
    // hands or contents afterwards.
    auto started = MoveX(b, 1.f, 1.f);
    Step();
    EXPECT_THROW(sequence->Append(MoveX(c, 1.f, 1.f)), Platform::Core::InvalidOperationException);
    auto other = Tweens::Sequence();
    EXPECT_THROW(other->Append(started), Platform::Core::InvalidOperationException);
    EXPECT_THROW(other->Append(nullptr), Platform::Core::ArgumentNullException);
    // A sequence that contained itself would have no defined length and would drive itself without
    // end, so this is refused.
    EXPECT_THROW(other->Append(other), Platform::Core::InvalidOperationException);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesInItsFirstFrame) {
    bool done = false;
    // The test keeps no pointer to the sequence, so it must be kept alive elsewhere until it has
    // run. With a length of zero, one frame is enough to complete it.
    Tweens::Sequence()->OnComplete([&done] { done = true; });
    Step();
    EXPECT_TRUE(done);
}

} // namespace
