/*
 * Tests skeleton playback on tracks: when entries start, complete, get replaced or queued, in
 * which order their events arrive, and how the posed slot colours reach what is drawn. The data is
 * a made-up bag whose animations fade one slot in, so the alpha of that slot tells which time was
 * applied. Most tests set an animation on the shared state, record the events of its entry and
 * step the engine. The rest cover drawing, attached slot pictures and tasks that wait for an
 * entry.
 */
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SlotAttachment.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Anim;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

// Each call builds new data. The slot colours given here are the setup pose, with glow fully
// transparent, so an alpha above 0 on that slot comes from an animation.
std::shared_ptr<const SkeletonData> BagData() {
    auto data = std::make_shared<SkeletonData>();
    data->Name = "bag";
    data->Slots = {{"body", Color::White()}, {"glow", Color::Clear()}};
    auto animation = [](const char* name, float duration) {
        auto a = std::make_shared<SkeletalAnimation>();
        a->Name = name;
        a->Duration = duration;
        // The glow slot fades in over the animation, so the applied time can be read back.
        a->Sample = [duration](Skeleton& skeleton, float t) {
            // The division is guarded for animations of length 0, which go straight to full alpha.
            // For open, 0.25 s gives 0.25 / 0.5 = 0.5.
            skeleton.FindSlot("glow")->Color = Color::White().WithAlpha(duration > 0.f ? t / duration : 1.f);
        };
        return a;
    };
    data->Animations = {animation("open", 0.5f), animation("idle_open", 1.f), animation("close", 0.25f),
                        animation("flash", 0.f)};
    return data;
}

class SkeletonAnimationTest : public Platform::Testing::EngineTest {
protected:
    SkeletonAnimation& MakeSkeleton() {
        auto& object = GameObject::Create("bag");
        // The data is set in the callback so that it is there when the component sets itself up. A
        // component added without data has a null animation state, and the reference taken below
        // could not be bound.
        return object.AddComponentWith<SkeletonAnimation>([](SkeletonAnimation& s) { s.Player.Data = BagData(); });
    }

    SkeletonAnimation& skeleton = MakeSkeleton();
    // Must stay below skeleton, because members are initialised in the order they are declared.
    SkeletonAnimationState& state = *skeleton.AnimationState();
    std::vector<std::string> events;

    // Writes one line per event of this entry. Events raised before the call are missed, and
    // SetAnimation raises the start at once, so a start shows up in the lists only for an entry
    // that was recorded before it began. The subscriptions are detached because they have to go on
    // listening after this method returns.
    void Record(const std::shared_ptr<TrackEntry>& entry) {
        const std::string name = entry->Animation()->Name;
        entry->OnStart().Subscribe([this, name](TrackEntry&) { events.push_back("start " + name); }).Detach();
        entry->OnInterrupt().Subscribe([this, name](TrackEntry&) { events.push_back("interrupt " + name); }).Detach();
        entry->OnEnd().Subscribe([this, name](TrackEntry&) { events.push_back("end " + name); }).Detach();
        entry->OnComplete().Subscribe([this, name](TrackEntry&) { events.push_back("complete " + name); }).Detach();
        entry->OnDispose().Subscribe([this, name](TrackEntry&) { events.push_back("dispose " + name); }).Detach();
    }
};

