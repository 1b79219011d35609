/*
 * Tests cloning of object trees, either from a named template or from a live object. A registered
 * builder makes a detached tree the first time its name is needed, and later requests clone that
 * tree. The tests follow a clone through its stages: references are redirected into the copy, it
 * is placed under its parent, an optional callback sees it, and only then do its hooks run. They
 * also cover members that must start fresh in a copy, and failures, which must leave no partial
 * clone in the scene.
 */
#include "platform/engine/Templates.h"

#include "platform/core/Event.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/tasks/CancellationToken.h"
#include "tests/platform/engine/HookRecorder.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using namespace Platform::Engine;
using Platform::Core::InvalidOperationException;
using Platform::Testing::HookRecorder;
using Platform::Testing::TakeTrace;
using Platform::Testing::Trace;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Carries no data; it gives the icon a component that references can point to and whose enabled
// flag can be checked after cloning.
class Marker : public ComponentT<Marker> {};

// Keeps references of every kind a view holds: into its own tree, to itself, to the scene outside.
class Linker : public ComponentT<Linker> {
public:
    Ref<GameObject> child;
    Ref<Transform> childTransform;
    Ref<Linker> self;
    Ref<GameObject> outside;
    std::vector<Ref<Component>> list;
    // Holds its reference inside a closure, where it is not a member that a clone could simply
    // look up by name.
    std::function<GameObject*()> lookup;
    int value = 0;
};

class TemplatesTest : public Platform::Testing::TracedEngineTest {
protected:
    // "card": Card (Linker) with the children Icon (Marker, disabled) and Hidden (inactive).
    void RegisterCard(GameObject& outside) {
        // The builder runs on first use, not here, so the object passed as outside must still be
        // alive at that point.
        Templates::Register("card", [this, &outside] {
            ++builds;
            auto root = GameObject::CreateDetached("Card");
            root->SetLayer(5);
            root->SetTag("Card");
            root->GetTransform().SetLocalPosition({1.f, 2.f, 3.f});
            // A child of a detached root is detached as well, so nothing built here enters the
            // active scene.
            auto& icon = GameObject::Create("Icon", *root);
            icon.AddComponent<Marker>().SetEnabled(false);
            GameObject::Create("Hidden", *root).SetActive(false);
            auto& linker = root->AddComponent<Linker>();
            linker.value = 7;
            linker.child = icon;
            linker.childTransform = icon.GetTransform();
            linker.self = linker;
            linker.outside = outside;
            linker.list = {Ref<Component>(icon.GetComponent<Marker>()), Ref<Component>(linker)};
            // Captures a Ref and not a raw pointer: copying the function would copy a raw pointer
            // unchanged, and the clone's lookup would still return the template's icon.
            linker.lookup = [iconRef = Ref<GameObject>(icon)] { return iconRef.Get(); };
            return root;
        });
    }

