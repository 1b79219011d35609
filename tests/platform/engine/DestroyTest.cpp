/*
 * Follows objects and components through destruction. Destroy runs the OnDisable and OnDestroy
 * hooks and empties references at once, while the memory stays until the end of the frame;
 * DestroyImmediate frees it within the call. HookRecorder shows which hooks ran and in what order,
 * and LifeFlag shows when the memory went. The remaining tests cover delayed destruction, objects
 * that never woke and calls that are refused or ignored.
 */
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/platform/engine/HookRecorder.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using Platform::Testing::HookRecorder;
using Platform::Testing::TakeTrace;
using Platform::Testing::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reports when its memory goes, which is the moment the engine let go of it.
class LifeFlag : public ComponentT<LifeFlag> {
public:
    // The flag belongs to the test body and the component to the engine. The component must be
    // gone before the test body ends, because its destructor writes through this pointer.
    explicit LifeFlag(bool* alive) : _alive(alive) { *_alive = true; }
    // A copy would share the pointer, and its end would report the original as gone.
    LifeFlag(const LifeFlag&) = delete;
    ~LifeFlag() override { *_alive = false; }

private:
    bool* _alive;
};

class DestroyTest : public Platform::Testing::TracedEngineTest {};

TEST_F(DestroyTest, AnObjectIsMarkedAtOnceAndRemovedWithItsChildrenAtTheEndOfTheFrame) {
    auto& parent = GameObject::Create("parent");
    parent.AddComponent<HookRecorder>(&trace, "parent");
    auto& child = GameObject::Create("child", parent);
    child.AddComponent<HookRecorder>(&trace, "child");
    bool childAlive = false;
    child.AddComponent<LifeFlag>(&childAlive);
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<HookRecorder> childRecorder = child.GetComponent<HookRecorder>();
    // Drops the hooks recorded during creation, so the next comparison holds those of the
    // destruction alone.
    TakeTrace(trace);

    Destroy(parent);
    // The whole tree is disabled before anything gets OnDestroy, and in each round the parent
    // comes before the child.
    EXPECT_THAT(TakeTrace(trace),
                ElementsAre("parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRecorder.Get(), nullptr);
    // The plain reference can still be used here because the memory is kept until the step below.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(FindObjectOfType<HookRecorder>(true), nullptr) << "lookups skip what is destroyed";
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u) << "still in place until the end of the frame";
    EXPECT_TRUE(childAlive);

    Step();
    EXPECT_THAT(TakeTrace(trace), IsEmpty());
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
    EXPECT_FALSE(childAlive);
}

TEST_F(DestroyTest, AComponentGoesAloneAndItsObjectStays) {
    auto& object = GameObject::Create("a");
    auto& recorder = object.AddComponent<HookRecorder>(&trace, "r");
    bool alive = false;
    auto& flag = object.AddComponent<LifeFlag>(&alive);
    TakeTrace(trace);

    Destroy(recorder);
    Destroy(flag);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnDisable", "r:OnDestroy"));
    EXPECT_EQ(object.GetComponent<HookRecorder>(), nullptr);
    EXPECT_EQ(object.Components().size(), 1u) << "only the transform is left";
    // The flag component has already left the object's list, but its memory has not been released.
    EXPECT_TRUE(alive);
    Step();
    EXPECT_THAT(TakeTrace(trace), IsEmpty()) << "no Start or Update after destroy";
    EXPECT_FALSE(alive);
    EXPECT_FALSE(object.IsDestroyed());
    EXPECT_TRUE(object.ActiveInHierarchy());
}

TEST_F(DestroyTest, DestroyImmediateRemovesAtOnceAndCompletesAPendingDestroy) {
    bool firstAlive = false;
    bool secondAlive = false;
    auto& first = GameObject::Create("first");
    first.AddComponent<LifeFlag>(&firstAlive);
    auto& second = GameObject::Create("second");
    second.AddComponent<LifeFlag>(&secondAlive);

    DestroyImmediate(first);
    EXPECT_FALSE(firstAlive);
    Destroy(second);
    EXPECT_TRUE(secondAlive);
    // The object is already waiting for the end of the frame. This call frees it now, and the step
    // at the end must cope with it being gone.
    DestroyImmediate(second);
    EXPECT_FALSE(secondAlive);
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 0u);
    Step();
}

// A delayed destroy waits in game time, stops with the time scale, and lets go of a target that went first.
TEST_F(DestroyTest, ADelayedDestroyWaitsItsGameTime) {
    auto& splash = GameObject::Create("splash");
    Ref<GameObject> splashRef = splash;
    // Frames last a sixtieth of a second. The first 30 use up half the delay, the 60 at time scale
    // 0 add nothing, and 31 more go one frame past the other half.
    Destroy(splash, 1.f);
    StepFrames(30);
    engine.SetTimeScale(0.f);
    StepFrames(60);
    EXPECT_TRUE(splashRef) << "half a second of game time has passed";
    engine.SetTimeScale(1.f);
    StepFrames(31);
    EXPECT_FALSE(splashRef);

    auto& early = GameObject::Create("early");
    // The target goes long before its delay of 30 frames is over. Running 40 frames lets that
    // moment pass with nothing left to destroy.
    Destroy(early, 0.5f);
    Destroy(early);
    StepFrames(40);
    auto& now = GameObject::Create("now");
    Ref<GameObject> nowRef = now;
    Destroy(now, 0.f);
    EXPECT_FALSE(nowRef) << "no delay destroys at once";
}

TEST_F(DestroyTest, ObjectsThatNeverWokeGetNoDestroyHooks) {
    auto& asleep = GameObject::Create("asleep");
    // Inactive before the recorder is added, so the recorder never wakes and has nothing to undo.
    asleep.SetActive(false);
    asleep.AddComponent<HookRecorder>(&trace, "r");
    Destroy(asleep);
    Step();
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(DestroyTest, MisuseIsRefusedOrIgnored) {
    auto& object = GameObject::Create("a");
    // A transform cannot be removed without its object.
    EXPECT_THROW(Destroy(object.GetTransform()), Platform::Core::InvalidOperationException);
    Destroy(nullptr);
    Destroy(object);
    // The second call finds the object already marked and does nothing.
    Destroy(object);
    // Until the step the object is still in memory, but it accepts neither new components nor new
    // children.
    EXPECT_THROW(object.AddComponent<HookRecorder>(), Platform::Core::InvalidOperationException);
    EXPECT_THROW(GameObject::Create("child", object), Platform::Core::InvalidOperationException);
    Step();
}

} // namespace
