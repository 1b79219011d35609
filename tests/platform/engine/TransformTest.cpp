/*
 * Checks that world position, rotation and scale come from the chain of parents, and that moving,
 * ordering, finding and refusing transforms follow fixed rules. The tests build small hierarchies
 * with GameObject::Create, change them through GetTransform(), then read back either transform
 * values or the names of children and roots. Objects created without a parent become roots of the
 * active scene, so the root list shows whether a reparenting also updated the scene. Expected
 * vectors are worked out by hand in the order scale, rotate, translate.
 */
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/platform/engine/HookRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using Platform::Testing::HookRecorder;
using Platform::Testing::TakeTrace;
using ::testing::ElementsAre;

// Adds two helpers that turn a sibling order into a list of names, so that one ElementsAre shows
// the whole order. The trace member used by the activation test comes from the base fixture.
class TransformTest : public Platform::Testing::TracedEngineTest {
protected:
    // Walks the children by index, so the result is in sibling order; a parent without children
    // gives an empty list.
    static std::vector<std::string> Names(const Transform& parent) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            names.push_back(parent.GetChild(i).GetGameObject().Name());
        }
        return names;
    }
    // Reads the active scene's root list in its own order. An object that gained a parent has to
    // vanish from it, and one that lost its parent has to appear.
    static std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (auto* root : SceneManager::ActiveScene().Roots()) {
            names.push_back(root->Name());
        }
        return names;
    }
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParents) {
    auto& parent = GameObject::Create("parent");
    parent.GetTransform().SetLocalPosition({10.f, 0.f, 1.f});
    parent.GetTransform().SetLocalRotation(90.f);
    parent.GetTransform().SetLocalScale({2.f, 2.f, 1.f});
    auto& child = GameObject::Create("child", parent);
    child.GetTransform().SetLocalPosition({1.f, 0.f, 0.f});
    child.GetTransform().SetLocalRotation(30.f);

    // One unit along the child's x is two units along the parent's rotated x, that is world +y.
    EXPECT_EQ(child.GetTransform().Position(), Vector3(10.f, 2.f, 1.f));
    // Rotations add up along the chain, 90 + 30 = 120 degrees; the tolerance leaves room for float
    // rounding in the conversion.
    EXPECT_NEAR(child.GetTransform().Rotation(), 120.f, 1e-4f);
    EXPECT_EQ(child.GetTransform().LossyScale(), Vector3(2.f, 2.f, 1.f));
    // The parent's scale is uniform, so the point (0, 1, 0) is simply doubled, turned by the full
    // 120 degrees and moved to the child's position. That gives (10 - 1.732, 2 - 1, 1), about
    // (8.268, 1, 1).
    EXPECT_EQ(
        child.GetTransform().TransformPoint({0.f, 1.f, 0.f}),
        Vector3(10.f - 2.f * std::sin(120.f * Mathf::Deg2Rad), 2.f + 2.f * std::cos(120.f * Mathf::Deg2Rad), 1.f));

    // Setting a world position has to be converted back through the parent. The offset from the
    // parent is (-10, 0, -1), turning it by -90 degrees gives (0, 10, -1), and dividing by the
    // scale (2, 2, 1) leaves (0, 5, -1).
    child.GetTransform().SetPosition({0.f, 0.f, 0.f});
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vector3(0.f, 5.f, -1.f));
    // World rotation 0 under a parent turned by 90 degrees needs a local rotation of 0 - 90 = -90.
    child.GetTransform().SetRotation(0.f);
    EXPECT_NEAR(child.GetTransform().LocalRotation(), -90.f, 1e-4f);
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPointThroughRotatedNonUniformParents) {
    auto& a = GameObject::Create("a");
    a.GetTransform().SetLocalPosition({-3.f, 7.f, 2.f});
    a.GetTransform().SetLocalRotation(37.f);
    a.GetTransform().SetLocalScale({2.f, 0.5f, 1.f});
    auto& b = GameObject::Create("b", a);
    b.GetTransform().SetLocalPosition({4.f, -1.f, 0.f});
    b.GetTransform().SetLocalRotation(-120.f);
    b.GetTransform().SetLocalScale({1.5f, 3.f, 2.f});

    // The origin exercises the offsets alone, the other two points also rotation and scale. For z
    // = 3 the way out is 3 * 2 + 0 = 6 in b, then 6 * 1 + 2 = 8 in world space, and the way back
    // must undo a before b.
    for (const Vector3 point : {Vector3(0.f, 0.f, 0.f), Vector3(1.f, 2.f, 3.f), Vector3(-50.f, 12.5f, -4.f)}) {
        SCOPED_TRACE(::testing::PrintToString(point));
        const auto world = b.GetTransform().TransformPoint(point);
        const auto back = b.GetTransform().InverseTransformPoint(world);
        EXPECT_NEAR(back.x, point.x, 1e-3f);
        EXPECT_NEAR(back.y, point.y, 1e-3f);
        EXPECT_NEAR(back.z, point.z, 1e-3f);
    }
}

