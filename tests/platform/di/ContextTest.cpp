/*
 * Tests how dependency containers attach to the project, to scenes and to single game objects, and
 * in what order injection, waking, ticking and disposal happen. Installers bind a clock at project
 * level and a board at scene or object level, and a view records what it had been given by the
 * time it woke. Scenes and templates are registered by the fixture, then loaded or instantiated in
 * the tests. Components and services write to one shared trace, so comparing it checks order as
 * well as presence.
 */
#include "platform/di/Context.h"

#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform::Di;
using namespace Platform::Engine;

namespace {

// Shared by the whole file, as services and components made by the containers have no other way to
// reach a test. The fixture clears it, and tests clear it again to look at one step alone.
std::vector<std::string> g_trace;

class IClock {
public:
    virtual ~IClock() = default;
};
class Clock final : public IClock, public ITickable, public IInitializable {
public:
    using Interfaces = Types<IClock, ITickable, IInitializable>;
    void Initialize() override { g_trace.push_back("clock initialized"); }
    void Tick() override { ++ticks; }
    // Counted per instance, so a test can tell which clock was ticked.
    int ticks = 0;
};

class IBoard {
public:
    virtual ~IBoard() = default;
};
class Board final : public IBoard, public IDisposable {
public:
    using Interfaces = Types<IBoard, IDisposable>;
    void Dispose() override { g_trace.push_back("board disposed"); }
};

class ProjectInstaller final : public ComponentT<ProjectInstaller, MonoInstaller> {
public:
    // Binding the class along with its interfaces lets a test resolve Clock itself and read its
    // ticks.
    void InstallBindings() override { Container().BindInterfacesAndSelfTo<Clock>().AsSingle(); }
};
class BoardInstaller final : public ComponentT<BoardInstaller, MonoInstaller> {
public:
    void InstallBindings() override { Container().BindInterfacesTo<Board>().AsSingle(); }
};

// Binds a second clock for a nested context and leaves a trace entry, so a test can count how
// often the installer ran.
class InnerInstaller final : public ComponentT<InnerInstaller, MonoInstaller> {
public:
    void InstallBindings() override {
        g_trace.push_back("inner installs");
        Container().BindInterfacesAndSelfTo<Clock>().AsSingle();
    }
};

// A view that records what it had been given when it woke.
class BoardView final : public ComponentT<BoardView> {
public:
    // The clock and the instantiator are required, but the board is optional, so a view in a scene
    // that binds no board is still injected and keeps a null board.
    void Init(std::shared_ptr<IClock> c, Optional<IBoard> b, std::shared_ptr<Instantiator> i) {
        clock = std::move(c);
        board = b.value;
        instantiator = std::move(i);
    }
    using InjectMethods = Methods<&BoardView::Init>;
    // Records the fields at the moment of waking. If injection came after Awake, the entry would
    // read "no" even though the fields were filled later.
    void Awake() override {
        g_trace.push_back(std::string("view awake, clock ") + (clock ? "yes" : "no") + ", board " +
                          (board ? "yes" : "no"));
    }
    std::shared_ptr<IClock> clock;
    std::shared_ptr<IBoard> board;
    std::shared_ptr<Instantiator> instantiator;
};

class ContextTest : public Platform::Testing::EngineTest {
protected:
    // The runtime member is constructed before this body runs, so the project template is not
    // registered yet at that point. The project context therefore has to be made later, when a
    // scene or a container is first needed.
    ContextTest() {
        g_trace.clear();
        Templates::Register("ProjectContext", [] {
            auto root = GameObject::CreateDetached("ProjectContext");
            root->AddComponent<ProjectContext>();
            root->AddComponent<ProjectInstaller>();
            return root;
        });
        Templates::Register("BoardView", [] {
            auto root = GameObject::CreateDetached("BoardView");
            root->AddComponent<BoardView>();
            return root;
        });
        SceneManager::RegisterScene("Board", [](Scene&) {
            auto& context = GameObject::Create("SceneContext");
            context.AddComponent<SceneContext>();
            context.AddComponent<BoardInstaller>();
            GameObject::Create("View").AddComponent<BoardView>();
        });
        // This scene has no context of its own, so its view receives nothing beyond the project's
        // bindings.
        SceneManager::RegisterScene("Plain", [](Scene&) { GameObject::Create("View").AddComponent<BoardView>(); });
        // A screen with a context of its own: its installer binds the board, and a view under it and one
        // on a child with a context of its own again.
        Templates::Register("BoardScreen", [] {
            auto root = GameObject::CreateDetached("BoardScreen");
            root->AddComponent<GameObjectContext>();
            root->AddComponent<BoardInstaller>();
            GameObject::Create("View", *root).AddComponent<BoardView>();
            // The nested object has a context and an installer of its own, so the view below it
            // belongs to the inner container and its sibling "View" to the outer one.
            auto& inner = GameObject::Create("Inner", *root);
            inner.AddComponent<GameObjectContext>();
            inner.AddComponent<InnerInstaller>();
            GameObject::Create("InnerView", inner).AddComponent<BoardView>();
            return root;
        });
    }

    // As a member of the derived fixture it is destroyed before the engine in the base class, on
    // which it depends.
    ContextRuntime runtime{engine};
};

} // namespace

