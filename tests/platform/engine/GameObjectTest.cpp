/*
 * Checks how components are found on one object, up through its parents, down through its children
 * and across the loaded scenes, with inactive objects left out or included. The fixture builds a
 * three-level chain whose middle is inactive, and the parameterised suites start from it and
 * compare marker ids. One suite asks the scene-wide lookups before and after a change without
 * running a frame between, so the answers must be right at once. The rest cover the choice of
 * transform and how a Ref reacts when its target is destroyed.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Platform::Engine;
using ::testing::ElementsAre;

// Not a component type itself: it lets the tests ask GetComponent for a plain interface that a
// component happens to implement.
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual int Clicks() const = 0;
};

class Marker : public ComponentT<Marker> {
public:
    std::string id;
};
// The second template argument is the base, so a SpecialMarker is also a Marker and answers
// lookups for Marker unless the exact type is asked for.
class SpecialMarker : public ComponentT<SpecialMarker, Marker> {};
class ClickTarget : public ComponentT<ClickTarget>, public IClickable {
public:
    int Clicks() const override { return 3; }
};

Marker& Mark(GameObject& object, const std::string& id) {
    auto& marker = object.AddComponent<Marker>();
    marker.id = id;
    return marker;
}

SpecialMarker& MarkSpecial(GameObject& object, const std::string& id) {
    auto& marker = object.AddComponent<SpecialMarker>();
    marker.id = id;
    return marker;
}

class GameObjectTest : public Platform::Testing::EngineTest {
protected:
    // root (Marker "root") > middle, inactive (SpecialMarker "middle") > leaf (nothing)
    void SetUp() override {
        // Order matters for the comment above: middle is marked while still active, then switched
        // off, and leaf is created beneath it afterwards. The fixture never switches leaf itself
        // off; it is inactive through its parent alone.
        root = &GameObject::Create("root");
        Mark(*root, "root");
        middle = &GameObject::Create("middle", *root);
        MarkSpecial(*middle, "middle");
        middle->SetActive(false);
        leaf = &GameObject::Create("leaf", *middle);
    }

    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
};

struct ParentLookupCase {
    const char* name;
    bool includeInactive;
    bool exactType;
    bool lookForSpecial;
    // Null means that the lookup must find nothing.
    const char* expected;
};

class ParentLookupTest : public GameObjectTest, public ::testing::WithParamInterface<ParentLookupCase> {};

TEST_P(ParentLookupTest, SearchesSelfThenAncestors) {
    const auto& c = GetParam();
    // A SpecialMarker pointer converts to a Marker pointer, so both kinds of lookup end in the
    // same comparison of ids.
    const Marker* found = c.lookForSpecial ? leaf->GetComponentInParent<SpecialMarker>(c.includeInactive, c.exactType)
                                           : leaf->GetComponentInParent<Marker>(c.includeInactive, c.exactType);
    if (!c.expected) {
        EXPECT_EQ(found, nullptr);
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, c.expected);
    }
}

// The search starts at leaf, which has no marker, and climbs. Without inactive objects it passes
// over middle and ends at "root"; with them it stops at "middle", whose SpecialMarker counts as a
// Marker. With exactType that one no longer matches Marker, so the search goes on to "root".
INSTANTIATE_TEST_SUITE_P(
    Engine, ParentLookupTest,
    ::testing::Values(ParentLookupCase{"ActiveOnlySkipsTheInactiveMiddle", false, false, false, "root"},
                      ParentLookupCase{"InactiveIncludedFindsTheSubclassFirst", true, false, false, "middle"},
                      ParentLookupCase{"ExactTypeSkipsTheSubclass", true, true, false, "root"},
                      ParentLookupCase{"ExactSubclassIsFound", true, true, true, "middle"},
                      ParentLookupCase{"NothingActiveOfTheSubclass", false, false, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameObjectTest, ChildLookupsGoDepthFirstAndHonourInactive) {
    // The tree becomes root > [middle (inactive) > leaf], sibling. The sibling is marked before
    // leaf, yet leaf must be listed first, so the order comes from the hierarchy and not from when
    // a component was added.
    auto& sibling = GameObject::Create("sibling", *root);
    Mark(sibling, "sibling");
    Mark(*leaf, "leaf");

    auto ids = [](const std::vector<Marker*>& markers) {
        std::vector<std::string> result;
        for (auto* marker : markers) {
            result.push_back(marker->id);
        }
        return result;
    };
    EXPECT_THAT(ids(root->GetComponentsInChildren<Marker>()), ElementsAre("root", "sibling"));
    EXPECT_THAT(ids(root->GetComponentsInChildren<Marker>(true)), ElementsAre("root", "middle", "leaf", "sibling"));
    // The object the search starts from is held to the same rule: middle is inactive, so even its
    // own marker is passed over.
    EXPECT_EQ(middle->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(middle->GetComponentInChildren<Marker>(true)->id, "middle");
    EXPECT_THAT(ids(FindObjectsOfType<Marker>()), ElementsAre("root", "sibling"));
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<SpecialMarker>(true)->id, "middle");
}

TEST_F(GameObjectTest, GetComponentMatchesSubclassesAndInterfaces) {
    auto& object = GameObject::Create("object");
    auto& special = MarkSpecial(object, "special");
    object.AddComponent<ClickTarget>();
    EXPECT_EQ(object.GetComponent<Marker>(), &special);
    ASSERT_NE(object.GetComponent<IClickable>(), nullptr);
    EXPECT_EQ(object.GetComponent<IClickable>()->Clicks(), 3);
    // Two components were added; the third is the transform that the object gets at creation.
    EXPECT_EQ(object.GetComponents<Component>().size(), 3u);
    // Asking a component is the same as asking the object it sits on.
    EXPECT_EQ(special.GetComponent<ClickTarget>(), object.GetComponent<ClickTarget>());
}

TEST_F(GameObjectTest, TheTransformKindIsChosenAtCreation) {
    auto& plain = GameObject::Create("plain");
    auto& ui = GameObject::Create<RectTransform>("ui", plain);
    EXPECT_EQ(plain.GetRectTransform(), nullptr);
    ASSERT_NE(ui.GetRectTransform(), nullptr);
    // The RectTransform is the object's one transform seen through its derived type, not a second
    // component beside it.
    EXPECT_EQ(static_cast<Transform*>(ui.GetRectTransform()), &ui.GetTransform());
    // The transform comes first in the component list.
    EXPECT_EQ(ui.Components().front(), &ui.GetTransform());
}

// A change to the scenes and what FindObjectsOfType<Marker> gives after it, with and without inactive
// objects. The lookups are asked before each change too, so an answer kept from before would show.
struct LookupCase {
    const char* name;
    // Runs inside the test body. The cases are built before a fixture exists, so these functions
    // look objects up by name instead of capturing them.
    std::function<void()> change;
    std::vector<std::string> active;
    std::vector<std::string> all;

    // Found by GoogleTest when it prints a parameter; without it a failure would show the raw
    // bytes of the case.
    friend void PrintTo(const LookupCase& lookup, std::ostream* out) { *out << lookup.name; }
};

class LookupCacheTest : public GameObjectTest, public ::testing::WithParamInterface<LookupCase> {};

std::vector<std::string> Ids(const std::vector<Marker*>& markers) {
    std::vector<std::string> ids;
    for (const auto* marker : markers) {
        ids.push_back(marker->id);
    }
    return ids;
}

// Finds an object by its name, inactive ones included, but only if it carries a Marker. The
// fixture's leaf has none, so a case that needs it goes through the first child of middle.
// Throwing on a miss makes a mistyped name fail the test instead of changing nothing.
GameObject& Named(const char* name) {
    for (auto* marker : FindObjectsOfType<Marker>(true)) {
        if (marker->GetGameObject().Name() == name) {
            return marker->GetGameObject();
        }
    }
    throw std::runtime_error(std::string("no marked object ") + name);
}

TEST_P(LookupCacheTest, LookupsSeeEveryChangeOfTheScenes) {
    // root > [middle (inactive) > leaf], a, b
    Mark(GameObject::Create("a", *root), "a");
    Mark(GameObject::Create("b", *root), "b");
    ASSERT_THAT(Ids(FindObjectsOfType<Marker>()), ElementsAre("root", "a", "b"));
    ASSERT_THAT(Ids(FindObjectsOfType<Marker>(true)), ElementsAre("root", "middle", "a", "b"));
    GetParam().change();
    EXPECT_EQ(Ids(FindObjectsOfType<Marker>()), GetParam().active);
    EXPECT_EQ(Ids(FindObjectsOfType<Marker>(true)), GetParam().all);
}

// Expected lists follow the hierarchy after the change. In ASiblingMovedFirst the children of root
// go from middle, a, b to b, middle, a, so the active list is root, b, a. In AnObjectActivated
// both lists are equal because nothing marked is inactive any more. Destroy must hide its target
// from lookups although no frame has run.
INSTANTIATE_TEST_SUITE_P(
    Engine, LookupCacheTest,
    ::testing::Values(
        LookupCase{"ADestroyedObjectIsGoneAtOnce", [] { Destroy(Named("b")); }, {"root", "a"}, {"root", "middle", "a"}},
        LookupCase{"ADestroyedComponentIsGoneAtOnce",
                   [] { Destroy(Named("a").GetComponent<Marker>()); },
                   {"root", "b"},
                   {"root", "middle", "b"}},
        LookupCase{"AnObjectDestroyedAtOnce", [] { DestroyImmediate(Named("a")); }, {"root", "b"}, {"root", "middle", "b"}},
        LookupCase{"ANewObject",
                   [] { Mark(GameObject::Create("c"), "c"); },
                   {"root", "a", "b", "c"},
                   {"root", "middle", "a", "b", "c"}},
        LookupCase{"AComponentAddedToAnInactiveObject",
                   [] { Mark(Named("middle").GetTransform().GetChild(0).GetGameObject(), "leaf"); },
                   {"root", "a", "b"},
                   {"root", "middle", "leaf", "a", "b"}},
        LookupCase{"AnObjectActivated", [] { Named("middle").SetActive(true); }, {"root", "middle", "a", "b"},
                   {"root", "middle", "a", "b"}},
        LookupCase{"AnObjectDeactivated", [] { Named("a").SetActive(false); }, {"root", "b"}, {"root", "middle", "a", "b"}},
        LookupCase{"ASiblingMovedFirst",
                   [] { Named("b").GetTransform().SetAsFirstSibling(); },
                   {"root", "b", "a"},
                   {"root", "b", "middle", "a"}},
        LookupCase{"AnObjectMovedUnderAnother",
                   [] { Named("a").GetTransform().SetParent(&Named("b").GetTransform()); },
                   {"root", "b", "a"},
                   {"root", "middle", "b", "a"}},
        LookupCase{"AnotherSceneLoaded",
                   [] {
                       // The setup function adds nothing, so once this scene is loaded both lists
                       // must be empty.
                       SceneManager::RegisterScene("empty", [](Scene&) {});
                       SceneManager::LoadScene("empty");
                   },
                   {},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameObjectTest, RefsFollowTheirTargetsLife) {
    Ref<Marker> empty;
    EXPECT_FALSE(empty);
    Ref<Marker> marker = root->GetComponent<Marker>();
    // A Ref to a derived type converts to a Ref to its base and keeps following the same
    // component.
    Ref<Component> asBase = marker;
    EXPECT_TRUE(marker);
    EXPECT_EQ(asBase.Get(), marker.Get());
    EXPECT_EQ(marker->id, "root");
    {
        // Lock gives shared ownership, hence a count of at least two: this pointer and the
        // engine's own. The block ends that hold before the destroy below, so the test itself
        // keeps nothing alive.
        auto held = marker.Lock();
        ASSERT_TRUE(held);
        EXPECT_GE(held.use_count(), 2);
    }
    // Destroying the object takes its components along, so both Refs must turn empty although
    // neither was touched.
    DestroyImmediate(*root);
    EXPECT_FALSE(marker);
    EXPECT_TRUE(marker == nullptr);
    EXPECT_EQ(asBase.Lock(), nullptr);
}

} // namespace