    static void ExpectPointsInto(const GameObject& root) {
        const auto* linker = root.GetComponent<Linker>();
        ASSERT_NE(linker, nullptr);
        // The icon is looked up in the tree under test, so a reference that still led to the
        // template's icon would fail the comparisons below.
        auto* icon = root.GetTransform().Find("Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(linker->child.Get(), &icon->GetGameObject());
        EXPECT_EQ(linker->childTransform.Get(), icon);
        EXPECT_EQ(linker->self.Get(), linker);
        ASSERT_EQ(linker->list.size(), 2u);
        EXPECT_EQ(linker->list[0].Get(), icon->GetGameObject().GetComponent<Marker>());
        EXPECT_EQ(linker->list[1].Get(), linker);
        EXPECT_EQ(linker->lookup(), &icon->GetGameObject()) << "refs captured by a stored function move too";
    }

    // Counts runs of the card builder, to tell a fresh build from a clone.
    int builds = 0;
};

TEST_F(TemplatesTest, RefsIntoTheTreePointIntoTheCloneAndRefsOutsideKeepTheirTarget) {
    auto& board = GameObject::Create("Board");
    RegisterCard(board);

    auto& first = Templates::Instantiate("card");
    auto& second = Templates::Instantiate("card");
    // A live object clones the same way as a template.
    auto& third = Templates::Instantiate(first);

    for (auto* clone : {&first, &second, &third}) {
        SCOPED_TRACE(clone == &first ? "first" : clone == &second ? "second" : "copy of the first");
        ExpectPointsInto(*clone);
        EXPECT_EQ(clone->GetComponent<Linker>()->outside.Get(), &board);
    }
    // Checked after the cloning, to show that redirecting the references of a copy leaves those of
    // the source alone.
    ExpectPointsInto(Templates::Get("card"));
    EXPECT_EQ(builds, 1) << "a template is built once and then cloned";
}

TEST_F(TemplatesTest, TheCloneKeepsTheConfiguredValues) {
    auto& board = GameObject::Create("Board");
    RegisterCard(board);
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({100.f, 0.f, 0.f});

    // The local position is kept by default, so the clone lands at 100 + 1 = 101 on x.
    auto& clone = Templates::Instantiate("card", &parent.GetTransform());
    EXPECT_EQ(clone.Name(), "Card");
    EXPECT_EQ(clone.Layer(), 5);
    EXPECT_TRUE(clone.CompareTag("Card"));
    EXPECT_EQ(clone.GetComponent<Linker>()->value, 7);
    EXPECT_EQ(clone.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(clone.GetTransform().LocalPosition(), Vector3(1.f, 2.f, 3.f));
    EXPECT_EQ(clone.GetTransform().Position(), Vector3(101.f, 2.f, 3.f));
    EXPECT_FALSE(clone.GetTransform().Find("Icon")->GetGameObject().GetComponent<Marker>()->IsEnabled());
    EXPECT_FALSE(clone.GetTransform().Find("Hidden")->GetGameObject().ActiveSelf());
    EXPECT_EQ(clone.GetScene(), &SceneManager::ActiveScene());
    // The clone joins the active scene while the template itself stays outside any scene.
    EXPECT_EQ(Templates::Get("card").GetScene(), nullptr);
}

TEST_F(TemplatesTest, WorldPositionStaysKeepsTheOriginalsWorldPlacement) {
    auto& oldParent = GameObject::Create("old");
    oldParent.GetTransform().SetLocalPosition({100.f, 0.f, 0.f});
    oldParent.GetTransform().SetLocalRotation(90.f);
    auto& original = GameObject::Create("original", oldParent);
    original.GetTransform().SetLocalPosition({10.f, 0.f, 0.f});
    auto& newParent = GameObject::Create("new");
    newParent.GetTransform().SetLocalPosition({0.f, 50.f, 0.f});

    // The old parent's quarter turn takes (10, 0) to (0, 10), so the original stands at (100, 10)
    // in the world, turned by 90. The clone must stand there too, whatever its new parent's
    // position.
    auto& kept = Templates::Instantiate(original, &newParent.GetTransform(), true);
    EXPECT_EQ(kept.GetTransform().Position(), Vector3(100.f, 10.f, 0.f));
    EXPECT_NEAR(kept.GetTransform().Rotation(), 90.f, 1e-4f);

    // Here the local values are kept instead: (10, 0) under a parent at (0, 50) gives (10, 50),
    // and the old parent's rotation is lost.
    auto& local = Templates::Instantiate(original, &newParent.GetTransform(), false);
    EXPECT_EQ(local.GetTransform().Position(), Vector3(10.f, 50.f, 0.f));
    EXPECT_NEAR(local.GetTransform().Rotation(), 0.f, 1e-4f);
}

class Button : public ComponentT<Button> {
public:
    // Wrapped so that a copied component starts with a new event without handlers; otherwise a
    // click on the clone could reach listeners of the original.
    PerInstance<Platform::Core::Event<>> Clicked;
    // Separate for each copy, so cancelling the original's lifetime does not cancel work tied to
    // its clone.
    PerInstance<Platform::Tasks::CancellationTokenSource> lifetime;
};

TEST_F(TemplatesTest, PerInstanceMembersStartFreshInTheClone) {
    auto& original = GameObject::Create("button");
    auto& button = original.AddComponent<Button>();
    int clicks = 0;
    auto subscription = button.Clicked.Subscribe([&clicks] { ++clicks; });

    auto& copy = *Templates::Instantiate(original).GetComponent<Button>();
    copy.Clicked.Raise();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(copy.Clicked.HasHandlers());
    button.lifetime.Cancel();
    EXPECT_FALSE(copy.lifetime.IsCancellationRequested());
}

// Assigning a plain value replaces the content, but assigning from another PerInstance, by copy or
// by move, changes nothing. That is why values stays at {3} although other holds {7}.
TEST(PerInstanceTest, TakesAssignedValuesButNeverAnotherInstances) {
    PerInstance<std::vector<int>> values;
    values = std::vector<int>{1, 2};
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    values = {3};
    EXPECT_EQ(values, (std::vector<int>{3}));

    PerInstance<std::vector<int>> other;
    other = std::vector<int>{7};
    values = other;
    EXPECT_EQ(values, (std::vector<int>{3})) << "an instance keeps its own value, as a copy starts fresh";
    values = std::move(other);
    EXPECT_EQ(values, (std::vector<int>{3}));
}

class EventHolder : public ComponentT<EventHolder> {
public:
    // A bare event, without the PerInstance wrapper that Button uses, is what keeps this component
    // from being cloned.
    Platform::Core::Event<> raw;
};
class BaseView : public ComponentT<BaseView> {};
// Inherits its cloning from ComponentT<BaseView>, which knows only BaseView. A copy made that way
// would lose the derived type, so the clone has to be refused.
class ForgotItsOwnClone : public BaseView {};

TEST_F(TemplatesTest, ComponentsThatCannotBeClonedAreNamedAndLeaveNothingBehind) {
    auto& holder = GameObject::Create("holder");
    holder.AddComponent<EventHolder>();
    auto& subclass = GameObject::Create("subclass");
    subclass.AddComponent<ForgotItsOwnClone>();
    const auto roots = SceneManager::ActiveScene().RootCount();

    for (auto* original : {&holder, &subclass}) {
        // Caught by hand because the message must be inspected: it has to name the class at fault.
        // ADD_FAILURE does not end the test, so the second original is still tried.
        try {
            Templates::Instantiate(*original);
            ADD_FAILURE() << "cloning " << original->Name() << " should fail";
        } catch (const InvalidOperationException& error) {
            EXPECT_THAT(error.what(), HasSubstr(original == &holder ? "EventHolder" : "ForgotItsOwnClone"));
        }
    }
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), roots);
}