// One row of the parameterised test; the name becomes the suffix of the generated test name, so it
// may hold only characters GoogleTest accepts there.
struct ReparentCase {
    const char* name;
    bool worldPositionStays;
};

class SetParentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(SetParentTest, KeepsWorldOrLocalValues) {
    auto& parent = GameObject::Create("parent");
    parent.GetTransform().SetLocalPosition({10.f, 5.f, 0.f});
    parent.GetTransform().SetLocalRotation(90.f);
    parent.GetTransform().SetLocalScale({2.f, 4.f, 1.f});
    auto& object = GameObject::Create("object");
    auto& transform = object.GetTransform();
    transform.SetLocalPosition({1.f, 2.f, 3.f});
    transform.SetLocalRotation(30.f);
    transform.SetLocalScale({4.f, 4.f, 1.f});

    // With true the local values are recomputed: (1, 2, 3) minus the parent's position is (-9, -3,
    // 3), turned by -90 degrees (-3, 9, 3), divided by (2, 4, 1) gives a local position of (-1.5,
    // 2.25, 3). With false the local values stay and the world values change.
    transform.SetParent(&parent.GetTransform(), GetParam().worldPositionStays);
    EXPECT_EQ(transform.Parent(), &parent.GetTransform());
    EXPECT_THAT(RootNames(), ElementsAre("parent"));
    if (GetParam().worldPositionStays) {
        EXPECT_EQ(transform.Position(), Vector3(1.f, 2.f, 3.f));
        EXPECT_NEAR(transform.Rotation(), 30.f, 1e-4f);
        EXPECT_EQ(transform.LossyScale(), Vector3(4.f, 4.f, 1.f));
        // The local scale is the old world scale divided by the parent's component by component, 4
        // / 2 and 4 / 4, without regard to the rotation between them.
        EXPECT_EQ(transform.LocalScale(), Vector3(2.f, 1.f, 1.f));
    } else {
        EXPECT_EQ(transform.LocalPosition(), Vector3(1.f, 2.f, 3.f));
        // The untouched local position now counts from the parent: scaled to (2, 8, 3), turned by
        // 90 degrees to (-8, 2, 3) and moved to (2, 7, 3).
        EXPECT_EQ(transform.Position(), parent.GetTransform().TransformPoint({1.f, 2.f, 3.f}));
        EXPECT_NEAR(transform.LocalRotation(), 30.f, 1e-4f);
    }

    // Back to the root keeps the world values again.
    const auto world = transform.Position();
    // The second argument is left out, so this also pins down that its default keeps the world
    // values, whichever way the object was attached.
    transform.SetParent(nullptr);
    EXPECT_EQ(transform.Position(), world);
    // An object that returns to the root goes to the end of the root list.
    EXPECT_THAT(RootNames(), ElementsAre("parent", "object"));
}