TEST_F(SkeletonAnimationTest, AnEntryCompletesAtItsEndAndHoldsItsLastPose) {
    std::vector<std::string> shared;
    auto subscription =
        state.Complete.Subscribe([&shared](TrackEntry& e) { shared.push_back("complete " + e.Animation()->Name); });
    auto entry = state.SetAnimation(0, "open", false);
    Record(entry);
    StepFrames(15);
    EXPECT_NEAR(skeleton.GetSkeleton()->FindSlot("glow")->Color.a, 0.5f, 1e-3f);
    EXPECT_FALSE(entry->IsComplete());
    // 31 frames in total, about 0.517 s, take the entry just past its 0.5 s.
    StepFrames(16);
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_EQ(events, (std::vector<std::string>{"complete open"})) << "start was raised before it was recorded";
    EXPECT_EQ(shared, events);
    // Half a second more must neither raise a second completion nor change the pose.
    StepFrames(30);
    EXPECT_EQ(state.GetCurrent(0), entry) << "a finished entry stays on its track";
    EXPECT_FLOAT_EQ(skeleton.GetSkeleton()->FindSlot("glow")->Color.a, 1.f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SkeletonAnimationTest, ALoopingEntryCompletesEveryLoop) {
    auto entry = state.SetAnimation(0, "open", true);
    Record(entry);
    // 61 frames are 0.5 + 0.5 + 1/60 s: two full loops, with one frame of the third left as the
    // animation time.
    StepFrames(61);
    EXPECT_EQ(events, (std::vector<std::string>{"complete open", "complete open"}));
    EXPECT_NEAR(entry->AnimationTime(), 1.f / 60.f, 1e-3f);
}

TEST_F(SkeletonAnimationTest, ReplacingAndClearingRaiseTheEventsInOrder) {
    auto open = state.SetAnimation(0, "open", false);
    Record(open);
    auto queued = state.AddAnimation(0, "idle_open", true, 0.f);
    Record(queued);
    // Replacing the current entry first throws away what was queued behind it, then ends the
    // current one. The start of close is not in the list because close is recorded later.
    auto close = state.SetAnimation(0, "close", false);
    EXPECT_EQ(events, (std::vector<std::string>{"dispose idle_open", "interrupt open", "end open", "dispose open"}));
    EXPECT_TRUE(open->HasEnded());
    EXPECT_TRUE(queued->IsDisposed());
    EXPECT_FALSE(queued->HasEnded()) << "a queued entry that never started does not end";

    events.clear();
    Record(close);
    // Clearing raises no interrupt, since no other entry takes over.
    state.ClearTrack(0);
    EXPECT_EQ(events, (std::vector<std::string>{"end close", "dispose close"}));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, AQueuedEntryFollowsWhenThePreviousOneEnds) {
    auto open = state.SetAnimation(0, "open", false);
    Record(open);
    auto idle = state.AddAnimation(0, "idle_open", true, 0.f);
    Record(idle);
    // A delay of 0 means right after the entry before it, so it is resolved to the length of open.
    EXPECT_FLOAT_EQ(idle->Delay(), 0.5f);
    Step(0.3);
    EXPECT_EQ(state.GetCurrent(0), open);
    // The two steps add up to 0.6 s. Open ends at 0.5 and the new entry begins with the remaining
    // 0.1, so a long frame loses no time.
    Step(0.3);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_EQ(events, (std::vector<std::string>{"complete open", "interrupt open", "end open", "dispose open",
                                                "start idle_open"}));
    EXPECT_NEAR(idle->TrackTime(), 0.1f, 1e-4f) << "the overflow carries on";

    // On an empty track the delay postpones the start of the animation itself.
    auto later = state.AddAnimation(1, "close", false, 0.25f);
    // With a delay of 0.25 s, 0.4 s on the track are 0.15 s of the animation. The third step makes
    // it 0.35, past the 0.25 s that close lasts.
    Step(0.2);
    Step(0.2);
    EXPECT_FALSE(later->IsComplete());
    EXPECT_NEAR(later->AnimationTime(), 0.15f, 1e-4f);
    Step(0.2);
    EXPECT_TRUE(later->IsComplete());
}

TEST_F(SkeletonAnimationTest, TimeScalesMultiply) {
    skeleton.Player.TimeScale = 2.f;
    state.TimeScale = 0.5f;
    auto entry = state.SetAnimation(0, "idle_open", false);
    entry->TimeScale = 2.f;
    // The three scales give 2 x 0.5 x 2 = 2, so half a second plays the full second of idle_open.
    // Ignoring either factor of 2 would leave it half done.
    StepFrames(30);
    EXPECT_TRUE(entry->IsComplete());
}

TEST_F(SkeletonAnimationTest, HandlersMaySetAnimationsAndTheNewEventsFollowInTheSameRound) {
    auto open = state.SetAnimation(0, "open", false);
    open->OnComplete()
        .Subscribe([this](TrackEntry&) {
            // Inside a handler the events of the new entry are held back until those of the
            // running round are out. That is why recording idle after setting it still catches its
            // start, unlike a call made outside a handler.
            auto idle = state.SetAnimation(0, "idle_open", true);
            Record(idle);
            events.push_back("set idle");
        })
        .Detach();
    // Recorded after the handler above was added, and handlers run in that order, so "set idle"
    // comes before "complete open".
    Record(open);
    StepFrames(31);
    EXPECT_EQ(events, (std::vector<std::string>{"set idle", "complete open", "interrupt open", "end open",
                                                "dispose open", "start idle_open"}));
}

TEST_F(SkeletonAnimationTest, SetupPoseAndUnknownNames) {
    state.SetAnimation(0, "idle_open", true);
    StepFrames(30);
    auto& skel = *skeleton.GetSkeleton();
    EXPECT_GT(skel.FindSlot("glow")->Color.a, 0.f);
    skel.SetToSetupPose();
    EXPECT_EQ(skel.FindSlot("glow")->Color, Color::Clear());
    EXPECT_EQ(skel.FindSlot("body")->Color, Color::White());
    EXPECT_THROW(state.SetAnimation(0, "missing", false), Platform::Core::ArgumentException);
    EXPECT_THROW(state.SetAnimation(-1, "open", false), Platform::Core::ArgumentOutOfRangeException);
    auto& empty = GameObject::Create("empty").AddComponent<SkeletonAnimation>();
    EXPECT_EQ(empty.AnimationState(), nullptr);
}

TEST_F(SkeletonAnimationTest, TheStartingAnimationPlaysOnAwake) {
    auto& object = GameObject::Create("starter");
    auto& starter = object.AddComponentWith<SkeletonAnimation>([](SkeletonAnimation& s) {
        s.Player.Data = BagData();
        s.Player.StartingAnimation = "idle_open";
        s.Player.StartingLoop = true;
    });
    // Read without a step in between: the starting animation is on track 0 as soon as the
    // component has been added.
    auto current = starter.AnimationState()->GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Animation()->Name, "idle_open");
    EXPECT_TRUE(current->Loop);
}

