/*
 * Checks the shared base classes against a real project context: which bindings get installed, how
 * cameras are found and injected, and how views and services end their work when their objects are
 * destroyed. The fixture registers a project context template, and loading a scene is what brings
 * the context up, so each test loads one before it uses the container. Objects that need injection
 * are then made through an instantiator on that container, the others directly. The install log
 * and the JSON serializer are global, so the fixture resets them.
 */
#include "framework/common/bases/AMonoService.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "framework/common/bases/AView.h"
#include "framework/common/ui/CameraFinder.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/common/storage/JsonTools.h"
#include "framework/common/bases/ProjectContextSettings.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/DiException.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/tasks/Waits.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Di::ContextRuntime;
using Platform::Di::DiContainer;

namespace {

// The template creates the installers and they have no link back to the fixture, so they report
// through this global. It holds names in the order the installer methods ran.
std::vector<std::string> g_installed;

class FeatureInstaller final : public ComponentT<FeatureInstaller, AProjectContextMonoInstaller> {
protected:
    void InstallCommonBindings() override { g_installed.push_back("common"); }
    void InstallProductionBindings() override { g_installed.push_back("production"); }
};

// Views ask the container for an analytics service, so the project context has to bind one; the
// fake fills that place.
class AnalyticsInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<Quillmoor::Fablegrove::Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Quillmoor::Fablegrove::Testing::FakeAnalyticsService>());
    }
};

class SlotView final : public ComponentT<SlotView, AView> {};

class BasesTest : public Platform::Testing::EngineTest {
protected:
    BasesTest() {
        g_installed.clear();
        // The serializer outlives a single test. Clearing it here means that a non-null value seen
        // later was set by this test's own context.
        JsonTools::SetJsonSerializer(nullptr);
        // The factory is only stored here and runs when the context is needed. Its root is created
        // detached and returned to the caller, which takes it over.
        Templates::Register("ProjectContext", [] {
            auto root = GameObject::CreateDetached("ProjectContext");
            auto& context = root->AddComponent<Platform::Di::ProjectContext>();
            // The analytics installer is no component, so it is listed on the context by hand; the
            // two installers below are components of the root object itself.
            context.Installers.push_back(std::make_shared<AnalyticsInstaller>());
            root->AddComponent<CommonMonoInstaller>();
            root->AddComponent<FeatureInstaller>();
            return root;
        });
    }
    ~BasesTest() override { JsonTools::SetJsonSerializer(nullptr); }

    // Registers and loads a scene that holds either nothing or one settings marker. No flag means
    // no marker at all, which is a different case from a marker whose flag is false. The builder
    // captures by value, since it is stored and runs after the registration.
    void LoadSceneWithMarker(std::optional<bool> flag, bool markerActive = true) {
        SceneManager::RegisterScene("Test", [flag, markerActive](Scene&) {
            if (flag) {
                auto& marker = GameObject::Create("Settings");
                marker.AddComponent<ProjectContextSettings>().IsProductionProjectContextRequired = *flag;
                // The flag is set first and the marker hidden last, so an inactive marker still
                // carries the flag that the lookup has to ignore.
                marker.SetActive(markerActive);
            }
        });
        SceneManager::LoadScene("Test");
    }

    Platform::Testing::TempDataFolder data;
    std::optional<ContextRuntime> runtime{std::in_place, engine};
};

} // namespace

TEST_F(BasesTest, ProductionBindingsNeedAnActiveMarkerWithItsFlagSet) {
    struct Case {
        std::optional<bool> flag;
        bool markerActive;
        std::vector<std::string> installed;
    };
    // Common bindings are installed in all four cases. Production ones follow them only in the
    // third, where the marker is there, active and has its flag set; the fourth differs from it in
    // the active state alone.
    const std::vector<Case> cases = {{std::nullopt, true, {"common"}},
                                     {false, true, {"common"}},
                                     {true, true, {"common", "production"}},
                                     {true, false, {"common"}}};
    for (const auto& c : cases) {
        g_installed.clear();
        // A new runtime per case starts without a project context, so the installers run again and
        // look at the scene loaded next.
        runtime.reset();
        runtime.emplace(engine);
        LoadSceneWithMarker(c.flag, c.markerActive);
        EXPECT_EQ(g_installed, c.installed);
    }
}