TEST_F(TemplatesTest, BeforeAwakeSeesEveryComponentBeforeAnyHookRuns) {
    Templates::Register("view", [this] {
        auto root = GameObject::CreateDetached("view");
        root->AddComponent<HookRecorder>(&trace, "root");
        auto& hidden = GameObject::Create("hidden", *root);
        hidden.SetActive(false);
        hidden.AddComponent<HookRecorder>(&trace, "hidden");
        return root;
    });
    auto& parent = GameObject::Create("parent");

    std::vector<std::string> injected;
    bool sawParent = false;
    // The callback runs when the clone is complete and under its parent but before any Awake,
    // which leaves room to inject dependencies that Awake may need.
    auto& clone = Templates::Instantiate("view", &parent.GetTransform(), false, [&](GameObject& copy) {
        EXPECT_THAT(trace, IsEmpty());
        sawParent = copy.GetTransform().Parent() == &parent.GetTransform();
        ForEachComponent(copy, [&](Component& component) {
            // The walk also visits the other components of each object, so the cast picks out the
            // recorders. It reaches the inactive child as well, which is why "hidden" is in the
            // list.
            if (auto* recorder = dynamic_cast<HookRecorder*>(&component)) {
                injected.push_back(recorder->GetGameObject().Name());
            }
        });
    });
    EXPECT_TRUE(sawParent) << "the clone is already in place, so lookups through its parents work";
    EXPECT_THAT(injected, ElementsAre("view", "hidden"));
    // The recorder on the inactive child was visited above but stays silent, since its object has
    // not become active.
    EXPECT_THAT(TakeTrace(trace), ElementsAre("root:Awake", "root:OnEnable"));
    EXPECT_TRUE(clone.ActiveInHierarchy());
}

