/*
 * Checks a component that lifts an object to a given layer and sorting order and later puts the
 * old values back, along with the scene object helpers and a rect scaler. Elevate moves the layer
 * of the whole object tree and raises the sorting order on a Canvas or, without one, on a
 * SortingGroup. Ground undoes this, which relies on the values remembered from the first Elevate.
 */
#include "framework/common/ui/ElevateView.h"

#include "framework/common/ui/RectScaler.h"
#include "framework/common/extensions/SceneObjectExtensions.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SortingGroup.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;

// Each object is the parent of the next, so the three must be declared in this order. Three levels
// show that a layer change goes deeper than direct children.
class ElevateViewTest : public Platform::Testing::EngineTest {
protected:
    GameObject& item = GameObject::Create<RectTransform>("item");
    GameObject& child = GameObject::Create<RectTransform>("child", item);
    GameObject& grandchild = GameObject::Create<RectTransform>("grandchild", child);

    void ExpectLayers(int layer) {
        EXPECT_EQ(item.Layer(), layer);
        EXPECT_EQ(child.Layer(), layer);
        EXPECT_EQ(grandchild.Layer(), layer);
    }
};

TEST_F(ElevateViewTest, ACanvasIsRaisedWithOverrideSortingAndRestoredExactly) {
    auto& canvas = item.AddComponent<Canvas>();
    canvas.SetSortingOrder(2);
    SceneObjectExtensions::SetLayerRecursive(item, 3);
    auto& view = item.AddComponent<ElevateView>(8, 50);

    view.Elevate();
    EXPECT_TRUE(view.IsElevated());
    EXPECT_TRUE(canvas.OverrideSorting());
    EXPECT_EQ(canvas.SortingOrder(), 50);
    ExpectLayers(8);

    // Different values are passed on purpose. They must be ignored while the view is raised, so
    // that Ground still returns to order 2 and layer 3.
    view.Elevate(9, 70);
    EXPECT_EQ(canvas.SortingOrder(), 50) << "elevating twice changes nothing";
    ExpectLayers(8);

    view.Ground();
    EXPECT_FALSE(view.IsElevated());
    EXPECT_FALSE(canvas.OverrideSorting());
    EXPECT_EQ(canvas.SortingOrder(), 2);
    ExpectLayers(3);

    view.Ground();
    EXPECT_EQ(canvas.SortingOrder(), 2) << "grounding a grounded view changes nothing";
    ExpectLayers(3);
}

TEST_F(ElevateViewTest, ACanvasAlreadyAtTheOrderKeepsItsOverrideFlag) {
    auto& canvas = item.AddComponent<Canvas>();
    canvas.SetSortingOrder(50);
    auto& view = item.AddComponent<ElevateView>(0, 50);
    view.Elevate();
    // The canvas already has order 50, the order asked for, so there is nothing to override and
    // the flag stays off.
    EXPECT_FALSE(canvas.OverrideSorting());
    ExpectLayers(0);
}

TEST_F(ElevateViewTest, WithoutACanvasTheSortingGroupIsRaised) {
    auto& group = item.AddComponent<SortingGroup>();
    group.SetSortingOrder(1);
    auto& view = item.AddComponent<ElevateView>(4, 20);
    view.Elevate();
    EXPECT_EQ(group.SortingOrder(), 20);
    ExpectLayers(4);
    view.Ground();
    EXPECT_EQ(group.SortingOrder(), 1);
    // No layer was set in this test, so grounding returns to the default, 0.
    ExpectLayers(0);
}

TEST_F(ElevateViewTest, WithNeitherOnlyTheLayerMoves) {
    auto& view = item.AddComponent<ElevateView>(6, 20);
    view.Elevate();
    ExpectLayers(6);
    view.Ground();
    ExpectLayers(0);
}

TEST_F(ElevateViewTest, LayersReachInactiveDescendantsAndTheOtherSceneObjectHelpers) {
    // An inactive child must not cut the walk short: it and the grandchild below it still get the
    // layer.
    child.SetActive(false);
    SceneObjectExtensions::SetLayerRecursive(item, 5);
    ExpectLayers(5);

    // A null object is accepted and does nothing.
    SceneObjectExtensions::SafeSetActive(nullptr, true);
    SceneObjectExtensions::SafeSetActive(&child, true);
    EXPECT_TRUE(child.ActiveSelf());

    auto& first = SceneObjectExtensions::GetOrAddComponent<SortingGroup>(item);
    auto& second = SceneObjectExtensions::GetOrAddComponent<SortingGroup>(item);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(item.GetComponents<SortingGroup>().size(), 1u);
}

TEST_F(ElevateViewTest, RectScalerTakesTheScreensAspectOnCreation) {
    Screen::SetResolution(1000, 2000);
    auto& rect = *item.GetRectTransform();
    rect.SetSizeDelta({10.f, 300.f});
    item.AddComponent<RectScaler>();
    // The height is kept and the width follows from the screen: 300 * 1000 / 2000 = 150, whatever
    // the width was before.
    EXPECT_EQ(rect.SizeDelta(), (Vector2{150.f, 300.f}));
    Screen::SetResolution(2000, 1000);
    // Gives the scaler a frame in which it could react to the turned screen; the size must stay as
    // it was.
    Step();
    EXPECT_EQ(rect.SizeDelta(), (Vector2{150.f, 300.f})) << "only once";
    // This object is created without a RectTransform, so there is nothing to scale, and adding the
    // component must still go through.
    GameObject::Create("plain").AddComponent<RectScaler>();
}

} // namespace