TEST_F(BasesTest, CommonBindingsPublishTheSerializerEagerlyAndBindStorage) {
    LoadSceneWithMarker(std::nullopt);
    // This check comes before anything is resolved: the constructor cleared the serializer, so a
    // binding that set it only on first use would leave it null here.
    EXPECT_NE(JsonTools::JsonSerializer(), nullptr);
    EXPECT_NE(runtime->ProjectContainer().Resolve<ILocalStorage>(), nullptr);
}

TEST_F(BasesTest, CamerasAreFoundUpTheHierarchy) {
    LoadSceneWithMarker(std::nullopt);
    auto& lonely = GameObject::Create("Lonely");
    EXPECT_EQ(CameraFinder::GetCameraForTransform(lonely.GetTransform()), nullptr);

    auto& top = GameObject::Create("Top");
    auto& topCamera = top.AddComponent<Camera>();
    auto& middle = GameObject::Create("Middle", top);
    auto& otherCamera = GameObject::Create("Other").AddComponent<Camera>();
    // The finder on the middle object points to another camera and is nearer to the leaf than the
    // top camera. A real camera higher up still wins over it.
    middle.AddComponent<CameraFinder>().Camera = &otherCamera;
    auto& leaf = GameObject::Create("Leaf", middle);
    // The search has to work from an inactive object too, as a view may look for its camera while
    // it is hidden.
    leaf.SetActive(false);
    EXPECT_EQ(CameraFinder::GetCameraForTransform(leaf.GetTransform()), &topCamera);

    auto& finderOnly = GameObject::Create("FinderOnly");
    // With no camera component anywhere above, the camera named by the finder is the answer.
    finderOnly.AddComponent<CameraFinder>().Camera = &otherCamera;
    auto& below = GameObject::Create("Below", finderOnly);
    EXPECT_EQ(CameraFinder::GetCameraForTransform(below.GetTransform()), &otherCamera);

    // Injection hands the canvas its camera.
    auto& canvasObject = GameObject::Create("Canvas", top);
    auto& canvas = canvasObject.AddComponent<Canvas>();
    Platform::Di::Instantiator instantiator(runtime->ProjectContainer());
    // InstantiateComponent adds the component to the existing object and injects it, and the
    // canvas has its world camera when the call returns, with no frame stepped.
    instantiator.InstantiateComponent<CanvasCameraFinder>(canvasObject);
    EXPECT_EQ(canvas.WorldCamera(), &topCamera);
}

