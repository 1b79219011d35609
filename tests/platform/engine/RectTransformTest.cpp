/*
 * Checks how anchors, pivot, anchored position and size delta become the world corners of a
 * rectangle. The fixture supplies a root rectangle of known size and hangs children under it, so
 * the expected corners can be worked out by hand. A parameterised suite covers plain layouts;
 * single tests add a transformed parent, the conversion between local and anchored position, and
 * canvases sized by the screen or a camera.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "tests/support/EngineFixture.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using ::testing::ElementsAre;
using Corners = std::array<Vector3, 4>;

class RectTransformTest : public Platform::Testing::EngineTest {
protected:
    // A 200 x 100 root rectangle centred on the origin.
    RectTransform& Parent() {
        auto& rect = *GameObject::Create<RectTransform>("parent").GetRectTransform();
        rect.SetSizeDelta({200.f, 100.f});
        return rect;
    }
    static RectTransform& Child(RectTransform& parent) {
        return *GameObject::Create<RectTransform>("child", &parent).GetRectTransform();
    }
};

struct CornerCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and use only
    // ASCII letters, digits and underscores.
    const char* name;
    // Filled by position in the cases below, so reordering these fields would silently swap values
    // of the same type.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Corners expected;
};

class RectCornersTest : public RectTransformTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RectCornersTest, WorldCornersGoBottomLeftTopLeftTopRightBottomRight) {
    const auto& c = GetParam();
    auto& child = Child(Parent());
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetAnchoredPosition(c.anchoredPosition);
    child.SetSizeDelta(c.sizeDelta);
    EXPECT_THAT(child.GetWorldCorners(), ::testing::ContainerEq(c.expected));
}

// The size is the anchor span plus the size delta. StretchedWithMargins spans 200 x 100, so a
// delta of (-20, -10) leaves 180 x 90. TopBarStretchedAcross has no vertical span, so its height
// is the delta's 20; its pivot, the top edge, sits 10 below the parent's top at 50, which gives y
// from 20 to 40.
INSTANTIATE_TEST_SUITE_P(
    Engine, RectCornersTest,
    ::testing::Values(
        CornerCase{"PointAnchorAtTheCentre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {10.f, 5.f},
                   {50.f, 20.f},
                   {Vector3{-15.f, -5.f}, Vector3{-15.f, 15.f}, Vector3{35.f, 15.f}, Vector3{35.f, -5.f}}},
        CornerCase{"StretchedWithMargins",
                   {0.f, 0.f},
                   {1.f, 1.f},
                   {0.5f, 0.5f},
                   {0.f, 0.f},
                   {-20.f, -10.f},
                   {Vector3{-90.f, -45.f}, Vector3{-90.f, 45.f}, Vector3{90.f, 45.f}, Vector3{90.f, -45.f}}},
        CornerCase{"BottomLeftAnchorAndPivot",
                   {0.f, 0.f},
                   {0.f, 0.f},
                   {0.f, 0.f},
                   {5.f, 5.f},
                   {40.f, 30.f},
                   {Vector3{-95.f, -45.f}, Vector3{-95.f, -15.f}, Vector3{-55.f, -15.f}, Vector3{-55.f, -45.f}}},
        CornerCase{"TopBarStretchedAcross",
                   {0.f, 1.f},
                   {1.f, 1.f},
                   {0.5f, 1.f},
                   {0.f, -10.f},
                   {0.f, 20.f},
                   {Vector3{-100.f, 20.f}, Vector3{-100.f, 40.f}, Vector3{100.f, 40.f}, Vector3{100.f, 20.f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, CornersFollowARotatedScaledParent) {
    auto& parent = Parent();
    parent.SetLocalPosition({1000.f, 0.f, 0.f});
    parent.SetLocalRotation(90.f);
    parent.SetLocalScale({2.f, 2.f, 1.f});
    auto& child = Child(parent);
    // Anchors and pivot keep their defaults, and the expected corners need both to be the centre:
    // x starts at 10 - 25 = -15 and y at 5 - 10 = -5.
    child.SetAnchoredPosition({10.f, 5.f});
    child.SetSizeDelta({50.f, 20.f});
    // The local bottom-left (-15, -5) is scaled to (-30, -10) and turned a quarter to (10, -30).
    EXPECT_THAT(child.GetWorldCorners(), ElementsAre(Vector3(1010.f, -30.f, 0.f), Vector3(970.f, -30.f, 0.f),
                                                     Vector3(970.f, 70.f, 0.f), Vector3(1010.f, 70.f, 0.f)));
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionDescribeTheSamePlace) {
    auto& child = Child(Parent());
    child.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    child.SetPivot({0.f, 0.f});
    // With the pivot at the parent's centre and the anchor at (-100, -50), the anchored position
    // is the difference, (100, 50). It has no depth, so z must be kept separately.
    child.SetLocalPosition({0.f, 0.f, 2.f});
    EXPECT_EQ(child.AnchoredPosition(), Vector2(100.f, 50.f)) << "the anchor sits at the parent's bottom-left";
    EXPECT_EQ(child.LocalPosition(), Vector3(0.f, 0.f, 2.f));

    // These anchors span 100 x 100 of the parent, so a real size of 150 x 30 takes a size delta of
    // 50 and -70.
    child.SetAnchors({0.f, 0.f}, {0.5f, 1.f});
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150.f);
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30.f);
    EXPECT_EQ(child.SizeDelta(), Vector2(50.f, -70.f));
    EXPECT_EQ(child.GetRect(), Rect(0.f, 0.f, 150.f, 30.f));
}

TEST_F(RectTransformTest, ARootOverlayCanvasCoversTheScreen) {
    auto& canvasObject = GameObject::Create<RectTransform>("canvas");
    canvasObject.AddComponent<Canvas>();
    auto& fill = Child(*canvasObject.GetRectTransform());
    fill.SetAnchors(Vector2::Zero(), Vector2::One());
    fill.SetSizeDelta(Vector2::Zero());

    const Corners screen = {Vector3{0.f, 0.f}, Vector3{0.f, 1920.f}, Vector3{1080.f, 1920.f}, Vector3{1080.f, 0.f}};
    EXPECT_THAT(canvasObject.GetRectTransform()->GetWorldCorners(), ::testing::ContainerEq(screen));
    EXPECT_THAT(fill.GetWorldCorners(), ::testing::ContainerEq(screen));

    Screen::SetResolution(800, 600);
    // The new size is expected once a frame has run, not at once within SetResolution.
    Step();
    const Corners resized = {Vector3{0.f, 0.f}, Vector3{0.f, 600.f}, Vector3{800.f, 600.f}, Vector3{800.f, 0.f}};
    EXPECT_THAT(fill.GetWorldCorners(), ::testing::ContainerEq(resized));
}

TEST_F(RectTransformTest, ACameraCanvasFillsTheCamerasViewAtItsPlaneDistance) {
    auto& cameraObject = GameObject::Create("camera");
    cameraObject.GetTransform().SetLocalPosition({3.f, 4.f, -10.f});
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& canvasObject = GameObject::Create<RectTransform>("canvas");
    // Kept inactive during setup, so the canvas first becomes active with its mode, camera and
    // distance in place.
    canvasObject.SetActive(false);
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(10.f);
    canvasObject.SetActive(true);

    // Ten units high (twice the orthographic size) and 10 * 1080 / 1920 wide, centred on the camera.
    const float halfWidth = 5.f * 1080.f / 1920.f;
    // This is 2.8125, so x runs from 0.1875 to 5.8125; y runs from 4 - 5 = -1 to 9, and z is -10 +
    // 10 = 0.
    EXPECT_THAT(canvasObject.GetRectTransform()->GetWorldCorners(),
                ElementsAre(Vector3(3.f - halfWidth, -1.f, 0.f), Vector3(3.f - halfWidth, 9.f, 0.f),
                            Vector3(3.f + halfWidth, 9.f, 0.f), Vector3(3.f + halfWidth, -1.f, 0.f)));
}

} // namespace