TEST_F(ContextTest, SceneComponentsAreInjectedFromBothContextsBeforeTheyWake) {
    SceneManager::LoadScene("Board");
    // The project's clock is initialized before the view wakes, and the view already has bindings
    // from both levels: the clock from the project and the board from the scene.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"clock initialized", "view awake, clock yes, board yes"}));
    auto* view = FindObjectOfType<BoardView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->clock, runtime.ProjectContainer().Resolve<IClock>());
}

TEST_F(ContextTest, AnotherSceneDisposesTheOldSceneContextAndKeepsTheProjectContext) {
    SceneManager::LoadScene("Board");
    auto clock = runtime.ProjectContainer().Resolve<IClock>();
    // Clearing the trace drops the entries of the first load, so what follows comes from the
    // change of scene alone.
    g_trace.clear();
    SceneManager::LoadScene("Plain");
    // The old scene's board is disposed before the new view wakes. A missing "clock initialized"
    // entry shows that the project context was not built again.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"board disposed", "view awake, clock yes, board no"}));
    EXPECT_EQ(runtime.ProjectContainer().Resolve<IClock>(), clock);
    EXPECT_NE(GameObject::Find("ProjectContext"), nullptr);
}

TEST_F(ContextTest, ContainersTickEveryFrame) {
    SceneManager::LoadScene("Plain");
    auto clock = runtime.ProjectContainer().Resolve<Clock>();
    // The clock is resolved before the frames run, and the three frames tick this same instance
    // three times.
    StepFrames(3);
    EXPECT_EQ(clock->ticks, 3);
}

TEST_F(ContextTest, TheInstantiatorInjectsEveryComponentOfAClone) {
    SceneManager::LoadScene("Board");
    g_trace.clear();
    auto* view = FindObjectOfType<BoardView>();
    // The view's instantiator comes from the scene's container, so the clone receives the scene's
    // board as well as the project's clock.
    auto& clone = view->instantiator->InstantiatePrefab("BoardView");
    EXPECT_EQ(g_trace, std::vector<std::string>{"view awake, clock yes, board yes"});
    EXPECT_NE(clone.GetComponent<BoardView>()->board, nullptr);

    g_trace.clear();
    // Here a component is added to an object that already exists, and injection still has to come
    // before Awake.
    auto& added = view->instantiator->InstantiateComponent<BoardView>(GameObject::Create("Runtime"));
    EXPECT_NE(added.clock, nullptr);
    EXPECT_EQ(g_trace, std::vector<std::string>{"view awake, clock yes, board yes"});
}

// A screen made from a template builds a container of its own under the instantiator's: the views under it
// see its bindings and the parent's, a context nested in it gets one of its own again (its installer runs
// once, only for it), the container ticks with the object and is disposed when the object goes.
TEST_F(ContextTest, AnObjectWithAContextOfItsOwnInjectsItsTreeFromItsOwnContainer) {
    SceneManager::LoadScene("Plain");
    g_trace.clear();
    auto* plain = FindObjectOfType<BoardView>();
    // With no board in the scene, a board found further down can only come from the screen's own
    // context.
    ASSERT_EQ(plain->board, nullptr) << "the scene binds no board";
    auto& screen = plain->instantiator->InstantiatePrefab("BoardScreen");

    auto* context = screen.GetComponent<GameObjectContext>();
    ASSERT_NE(context->Container(), nullptr);
    auto* view = screen.GetTransform().Find("View")->GetGameObject().GetComponent<BoardView>();
    auto* inner = screen.GetTransform().Find("Inner/InnerView")->GetGameObject().GetComponent<BoardView>();
    EXPECT_NE(view->board, nullptr);
    EXPECT_EQ(view->clock, runtime.ProjectContainer().Resolve<IClock>()) << "the parent's bindings reach it";
    // The nearest binding wins: the nested container has its own clock, which hides the project's.
    // It has no board, so that request goes on to the outer container.
    EXPECT_NE(inner->clock, view->clock) << "the nested context's own clock";
    EXPECT_EQ(inner->board, view->board) << "and the outer context's board";
    // The outer context must leave the nested installer alone. A count of two would mean that both
    // contexts had run it.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "inner installs"), 1);
    EXPECT_EQ(view->instantiator->InstantiatePrefab("BoardView").GetComponent<BoardView>()->board, view->board)
        << "what its instantiator makes is injected from it";

    auto innerContainer = screen.GetTransform().Find("Inner")->GetGameObject().GetComponent<GameObjectContext>();
    // Resolved from the nested container, this is the clock bound by the inner installer, not the
    // project's.
    auto nestedClock = innerContainer->Container()->Resolve<Clock>();
    StepFrames(2);
    EXPECT_EQ(nestedClock->ticks, 2);

    g_trace.clear();
    Destroy(screen);
    // The frame gives the destroyed object time to go before the trace is read.
    StepFrames(1);
    // The board is disposed once, by the container that bound it, although a view in the nested
    // context had been using it too.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "board disposed"), 1);
    // The screen's binding never reached its parent, so the project container has no board to
    // give.
    EXPECT_EQ(runtime.ProjectContainer().TryResolve<IBoard>(), nullptr);
}