TEST_F(SkeletonAnimationTest, TheRendererDrawsThePlaceholderTintedByTheSkeleton) {
    EXPECT_FALSE(skeleton.GetWorldSprite()) << "nothing to draw without a placeholder";
    auto placeholder = std::make_shared<Platform::Render::Sprite>();
    skeleton.Placeholder = placeholder;
    skeleton.SortingOrder = 4;
    skeleton.GetSkeleton()->Color = Color::Red();
    const auto draw = skeleton.GetWorldSprite();
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->Sprite, placeholder);
    EXPECT_EQ(draw->Tint, Color::Red());
    EXPECT_EQ(draw->SortingOrder, 4);

    auto& graphic = GameObject::Create("ui").AddComponentWith<SkeletonGraphic>(
        [](SkeletonGraphic& g) { g.Player.Data = BagData(); });
    graphic.Placeholder = placeholder;
    graphic.Color = Color::White().WithAlpha(0.5f);
    graphic.GetSkeleton()->Color = Color::Green();
    EXPECT_EQ(graphic.DrawSprite(), placeholder);
    // The component's colour and the skeleton's are multiplied: half-transparent white times
    // opaque green gives green at alpha 0.5.
    EXPECT_EQ(graphic.DrawColor(), Color::Green().WithAlpha(0.5f));
}