TEST_F(TemplatesTest, AFailingBeforeAwakeRemovesTheCloneWithoutHooks) {
    auto& original = GameObject::Create("original");
    original.AddComponent<HookRecorder>(&trace, "r");
    // Drops the hooks of the original, so that whatever appears afterwards can only come from the
    // clone.
    TakeTrace(trace);

    EXPECT_THROW(Templates::Instantiate(original, nullptr, false,
                                        [](GameObject&) { throw std::runtime_error("injection failed"); }),
                 std::runtime_error);
    EXPECT_THAT(trace, IsEmpty());
    // Only the original is left; the clone is removed without even an OnDestroy, as it never woke.
    EXPECT_EQ(SceneManager::ActiveScene().RootCount(), 1u);
}

TEST_F(TemplatesTest, InstantiatingAComponentReturnsItsCounterpartInTheClone) {
    auto& board = GameObject::Create("Board");
    RegisterCard(board);
    const auto& templateLinker = *Templates::Get("card").GetComponent<Linker>();

    // The whole object that owns the component is cloned, and the matching component of the copy
    // is returned. Its reference to itself therefore has to lead to the returned component.
    auto& copy = Templates::Instantiate(templateLinker);
    EXPECT_NE(&copy, &templateLinker);
    EXPECT_EQ(copy.self.Get(), &copy);
    EXPECT_EQ(copy.GetGameObject().GetScene(), &SceneManager::ActiveScene());
}

TEST_F(TemplatesTest, TemplatesBuiltFromTemplatesSleepUntilInstantiated) {
    Templates::Register("button", [this] {
        auto root = GameObject::CreateDetached("button");
        root->AddComponent<HookRecorder>(&trace, "button");
        return root;
    });
    Templates::Register("panel", [] {
        auto root = GameObject::CreateDetached("panel");
        // This clone goes under a detached root, so its hooks must not run while the panel is
        // being built.
        Templates::Instantiate("button", &root->GetTransform());
        return root;
    });

    Templates::Get("panel");
    EXPECT_THAT(trace, IsEmpty());
    auto& panel = Templates::Instantiate("panel");
    // One Awake, not two: the button inside the panel template stays asleep, and only its copy in
    // the scene wakes.
    EXPECT_THAT(TakeTrace(trace), ElementsAre("button:Awake", "button:OnEnable"));
    EXPECT_NE(panel.GetTransform().Find("button"), nullptr);
}

TEST_F(TemplatesTest, BadRegistrationsAreReported) {
    EXPECT_THROW(Templates::Instantiate("missing"), Platform::Core::ArgumentException);
    // Registering never runs the builder, so a bad result is reported on first use. This one
    // returns an object that already lives in the scene, where a template has to be detached.
    Templates::Register("in-scene", [] {
        GameObject::Create("oops");
        // Shares ownership with the object's own shared pointer while pointing at the GameObject.
        // "oops" is the first root because the test's scene starts empty.
        return std::shared_ptr<GameObject>(SceneManager::ActiveScene().Roots().front()->shared_from_this(),
                                           SceneManager::ActiveScene().Roots().front());
    });
    EXPECT_THROW(Templates::Instantiate("in-scene"), InvalidOperationException);
    Templates::Register("empty", [] { return std::shared_ptr<GameObject>(); });
    EXPECT_THROW(Templates::Instantiate("empty"), InvalidOperationException);
    // Asks for itself while still being built. Without detection, each build would start another
    // and the recursion would not end.
    Templates::Register("loop", [] {
        auto root = GameObject::CreateDetached("loop");
        Templates::Instantiate("loop", &root->GetTransform());
        return root;
    });
    EXPECT_THROW(Templates::Instantiate("loop"), InvalidOperationException);
}

} // namespace