namespace {
// Asks for a camera without being a scene component.
class CameraUser final {
public:
    using Inject = Platform::Di::Types<Camera>;
    // The camera comes in through the constructor, so there is no game object whose parents could
    // be searched at that moment.
    explicit CameraUser(std::shared_ptr<Camera> camera) : camera(std::move(camera)) {}
    std::shared_ptr<Camera> camera;
};

class CameraComponent final : public ComponentT<CameraComponent> {
public:
    // Keeps a plain pointer and lets the shared one go, so it does not keep the camera alive; the
    // camera's own object must outlive its use here.
    void Init(std::shared_ptr<Camera> injected) { camera = injected.get(); }
    using InjectMethods = Platform::Di::Methods<&CameraComponent::Init>;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(BasesTest, ACameraIsInjectedOnlyIntoSceneComponentsAndFoundAnewForEach) {
    LoadSceneWithMarker(std::nullopt);
    auto& project = runtime->ProjectContainer();
    // Both calls lack a place in the scene to search from, so the container must throw and not
    // hand out some camera.
    EXPECT_THROW((void)project.Instantiate<CameraUser>(), Platform::Di::DiException);
    EXPECT_THROW((void)project.Resolve<Camera>(), Platform::Di::DiException);

    auto& first = GameObject::Create("First");
    auto& firstCamera = first.AddComponent<Camera>();
    auto& second = GameObject::Create("Second");
    auto& secondCamera = second.AddComponent<Camera>();
    struct Case {
        const char* name;
        GameObject* target;
        Camera* camera;
    };
    // The third case goes back to the first camera, so a binding that kept its first or its latest
    // answer would fail on the second or the third.
    const Case cases[] = {
        {"under the first camera", &GameObject::Create("A", first), &firstCamera},
        {"under the second camera", &GameObject::Create("B", second), &secondCamera},
        {"under the first camera again", &GameObject::Create("C", first), &firstCamera},
    };
    Platform::Di::Instantiator instantiator(project);
    for (const auto& c : cases) {
        EXPECT_EQ(instantiator.InstantiateComponent<CameraComponent>(*c.target).camera, c.camera) << c.name;
    }

    // With no camera above it, a component that asks for one as optional gets none; one that needs it fails.
    auto& alone = GameObject::Create("Alone");
    auto& canvas = alone.AddComponent<Platform::Engine::Canvas>();
    EXPECT_NO_THROW(instantiator.InstantiateComponent<CanvasCameraFinder>(alone));
    EXPECT_EQ(canvas.WorldCamera(), nullptr);
    // The component's Init takes the camera as a required argument, so the missing camera becomes
    // an exception instead of a null pointer.
    EXPECT_THROW(instantiator.InstantiateComponent<CameraComponent>(GameObject::Create("Also alone")),
                 Platform::Di::DiException);
}

TEST_F(BasesTest, ValidateViewsCountGrowsNamesShrinksAndActivates) {
    LoadSceneWithMarker(std::nullopt);
    Platform::Di::Instantiator instantiator(runtime->ProjectContainer());
    auto& parent = GameObject::Create("List");
    auto& first = GameObject::Create("Slot", parent);
    // The original is moved away from the origin so that a copy at zero proves its local position
    // was reset and not inherited.
    first.GetTransform().SetLocalPosition({3.f, 4.f, 0.f});
    auto& slot = instantiator.InstantiateComponent<SlotView>(first);
    std::vector<Ref<SlotView>> views{Ref<SlotView>(slot)};

    std::vector<int> created;
    // One view grows to four. The first serves as the original, the factory makes each copy under
    // the same parent, and the callback gets the copy's index in the list: 1, 2 and 3. A copy's
    // name is the original's name with the index in two digits, as in "Slot01".
    ViewExtentions::ValidateViewsCount<SlotView>(
        views, 4,
        [&](const SlotView& original, Transform* p) -> SlotView& {
            return instantiator.InstantiatePrefabForComponent(original, p);
        },
        [&](SlotView&, int index) { created.push_back(index); });
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(created, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(views[1]->GetGameObject().Name(), "Slot01");
    EXPECT_EQ(views[3]->GetGameObject().Name(), "Slot03");
    EXPECT_EQ(views[2]->GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_EQ(views[2]->GetTransform().Parent(), &parent.GetTransform());
    // The factory copies through the instantiator, so the new views are injected; a plain copy
    // would not be sure to have the service.
    EXPECT_NE(views[2]->AnalyticsService(), nullptr);

    // Shrinking needs no factory, because surplus views are hidden and not removed: the list keeps
    // four entries, and those from index 2 on are inactive.
    ViewExtentions::ValidateViewsCount<SlotView>(views, 2);
    EXPECT_TRUE(views[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(views[2]->GetGameObject().ActiveSelf());
    ViewExtentions::ValidateViewsCount<SlotView>(views, 0);
    for (auto& view : views) {
        EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    }
    // Growing back to four shows the hidden views again, so the list stays at four and nothing is
    // created.
    ViewExtentions::ValidateViewsCount<SlotView>(views, 4);
    EXPECT_EQ(views.size(), 4u);
    EXPECT_TRUE(views[3]->GetGameObject().ActiveSelf());

    Platform::Testing::LogCapture capture;
    std::vector<Ref<SlotView>> empty;
    // An empty list has no original to copy, so the call logs one error and leaves the list as it
    // was.
    ViewExtentions::ValidateViewsCount<SlotView>(empty, 2);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(capture.Count(Platform::Core::ConsoleLevel::Error, "ValidateViewsCount"), 1u);
}

TEST_F(BasesTest, AViewsTokenEndsWhenItsObjectIsDestroyed) {
    LoadSceneWithMarker(std::nullopt);
    auto& view = GameObject::Create("View").AddComponent<SlotView>();
    // The token is taken before the object goes, and it stays usable afterwards; no frame is
    // stepped before the cancellation is seen.
    auto token = view.CancelOnDestroy();
    EXPECT_FALSE(token.IsCancellationRequested());
    Destroy(view.GetGameObject());
    EXPECT_TRUE(token.IsCancellationRequested());
}

namespace {
// Counts frames on a member from a coroutine that waits on nothing the view's token ends.
class BlinkView final : public ComponentT<BlinkView, AView> {
public:
    // Starting through Scope ties the coroutine to the view. The loop below has no end and checks
    // no token, so the scope is what stops it.
    Platform::Tasks::Task<> StartBlinking() { return Scope().Start(&BlinkView::BlinkAsync, this); }
    int blinks = 0;

private:
    Platform::Tasks::Task<> BlinkAsync() {
        while (true) {
            co_await Platform::Tasks::NextFrame();
            ++blinks;
        }
    }
};
} // namespace

TEST_F(BasesTest, AViewsCoroutinesEndWithItsObjectAndACopyHasItsOwn) {
    LoadSceneWithMarker(std::nullopt);
    auto& original = GameObject::Create("View").AddComponent<BlinkView>();
    // The copy is made before either coroutine starts, so each view starts its own and counts on
    // its own member.
    auto& copy = Templates::Instantiate(original);
    auto blinking = original.StartBlinking();
    auto copyBlinking = copy.StartBlinking();
    Step();
    EXPECT_EQ(original.blinks, 1);
    EXPECT_EQ(copy.blinks, 1);

    // The copy's coroutine goes with the copy (were it to resume, it would write into a freed view).
    Destroy(copy.GetGameObject());
    StepFrames(2);
    // One blink from before and two from these frames make 3, so destroying the copy did not stop
    // the original. Had both shared one scope, the count would have stayed at 1.
    EXPECT_EQ(original.blinks, 3);

    Destroy(original.GetGameObject());
    StepFrames(2);
    // The coroutines were dropped in the middle of their loop, so their tasks do not become
    // completed; code that waits for one of them cannot use it to learn that the view is gone.
    EXPECT_FALSE(blinking.IsCompleted());
    EXPECT_FALSE(copyBlinking.IsCompleted());
}

namespace {
class BoardService final : public ComponentT<BoardService, AMonoService> {};
} // namespace

TEST_F(BasesTest, AMonoServicesTokenLastsFromInitializeToDestroy) {
    LoadSceneWithMarker(std::nullopt);
    auto& service = GameObject::Create("Service").AddComponent<BoardService>();
    // Before Initialize there is no token to give, and the call throws instead of returning one
    // that could never be cancelled.
    EXPECT_THROW((void)service.CancelWithService(), Platform::Core::InvalidOperationException);
    service.Initialize();
    auto token = service.CancelWithService();
    Destroy(service.GetGameObject());
    EXPECT_TRUE(token.IsCancellationRequested());
}
