/*
 * Pins down the order of events when scenes are loaded, and what survives a load. The fixture
 * registers two scenes whose builders, recorders and event handlers all write to one shared trace,
 * so a test can compare the whole sequence as a list of strings. TakeTrace returns the entries so
 * far and empties the trace, which lets a test discard its setup and look at one step alone.
 * Further tests cover persistent objects, deferred loads and unknown scene names.
 */
#include "platform/engine/SceneManager.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/HookRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using Platform::Testing::HookRecorder;
using Platform::Testing::TakeTrace;
using Platform::Testing::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads another scene from its Awake, as a boot scene does.
class Bootstrap : public ComponentT<Bootstrap> {
protected:
    void Awake() override { SceneManager::LoadScene("Main"); }
};

class SceneManagerTest : public Platform::Testing::TracedEngineTest {
protected:
    void SetUp() override {
        for (const char* name : {"Menu", "Main"}) {
            // The name is captured by value because the builder runs later, when the scene is
            // loaded and this loop is long over.
            SceneManager::RegisterScene(name, [this, name](Scene& scene) {
                trace.push_back(std::string("build ") + scene.Name());
                GameObject::Create(std::string(name) + "Root").AddComponent<HookRecorder>(&trace, name);
            });
        }
        subscriptions.push_back(SceneManager::SceneUnloaded().Subscribe(
            [this](Scene& scene) { trace.push_back("unloaded " + scene.Name()); }));
        subscriptions.push_back(SceneManager::SceneLoading().Subscribe([this](Scene& scene) {
            // Counting here shows that the builder has already filled the scene when SceneLoading
            // is raised. A scene root with one added component counts as 2, since the object
            // brings one of its own.
            std::size_t components = 0;
            for (auto* root : scene.Roots()) {
                ForEachComponent(*root, [&components](Component&) { ++components; });
            }
            trace.push_back("loading " + scene.Name() + " (" + std::to_string(components) + " components)");
        }));
        subscriptions.push_back(
            SceneManager::SceneLoaded().Subscribe([this](Scene& scene) { trace.push_back("loaded " + scene.Name()); }));
    }

    // Keeps the subscriptions for the length of the test, as the handlers capture the fixture.
    std::vector<Platform::Core::Subscription> subscriptions;
};

TEST_F(SceneManagerTest, ASingleLoadReplacesTheSceneAndKeepsPersistentObjects) {
    auto& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<HookRecorder>(&trace, "keeper");
    DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("Menu");
    // Runs the first frame of Menu and the keeper, so that their Start calls are out of the way
    // and the later traces show only what the second load causes.
    Step();
    TakeTrace(trace);

    SceneManager::LoadScene("Main");
    EXPECT_THAT(TakeTrace(trace),
                ElementsAre("Menu:OnDisable", "Menu:OnDestroy", "unloaded Menu", "build Main",
                            "loading Main (2 components)", "Main:Awake", "Main:OnEnable", "loaded Main"));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Main");
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), &keeper);
    EXPECT_TRUE(keeper.ActiveInHierarchy());
    EXPECT_EQ(keeper.GetScene(), &SceneManager::PersistentScene());

    // Main gets its Start in the first frame after the load, not during it. The keeper shows only
    // updates, because its own Start must not run again.
    Step();
    EXPECT_THAT(TakeTrace(trace),
                ElementsAre("Main:Start", "Main:Update", "keeper:Update", "Main:LateUpdate", "keeper:LateUpdate"))
        << "nothing of the old scene is left, the persistent object runs on";
}

TEST_F(SceneManagerTest, ObjectsCreatedBeforeTheFirstLoadGoWithTheStartingScene) {
    auto& loose = GameObject::Create("loose");
    auto& child = GameObject::Create("child", loose);
    auto& kept = GameObject::Create("kept", child);
    // Called on a grandchild, yet it is the root "loose" that moves, taking "child" and "kept"
    // along.
    DontDestroyOnLoad(kept);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Untitled");
    EXPECT_EQ(kept.GetScene(), &SceneManager::PersistentScene()) << "the whole tree of the root persists";

    auto& dropped = GameObject::Create("dropped");
    Ref<GameObject> droppedRef = dropped;
    // Taken before the load because ActiveScene returns another scene afterwards. The check below
    // needs the old Scene object to outlive the switch.
    Scene* untitled = &SceneManager::ActiveScene();
    SceneManager::LoadScene("Menu");
    EXPECT_FALSE(droppedRef);
    EXPECT_FALSE(untitled->IsLoaded());
    EXPECT_EQ(GameObject::Find("kept"), &kept);
    // Only MenuRoot counts, since the persistent tree belongs to another scene.
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u);
    Step();
}

TEST_F(SceneManagerTest, TheAsyncLoadHappensOnALaterFrame) {
    auto load = SceneManager::LoadSceneAsync("Menu");
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Untitled");
    Step();
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Menu");

    // The name is checked when the load is requested, so no Step is needed before the task is
    // faulted.
    auto missing = SceneManager::LoadSceneAsync("Nowhere");
    ASSERT_TRUE(missing.IsFaulted()) << "an unknown scene fails at once";
    EXPECT_THROW(missing.Result(), Platform::Core::ArgumentException);
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), Platform::Core::ArgumentException);
}

TEST_F(SceneManagerTest, PersistentObjectsMadeByABuilderWakeWithTheScene) {
    SceneManager::RegisterScene("Boot", [this](Scene&) {
        auto& services = GameObject::Create("services");
        services.AddComponent<HookRecorder>(&trace, "services");
        DontDestroyOnLoad(services);
    });
    SceneManager::LoadScene("Boot");
    // The builder has moved its only object to the persistent scene, so the loading scene counts 0
    // components. The object still must not wake until SceneLoading has been raised.
    EXPECT_THAT(TakeTrace(trace), ElementsAre("unloaded Untitled", "loading Boot (0 components)", "services:Awake",
                                              "services:OnEnable", "loaded Boot"));
    SceneManager::LoadScene("Menu");
    EXPECT_TRUE(GameObject::Find("services"));
}

TEST_F(SceneManagerTest, ALoadAskedForDuringALoadFollowsIt) {
    SceneManager::RegisterScene("Boot", [](Scene&) { GameObject::Create("boot").AddComponent<Bootstrap>(); });
    SceneManager::LoadScene("Boot");
    // The inner request waits until Boot is fully loaded, so "loaded Boot" comes before "unloaded
    // Boot". Both loads are finished when the outer LoadScene returns, without a Step.
    EXPECT_THAT(TakeTrace(trace),
                ElementsAre("unloaded Untitled", "loading Boot (2 components)", "loaded Boot", "unloaded Boot",
                            "build Main", "loading Main (2 components)", "Main:Awake", "Main:OnEnable", "loaded Main"));
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Main");
}

} // namespace
