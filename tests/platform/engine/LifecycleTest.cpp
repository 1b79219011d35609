/*
 * Checks which hooks a component receives, and in what order, from creation through frames,
 * switching off and on, and destruction. Recorders write each hook into a shared trace; a test
 * acts on an object, takes the trace, which empties it, and compares it with the hooks expected
 * from that action alone. The parameterised suite sends objects created in different ways through
 * one common sequence. Further tests cover adding, destroying and throwing from inside hooks, the
 * teardown of the engine and the order of the frame phases.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/platform/engine/HookRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace Platform::Engine;
using Platform::Testing::HookRecorder;
using Platform::Testing::LogCapture;
using Platform::Testing::TakeTrace;
using Platform::Testing::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// How an object with a recorder comes to life: what the creation alone runs, and what "waking" it
// (activating it, where it was created asleep) runs. After waking, every case must behave the same.
struct LifecycleCase {
    const char* name;
    // Takes the trace as an argument because it belongs to the fixture, which does not exist yet
    // when the cases are built.
    std::function<GameObject&(Trace&)> create;
    Trace afterCreate;
    // Null where the object is already awake after creation; the test then skips the sleeping part
    // and afterWake stays unused.
    std::function<void(GameObject&)> wake;
    Trace afterWake;
};

class LifecycleTest : public Platform::Testing::TracedEngineTest,
                      public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleTest, HooksRunInOrder) {
    GameObject& object = GetParam().create(trace);
    // The expected hooks are a vector known only at run time, hence ContainerEq here and
    // ElementsAre where the list is fixed.
    EXPECT_THAT(TakeTrace(trace), ::testing::ContainerEq(GetParam().afterCreate)) << "on creation";
    if (GetParam().wake) {
        Step();
        EXPECT_THAT(TakeTrace(trace), IsEmpty()) << "asleep objects get no frames";
        GetParam().wake(object);
        EXPECT_THAT(TakeTrace(trace), ::testing::ContainerEq(GetParam().afterWake)) << "on waking";
    }

    Step();
    // Start is not part of creation or waking: it waits for the first frame and runs just before
    // the first Update.
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:Start", "r:Update", "r:LateUpdate"));
    Step();
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:Update", "r:LateUpdate"));

    object.SetActive(false);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnDisable"));
    Step();
    EXPECT_THAT(TakeTrace(trace), IsEmpty());
    object.SetActive(true);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnEnable")) << "Awake and Start happen once";
    Step();
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:Update", "r:LateUpdate"));

    Destroy(object);
    // Both hooks run inside the Destroy call, before any frame. The object is not used after this
    // point, since the next frame may remove it.
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnDisable", "r:OnDestroy"));
    Step();
    EXPECT_THAT(TakeTrace(trace), IsEmpty());
}

GameObject& WithRecorder(GameObject& object, Trace& trace) {
    object.AddComponent<HookRecorder>(&trace, "r");
    return object;
}

// Builds the object that Templates copies. It is detached, so it belongs to no scene and is handed
// over by shared pointer. The active flag is set before the recorder is added, so the template
// already has its final state by then.
std::shared_ptr<GameObject> RecorderTemplate(Trace& trace, bool active) {
    auto root = GameObject::CreateDetached("Template");
    root->SetActive(active);
    root->AddComponent<HookRecorder>(&trace, "r");
    return root;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleTest,
    ::testing::Values(LifecycleCase{"ActiveObject",
                                    [](Trace& t) -> GameObject& { return WithRecorder(GameObject::Create("a"), t); },
                                    {"r:Awake", "r:OnEnable"},
                                    nullptr,
                                    {}},
                      LifecycleCase{"InactiveObjectActivatedLater",
                                    [](Trace& t) -> GameObject& {
                                        auto& object = GameObject::Create("a");
                                        // Must come before the recorder is added: on an active
                                        // object AddComponent would run Awake and OnEnable
                                        // straight away, and the empty trace expected after
                                        // creation would not hold.
                                        object.SetActive(false);
                                        return WithRecorder(object, t);
                                    },
                                    {},
                                    [](GameObject& o) { o.SetActive(true); },
                                    {"r:Awake", "r:OnEnable"}},
                      LifecycleCase{"ChildOfAnInactiveParent",
                                    [](Trace& t) -> GameObject& {
                                        // The child's own flag stays on; it sleeps because of its
                                        // parent. That is why waking this case activates the
                                        // parent and not the object itself.
                                        auto& parent = GameObject::Create("parent");
                                        parent.SetActive(false);
                                        return WithRecorder(GameObject::Create("child", parent), t);
                                    },
                                    {},
                                    [](GameObject& o) { o.GetTransform().Parent()->GetGameObject().SetActive(true); },
                                    {"r:Awake", "r:OnEnable"}},
                      LifecycleCase{"InstantiatedTemplate",
                                    [](Trace& t) -> GameObject& {
                                        // One Awake and one OnEnable are expected, although both a
                                        // template and its copy exist: the template runs no hooks,
                                        // and the copy keeps the recorder's trace pointer and
                                        // label.
                                        Templates::Register("t", [&t] { return RecorderTemplate(t, true); });
                                        return Templates::Instantiate("t");
                                    },
                                    {"r:Awake", "r:OnEnable"},
                                    nullptr,
                                    {}},
                      LifecycleCase{"InactiveTemplateActivatedLater",
                                    [](Trace& t) -> GameObject& {
                                        Templates::Register("t", [&t] { return RecorderTemplate(t, false); });
                                        return Templates::Instantiate("t");
                                    },
                                    {},
                                    [](GameObject& o) { o.SetActive(true); },
                                    {"r:Awake", "r:OnEnable"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ComponentLifecycleTest : public Platform::Testing::TracedEngineTest {};

TEST_F(ComponentLifecycleTest, ADisabledComponentAwakesButStartsOnlyOnceEnabled) {
    auto& object = GameObject::Create("a");
    object.SetActive(false);
    auto& recorder = object.AddComponent<HookRecorder>(&trace, "r");
    // Done while the object is asleep, so that activating it brings Awake for a component that is
    // already disabled. Enabling happens later and is seen on its own.
    recorder.SetEnabled(false);
    object.SetActive(true);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:Awake"));
    StepFrames(2);
    EXPECT_THAT(TakeTrace(trace), IsEmpty());

    recorder.SetEnabled(true);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnEnable"));
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnDisable", "r:OnEnable"));
    // Switching the component off and on before this frame neither loses Start nor runs it twice.
    Step();
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:Start", "r:Update", "r:LateUpdate"));
}

TEST_F(ComponentLifecycleTest, AddComponentWithRunsTheSetupBeforeAwake) {
    auto& object = GameObject::Create("a");
    bool attached = false;
    // The setup function sees a component that already knows its object but has run no hook, which
    // makes it the place to set values that Awake reads.
    object.AddComponentWith<HookRecorder>(
        [&](HookRecorder& recorder) {
            EXPECT_THAT(trace, IsEmpty());
            attached = &recorder.GetGameObject() == &object;
        },
        &trace, "r");
    EXPECT_TRUE(attached);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:Awake", "r:OnEnable"));

    // An exception from the setup reaches the caller and the new component is dropped without a
    // single hook: the trace stays empty and only the recorder from above remains.
    EXPECT_THROW(
        object.AddComponentWith<HookRecorder>([](HookRecorder&) { throw std::runtime_error("no"); }, &trace, "failed"),
        std::runtime_error);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_EQ(object.GetComponents<HookRecorder>().size(), 1u);
}

// Adds a recorder to its object from inside a hook.
class Spawner : public ComponentT<Spawner> {
public:
    Spawner(Trace* trace, bool inStart) : _trace(trace), _inStart(inStart) {}

protected:
    void Start() override {
        if (_inStart) {
            GetGameObject().AddComponent<HookRecorder>(_trace, "late");
        }
    }
    void Update() override {
        if (!_inStart && !_done) {
            // Set before the add so that one recorder is added in total; without the flag each
            // frame would add another.
            _done = true;
            GetGameObject().AddComponent<HookRecorder>(_trace, "late");
        }
    }

private:
    Trace* _trace;
    bool _inStart;
    bool _done = false;
};

TEST_F(ComponentLifecycleTest, AComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    GameObject::Create("a").AddComponent<Spawner>(&trace, false);
    // The starts of this frame are over when Update adds the recorder. Awake and OnEnable run at
    // once inside AddComponent, but Start waits for the next frame, and no Update or LateUpdate
    // may come before it.
    Step();
    EXPECT_THAT(TakeTrace(trace), ElementsAre("late:Awake", "late:OnEnable"));
    Step();
    EXPECT_THAT(TakeTrace(trace), ElementsAre("late:Start", "late:Update", "late:LateUpdate"));
}

TEST_F(ComponentLifecycleTest, AComponentAddedDuringStartStartsInTheSameFrame) {
    GameObject::Create("a").AddComponent<Spawner>(&trace, true);
    // Here the recorder is added while starts are still being worked through, so it joins them and
    // then takes part in the whole frame.
    Step();
    EXPECT_THAT(TakeTrace(trace),
                ElementsAre("late:Awake", "late:OnEnable", "late:Start", "late:Update", "late:LateUpdate"));
}

// Destroys another object from its Update.
class Destroyer : public ComponentT<Destroyer> {
public:
    // Holds a Ref rather than a plain reference because Update runs again in the next frame, when
    // the target is already gone.
    explicit Destroyer(Ref<GameObject> target) : _target(std::move(target)) {}

protected:
    void Update() override { Destroy(_target); }

private:
    Ref<GameObject> _target;
};

TEST_F(ComponentLifecycleTest, AnObjectDestroyedEarlierInTheFrameGetsNoMoreHooksThatFrame) {
    auto& killer = GameObject::Create("killer");
    auto& victim = GameObject::Create("victim");
    victim.AddComponent<HookRecorder>(&trace, "v");
    // Gets Start and the first Update out of the way, so that the trace checked later holds
    // nothing but the destruction.
    Step();
    TakeTrace(trace);
    // The killer comes first in the hierarchy, so the victim would update after it.
    killer.AddComponent<Destroyer>(victim);
    Step();
    EXPECT_THAT(TakeTrace(trace), ElementsAre("v:OnDisable", "v:OnDestroy"));
    Step();
    EXPECT_THAT(TakeTrace(trace), IsEmpty());
}

TEST_F(ComponentLifecycleTest, AThrowingHookIsLoggedAndEverythingElseGoesOn) {
    LogCapture log;
    auto& object = GameObject::Create("Thrower");
    // The object sleeps while the recorders are set up. ThrowIn is called on the result of
    // AddComponent, which for an active object would be too late to make Awake throw.
    object.SetActive(false);
    object.AddComponent<HookRecorder>(&trace, "a").ThrowIn("Update");
    object.AddComponent<HookRecorder>(&trace, "b").ThrowIn("Awake");
    object.SetActive(true);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"))
        << "a failed Awake does not keep OnEnable from running";

    StepFrames(2);
    // A recorder writes its entry before it throws, so failed hooks show up here too. Recorder "a"
    // throws in Update in both frames, yet "b" still updates and "a" still gets its LateUpdate.
    EXPECT_THAT(TakeTrace(trace), ElementsAre("a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                                              "b:LateUpdate", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
    // One failed Awake plus a failed Update in each of the two frames; a component that throws is
    // not switched off.
    ASSERT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 3u);
    EXPECT_EQ(log.Count("std::runtime_error in Platform::Testing::HookRecorder.Awake on 'Thrower': boom in Awake"), 1u);
    EXPECT_EQ(log.Count("HookRecorder.Update on 'Thrower': boom in Update"), 2u);
}

// Uses no fixture because the engine has to die inside the test. The trace is declared outside the
// block so that the teardown hooks can still write to it and be read afterwards.
TEST(EngineTeardownTest, DestroyingTheEngineDestroysEveryAwakeObject) {
    Trace trace;
    {
        Engine engine;
        GameObject::Create("scene").AddComponent<HookRecorder>(&trace, "scene");
        auto& persistent = GameObject::Create("persistent");
        persistent.AddComponent<HookRecorder>(&trace, "persistent");
        DontDestroyOnLoad(persistent);
        auto& asleep = GameObject::Create("asleep");
        asleep.SetActive(false);
        // Added to an inactive object, so this recorder never awakes and must get no OnDestroy
        // either.
        asleep.AddComponent<HookRecorder>(&trace, "asleep");
        Templates::Register("t", [&trace] {
            auto root = GameObject::CreateDetached("t");
            root->AddComponent<HookRecorder>(&trace, "template");
            return root;
        });
        // Builds the template now, so that one exists when the engine goes down. Like the sleeping
        // object, it must leave nothing in the trace.
        Templates::Get("t");
        engine.Step(0.1);
        TakeTrace(trace);
    }
    EXPECT_THAT(trace,
                ElementsAre("scene:OnDisable", "scene:OnDestroy", "persistent:OnDisable", "persistent:OnDestroy"));
}

class PhaseOrderTest : public Platform::Testing::TracedEngineTest {};

TEST_F(PhaseOrderTest, ComponentWorkRunsInItsPhaseAndDestroyedObjectsGoLast) {
    // Local to the test body, so the subscriptions end before the fixture's engine does.
    std::vector<Platform::Core::Subscription> subscriptions;
    const std::pair<FramePhase, const char*> phases[] = {{FramePhase::Input, "input"},
                                                         {FramePhase::PendingStarts, "starts"},
                                                         {FramePhase::Update, "update"},
                                                         {FramePhase::ContainerTick, "tick"},
                                                         {FramePhase::LateUpdate, "late"},
                                                         {FramePhase::Render, "render"},
                                                         {FramePhase::DeferredDestroy, "destroy"}};
    for (const auto& [phase, name] : phases) {
        // A structured binding cannot be captured by plain name in C++17, so the pointer is copied
        // into a capture of its own. It points to a string literal and stays valid after the loop.
        subscriptions.push_back(engine.AddPhaseHandler(phase, [this, name = name] { trace.push_back(name); }));
    }
    auto& object = GameObject::Create("a");
    object.AddComponent<HookRecorder>(&trace, "r");
    auto& doomed = GameObject::Create("doomed");
    TakeTrace(trace);

    std::size_t rootsSeenByRender = 0;
    // A second handler for Render, run in the same frame as the first. It counts the roots after
    // Destroy has been called but before the phase that removes them.
    subscriptions.push_back(engine.AddPhaseHandler(
        FramePhase::Render, [&] { rootsSeenByRender = SceneManager::ActiveScene().RootCount(); }));
    Destroy(doomed);
    Step();
    // In each phase the handler's entry comes before the component hooks of that phase, for
    // example "starts" before "r:Start". The doomed object has no recorder and leaves no entry.
    EXPECT_THAT(trace, ElementsAre("input", "starts", "r:Start", "update", "r:Update", "tick", "late", "r:LateUpdate",
                                   "render", "destroy"));
    EXPECT_EQ(rootsSeenByRender, 2u) << "a destroyed object stays in place until the end of the frame";
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u);
}

} // namespace
