/*
 * Checks what lies under a screen point and in which order, for UI graphics and for 2D colliders
 * seen through a camera. The UI tests lay out overlapping boxes on canvases, ask the event system
 * for all hits and compare the object names from front to back. The collider tests turn world
 * points into screen pixels and mostly query the camera's own raycaster, while the last one goes
 * through the event system to mix both kinds. Several tests change one flag at a time and query
 * again without a step, so such changes must show in the very next raycast.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/render/RectMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircleCollider2D.h"
#include "platform/ui/Physics2DRaycaster.h"
#include "tests/platform/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using namespace Platform::Ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An invalid hit keeps its place in the list under a marker name, so it shows up in a failed
// comparison and its object is not dereferenced.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits) {
        names.push_back(hit.IsValid() ? hit.Object()->Name() : "<invalid>");
    }
    return names;
}

class RaycastTest : public Platform::Testing::UiTest {};

TEST_F(RaycastTest, HitsComeFrontToBackByCanvasSortingOrderThenHierarchyOrder) {
    // The boxes cover 0..300, 100..400 and 200..500 on both axes, so (250, 250) lies in all three
    // and (50, 50) only in the first.
    auto& low = MakeCanvas("low", 0);
    MakeBox(low, "lowFirst", {0, 0, 300, 300});
    MakeBox(low, "lowSecond", {100, 100, 300, 300});
    auto& high = MakeCanvas("high", 5);
    MakeBox(high, "high", {200, 200, 300, 300});

    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{250, 250})), ElementsAre("high", "lowSecond", "lowFirst"));
    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{50, 50})), ElementsAre("lowFirst"));

    // The canvas order outranks creation order: raising the first canvas above 5 puts both of its
    // boxes in front.
    low.GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{250, 250})), ElementsAre("lowSecond", "lowFirst", "high"));

    high.GetComponent<Canvas>()->SetSortingOrder(10);
    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{250, 250})), ElementsAre("high", "lowSecond", "lowFirst"))
        << "of two canvases with one order the later one is drawn on top";
}

TEST_F(RaycastTest, SkippedGraphicsLetThePointerThroughToWhatLiesBelow) {
    auto& canvas = MakeCanvas("canvas");
    auto& below = MakeBox(canvas, "below", {0, 0, 400, 400});
    auto& panel = MakeBox(canvas, "panel", {0, 0, 400, 400});
    auto& cover = MakeBox(panel, "cover", {0, 0, 400, 400});
    const Vector2 point{200, 200};
    ASSERT_THAT(Names(eventSystem->RaycastAll(point)), ElementsAre("cover", "panel", "below"));

    // The group sits on the panel but also covers its child, so both drop out of the hits
    // together.
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_THAT(Names(eventSystem->RaycastAll(point)), ElementsAre("below"));
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    EXPECT_THAT(Names(eventSystem->RaycastAll(point)), ElementsAre("cover", "panel", "below"))
        << "a group that only refuses interaction still catches the pointer";
    // Switched off so that the steps below depend only on the graphics' own state.
    group.SetEnabled(false);

    // From here the layers drop out one at a time, in three different ways: the raycast flag, an
    // inactive object and a disabled image.
    cover.GetComponent<Platform::Render::Image>()->RaycastTarget = false;
    EXPECT_THAT(Names(eventSystem->RaycastAll(point)), ElementsAre("panel", "below"));
    panel.SetActive(false);
    EXPECT_THAT(Names(eventSystem->RaycastAll(point)), ElementsAre("below"));
    below.GetComponent<Platform::Render::Image>()->SetEnabled(false);
    EXPECT_THAT(eventSystem->RaycastAll(point), IsEmpty());

    // Only the panel can take the click now: its cover is still no raycast target and the image
    // below is still disabled.
    panel.SetActive(true);
    auto& button = panel.AddComponent<Button>();
    int clicks = 0;
    // The subscription is held in a local so that the handler is still connected when the click
    // comes.
    auto subscription = button.OnClick.Subscribe([&clicks] { ++clicks; });
    panel.AddComponent<CanvasGroup>().SetInteractable(false);
    input->Click(point);
    EXPECT_EQ(clicks, 0) << "the button is hit but not interactable";
}

// A scrolled strip: the part of an item its viewport's mask hides lies over a button beside the strip.
TEST_F(RaycastTest, WhatAMaskHidesCannotBeHitAndThePointerReachesWhatLiesBelow) {
    // Along x, the viewport ends at 200, the button covers 200..300, the item 150..250 and the
    // nested box 250..300. What sticks out of the viewport therefore lies over the button.
    auto& canvas = MakeCanvas("canvas");
    MakeBox(canvas, "button", {200, 0, 100, 100});
    auto& viewport = MakeBox(canvas, "viewport", {0, 0, 200, 100});
    auto& mask = viewport.AddComponent<Platform::Render::RectMask>();
    MakeBox(viewport, "item", {150, 0, 100, 100});
    auto& nested = MakeBox(viewport, "nested canvas", {0, 0, 300, 100});
    // The nested canvas's own image would otherwise be hit across 0..300 and appear in the
    // results.
    nested.GetComponent<Platform::Render::Image>()->RaycastTarget = false;
    // A canvas with its own raycaster is still clipped by the mask above it: at x 275 only the
    // button is hit while the mask is on.
    nested.AddComponent<Canvas>();
    nested.AddComponent<GraphicRaycaster>();
    MakeBox(nested, "in nested canvas", {250, 0, 50, 100});

    struct Case {
        float padding;
        Vector2 point;
        std::vector<std::string> hits;
    };
    // A padding of 30 shrinks the clip area to x 30..170 and y 30..70, so the item is lost at x
    // 175 but still hit at 165.
    const Case cases[] = {
        {0.f, {175, 50}, {"item", "viewport"}},
        {0.f, {225, 50}, {"button"}},
        {0.f, {275, 50}, {"button"}},
        {0.f, {199, 50}, {"item", "viewport"}},
        // The padding pulls the mask's edges in; the viewport's own image is not clipped by its own mask.
        {30.f, {175, 50}, {"viewport"}},
        {30.f, {165, 50}, {"item", "viewport"}},
        {30.f, {100, 20}, {"viewport"}},
    };
    for (const auto& c : cases) {
        mask.Padding = c.padding;
        EXPECT_EQ(Names(eventSystem->RaycastAll(c.point)), c.hits) << "padding " << c.padding << " at " << c.point;
    }

    // Without the mask the same two points reach the parts that were hidden, which shows that the
    // mask alone kept them out.
    mask.SetEnabled(false);
    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{275, 50})), ElementsAre("in nested canvas", "button"));
    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{225, 50})), ElementsAre("item", "button"));
}

TEST_F(RaycastTest, ARotatedRectangleIsHitOnlyInsideItsOwnShape) {
    auto& canvas = MakeCanvas("canvas");
    auto& diamond = MakeBox(canvas, "diamond", {0, 0, 200, 200});
    // With the pivot in the middle, the anchored position is the square's centre and the rotation
    // turns it in place.
    diamond.GetRectTransform()->SetPivot(Vector2::Half());
    diamond.GetRectTransform()->SetAnchoredPosition({500, 500});
    diamond.GetTransform().SetLocalRotation(45.f);

    // The half diagonal is about 141, so a point 130 above the centre is inside. The point (90,
    // 90) from the centre is about 127 along the turned square's own axis, beyond its half side of
    // 100.
    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{500, 630})), ElementsAre("diamond"));
    EXPECT_THAT(eventSystem->RaycastAll(Vector2{590, 590}), IsEmpty()) << "a corner of the unrotated square";
}

TEST_F(RaycastTest, ACameraCanvasIsHitThroughItsCameraBehindEveryOverlayCanvas) {
    auto& cameraObject = GameObject::Create("camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& world = GameObject::Create<RectTransform>("world");
    auto& worldCanvas = world.AddComponent<Canvas>();
    worldCanvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    worldCanvas.SetWorldCamera(&camera);
    // Far above the overlay's -5, to show that the render mode is compared before the sorting
    // order.
    worldCanvas.SetSortingOrder(100);
    // Called once the mode and camera are set, because the canvas's placement depends on both and
    // this test does no step of its own.
    worldCanvas.UpdateScreenLayout();
    world.AddComponent<GraphicRaycaster>();
    MakeBox(world, "inWorld", {100, 100, 200, 200});
    auto& overlay = MakeCanvas("overlay", -5);
    MakeBox(overlay, "onTop", {150, 150, 200, 200});

    const auto hits = eventSystem->RaycastAll(Vector2{200, 200});
    // Asserted rather than expected, because the lines below index both hits.
    ASSERT_THAT(Names(hits), ElementsAre("onTop", "inWorld"));
    // On an overlay canvas, world units are screen pixels at z 0.
    EXPECT_EQ(hits[0].WorldPosition, Vector3(200, 200, 0));
    // The canvas plane lies 100 in front of the camera, so the hit must match the world point at
    // that depth.
    const Vector3 expected = camera.ScreenToWorldPoint({200, 200, 100});
    EXPECT_EQ(hits[1].WorldPosition, expected);
    EXPECT_FLOAT_EQ(hits[1].Distance, 100.f);
    EXPECT_EQ(hits[1].Module->EventCamera(), &camera);
    // This point is inside the world box, which starts at 100, but outside the overlay box, which
    // starts at 150.
    EXPECT_THAT(Names(eventSystem->RaycastAll(Vector2{120, 120})), ElementsAre("inWorld"));
}

class ColliderRaycastTest : public Platform::Testing::UiTest {
protected:
    // The camera stands at z -10 and looks towards positive z, so a collider's distance is its z
    // plus 10.
    ColliderRaycastTest() {
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        raycaster = &cameraObject.AddComponent<Physics2DRaycaster>();
    }

    // Screen pixels of a world point.
    Vector2 Screen(Vector2 world) const { return camera->WorldToScreenPoint(Vector3(world)).XY(); }

    GameObject& cameraObject = GameObject::Create("camera");
    Camera* camera = nullptr;
    Physics2DRaycaster* raycaster = nullptr;
};

TEST_F(ColliderRaycastTest, CollidersUnderThePointerComeNearestFirstWithTheirWorldPoints) {
    auto& board = GameObject::Create("board");
    board.GetTransform().SetPosition({0, 0, 0});
    // Covers -2..2 on both axes, so it lies behind the whole item and also extends past it.
    board.AddComponent<BoxCollider2D>().Size = {4, 4};
    auto& item = GameObject::Create("item");
    item.GetTransform().SetPosition({1, 1, -1});
    item.AddComponent<CircleCollider2D>().Radius = 0.5f;

    // The point is about 0.22 from the item's centre, within its radius of 0.5. Both hits keep the
    // same x and y, each at its own collider's z.
    const auto hits = raycaster->RaycastAll(Screen({1.2f, 1.1f}));
    ASSERT_THAT(Names(hits), ElementsAre("item", "board"));
    EXPECT_EQ(hits[0].WorldPosition, Vector3(1.2f, 1.1f, -1));
    EXPECT_EQ(hits[1].WorldPosition, Vector3(1.2f, 1.1f, 0));
    EXPECT_FLOAT_EQ(hits[0].Distance, 9.f);
    EXPECT_THAT(Names(raycaster->RaycastAll(Screen({-1.5f, -1.5f}))), ElementsAre("board"));

    // Distance decides only between equal sorting orders. The item has no renderer, and its hit
    // ranks below the board's order of 3.
    board.AddComponent<Platform::Render::SpriteRenderer>().SortingOrder = 3;
    EXPECT_THAT(Names(raycaster->RaycastAll(Screen({1.2f, 1.1f}))), ElementsAre("board", "item"))
        << "a higher sorting order beats distance";
}

TEST_F(ColliderRaycastTest, LayersTriggersAndDisabledCollidersAreFiltered) {
    auto& solid = GameObject::Create("solid");
    solid.AddComponent<BoxCollider2D>();
    auto& trigger = GameObject::Create("trigger");
    trigger.AddComponent<CircleCollider2D>().IsTrigger = true;
    auto& hidden = GameObject::Create("hidden");
    hidden.SetLayer(5);
    hidden.AddComponent<BoxCollider2D>();
    // All three colliders sit at the origin and contain this point at the same depth.
    const Vector2 point = Screen({0.1f, 0.1f});

    EXPECT_THAT(Names(raycaster->RaycastAll(point)), ElementsAre("solid", "trigger", "hidden"));
    raycaster->HitTriggers = false;
    // Removes the object on layer 5, while the flag above removes the trigger, which leaves the
    // solid box.
    raycaster->EventMask = ~(1 << 5);
    EXPECT_THAT(Names(raycaster->RaycastAll(point)), ElementsAre("solid"));
    solid.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_THAT(raycaster->RaycastAll(point), IsEmpty());
}

TEST_F(ColliderRaycastTest, TheEventSystemPutsOverlayUiInFrontOfTheWorldAndTapsWorldObjects) {
    auto& cell = GameObject::Create("cell");
    cell.AddComponent<BoxCollider2D>();
    Probe(cell);
    auto& hud = MakeCanvas("hud");
    const Vector2 onCell = Screen({0, 0});
    // A 20 x 20 panel centred on the cell's pixel, so it blocks the middle of the cell and nothing
    // beyond 10 px.
    MakeBox(hud, "panel", {onCell.x - 10, onCell.y - 10, 20, 20});

    EXPECT_THAT(Names(eventSystem->RaycastAll(onCell)), ElementsAre("panel", "cell"));
    input->Click(onCell);
    EXPECT_THAT(TakeTrace(), IsEmpty()) << "the panel is in the way";

    // Moving 40 px each way clears the panel but stays on the cell. One tap is a complete visit,
    // ending with an exit after the click.
    input->Click(onCell + Vector2{40, 40});
    EXPECT_THAT(TakeTrace(), ElementsAre("cell:Enter", "cell:Down", "cell:Up", "cell:Click", "cell:Exit"));
}

} // namespace