// Code that colours slots does it on UpdateLocal, over what the animations did; the pictures hung on the
// slots show the result.
TEST_F(SkeletonAnimationTest, SlotAttachmentsShowTheirSlotsColoursAsSetAfterEachStep) {
    // The attachment finds its skeleton through its parents, so it has to be created as a child of
    // the skeleton's object.
    auto& glow = GameObject::Create("glow", skeleton.GetGameObject()).AddComponent<SlotAttachment>();
    glow.SlotName = "glow";
    glow.Sprite = std::make_shared<Platform::Render::Sprite>();
    glow.Color = Color::White().WithAlpha(0.5f);
    glow.SortingOrder = 3;
    auto subscription = skeleton.Player.UpdateLocal.Subscribe([](Skeleton& posed) {
        auto& slot = *posed.FindSlot("glow");
        // Keeps the alpha the animation has just written and replaces the hue. The red of 0
        // expected below shows that this runs after the animation.
        slot.Color = Color::Blue().WithAlpha(slot.Color.a);
    });
    state.SetAnimation(0, "open", false);
    skeleton.Advance(0.25f);
    // Set after the advance and still part of the tint, because the colours are combined when the
    // sprite is asked for. The alpha comes to 0.5 x 0.5 x 0.8 = 0.2.
    skeleton.GetSkeleton()->Color = Color(1.f, 1.f, 1.f, 0.8f);
    const auto draw = glow.GetWorldSprite();
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->Sprite, glow.Sprite);
    EXPECT_EQ(draw->SortingOrder, 3);
    EXPECT_FLOAT_EQ(draw->Tint.b, 1.f);
    EXPECT_FLOAT_EQ(draw->Tint.r, 0.f);
    EXPECT_FLOAT_EQ(draw->Tint.a, 0.5f * 0.5f * 0.8f) << "half way into the fade, times its own and the skeleton's";

    glow.SlotName = "missing";
    EXPECT_FALSE(glow.GetWorldSprite()) << "no slot, nothing drawn";
    auto& loose = GameObject::Create("loose").AddComponent<SlotAttachment>();
    loose.SlotName = "glow";
    loose.Sprite = glow.Sprite;
    EXPECT_FALSE(loose.GetWorldSprite()) << "no skeleton above, nothing drawn";
}

TEST_F(SkeletonAnimationTest, AwaitingAnEntry) {
    // Completion.
    auto open = state.SetAnimation(0, "open", false);
    auto completed = AwaitCompletion(open);
    // 29 frames are about 0.483 s, just short of the end. The next frame completes the entry and
    // the task within the same step.
    StepFrames(29);
    EXPECT_FALSE(completed.IsCompleted());
    Step();
    EXPECT_TRUE(completed.IsCompletedSuccessfully());
    EXPECT_TRUE(AwaitCompletion(open).IsCompletedSuccessfully()) << "already complete";

    // Replacement ends the entry, and so the wait.
    auto idle = state.SetAnimation(0, "idle_open", true);
    // This entry loops, so the wait cannot be over through a last pose; replacing the entry
    // finishes it inside the SetAnimation call, without a step.
    auto ended = AwaitCompletion(idle);
    state.SetAnimation(0, "close", false);
    EXPECT_TRUE(ended.IsCompletedSuccessfully());

    // Cancellation.
    CancellationTokenSource source;
    auto looping = state.SetAnimation(0, "idle_open", true);
    auto canceled = AwaitCompletion(looping, source.Token());
    source.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());
    // With no entry there is nothing to wait for, and the task is complete from the start.
    EXPECT_TRUE(AwaitCompletion(nullptr).IsCompletedSuccessfully());
}

TEST_F(SkeletonAnimationTest, AWaitOnASkeletonThatIsDestroyedIsTornDown) {
    // Lives in the coroutine's frame, so its destructor reports when that frame is destroyed.
    struct Flag {
        bool* gone;
        ~Flag() { *gone = true; }
    };
    // The entry is taken by value to keep a copy in the coroutine frame, and the lambda captures
    // nothing, because captures would stay in the closure and not in the frame.
    auto body = [](std::shared_ptr<TrackEntry> entry, bool* gone) -> Task<> {
        Flag flag{gone};
        co_await AwaitCompletion(entry);
    };
    bool frameGone = false;
    auto& other = MakeSkeleton();
    auto task = body(other.AnimationState()->SetAnimation(0, "idle_open", true), &frameGone);
    Destroy(other.GetGameObject());
    Step();
    // The frame is gone although the task never completed: the coroutine was destroyed where it
    // waited, not resumed.
    EXPECT_TRUE(frameGone);
    EXPECT_FALSE(task.IsCompleted());
}

} // namespace