INSTANTIATE_TEST_SUITE_P(Engine, SetParentTest,
                         ::testing::Values(ReparentCase{"WorldPositionStays", true},
                                           ReparentCase{"LocalValuesStay", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, SiblingIndexOrdersChildrenAndRoots) {
    auto& parent = GameObject::Create("P");
    for (const char* name : {"A", "B", "C"}) {
        GameObject::Create(name, parent);
    }
    auto& list = parent.GetTransform();
    // The reference stays bound to C's transform while the moves below change its index, whereas
    // GetChild(n) picks whichever child is at n at that moment.
    auto& c = list.GetChild(2);
    EXPECT_EQ(c.GetSiblingIndex(), 2);

    c.SetAsFirstSibling();
    EXPECT_THAT(Names(list), ElementsAre("C", "A", "B"));
    EXPECT_EQ(c.GetSiblingIndex(), 0);
    // The index is the final place among the siblings: C leaves the front of C, A, B and is put
    // back at 1, which gives A, C, B.
    c.SetSiblingIndex(1);
    EXPECT_THAT(Names(list), ElementsAre("A", "C", "B"));
    c.SetAsLastSibling();
    EXPECT_THAT(Names(list), ElementsAre("A", "B", "C"));
    // An index past the end is clamped to the last place and a negative one to the first, instead
    // of being refused. Here A goes to the end, and the next call brings it back from index 2.
    list.GetChild(0).SetSiblingIndex(99);
    EXPECT_THAT(Names(list), ElementsAre("B", "C", "A"));
    list.GetChild(2).SetSiblingIndex(-5);
    EXPECT_THAT(Names(list), ElementsAre("A", "B", "C"));

    GameObject::Create("Q");
    // Roots follow the same ordering rules as children. R is created behind P and Q, and moving it
    // to the front pushes P to index 1.
    GameObject::Create("R").GetTransform().SetAsFirstSibling();
    EXPECT_THAT(RootNames(), ElementsAre("R", "P", "Q"));
    EXPECT_EQ(parent.GetTransform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindFollowsAPathOfLiveChildren) {
    auto& root = GameObject::Create("Root");
    auto& panel = GameObject::Create("Panel", root);
    auto& ok = GameObject::Create("Ok", panel);
    auto& doomed = GameObject::Create("Cancel", panel);

    EXPECT_EQ(root.GetTransform().Find("Panel"), &panel.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("Panel/Ok"), &ok.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("Ok"), nullptr) << "only direct children match a single name";
    EXPECT_EQ(root.GetTransform().Find(""), nullptr);
    // Shows that the path resolves before Destroy, so the null after it can only come from the
    // destruction.
    EXPECT_NE(root.GetTransform().Find("Panel/Cancel"), nullptr);
    // The object must drop out of path lookups at once, since no frame is stepped between this
    // call and the next lookup.
    Destroy(doomed);
    EXPECT_EQ(root.GetTransform().Find("Panel/Cancel"), nullptr);
    // Unlike the transform's Find, the lookup by name on GameObject reaches an object nested two
    // levels down.
    EXPECT_EQ(GameObject::Find("Ok"), &ok);
}

TEST_F(TransformTest, ReparentingIntoAndOutOfAnInactiveParentRunsTheActivationHooks) {
    auto& sleeping = GameObject::Create("sleeping");
    sleeping.SetActive(false);
    auto& object = GameObject::Create("object");
    object.AddComponent<HookRecorder>(&trace, "r");
    // Drops the hooks recorded while the component was added, so the lists below hold only what
    // the reparenting caused.
    TakeTrace(trace);

    // The object's own active flag stays true; only the state inherited from the parent changes,
    // which is why ActiveSelf and ActiveInHierarchy differ afterwards.
    object.GetTransform().SetParent(&sleeping.GetTransform());
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnDisable"));
    EXPECT_FALSE(object.ActiveInHierarchy());
    EXPECT_TRUE(object.ActiveSelf());
    object.GetTransform().SetParent(nullptr);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("r:OnEnable"));
}

TEST_F(TransformTest, ImpossibleParentsAreRefused) {
    auto& root = GameObject::Create("root");
    auto& child = GameObject::Create("child", root);
    // Both this call and the next would make a transform its own ancestor, and a walk up the
    // parents would then never end.
    EXPECT_THROW(root.GetTransform().SetParent(&child.GetTransform()), Platform::Core::ArgumentException);
    EXPECT_THROW(root.GetTransform().SetParent(&root.GetTransform()), Platform::Core::ArgumentException);

    auto templateRoot = GameObject::CreateDetached("template");
    auto& part = GameObject::Create("part", *templateRoot);
    EXPECT_THROW(part.GetTransform().SetParent(nullptr), Platform::Core::InvalidOperationException)
        << "nothing would own a template part taken out of its template";
    // The refused call must leave the hierarchy as it was, with the part still attached to its
    // template.
    EXPECT_EQ(part.GetTransform().Parent(), &templateRoot->GetTransform());

    auto& doomed = GameObject::Create("doomed");
    Destroy(doomed);
    // A destroyed object cannot take children. The exception differs from the one for cycles
    // because the argument's state is at fault, not its place in the hierarchy.
    EXPECT_THROW(child.GetTransform().SetParent(&doomed.GetTransform()), Platform::Core::InvalidOperationException);
}

} // namespace
