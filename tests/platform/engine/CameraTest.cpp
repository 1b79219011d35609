/*
 * Checks the conversions between world, screen and viewport points of an orthographic camera, and
 * how Camera::Main picks a camera. The z of a converted point is its distance in front of the
 * camera, which lets ScreenToWorldPoint restore the world position. The selection tests change
 * tags, enabled states and parents, and ask again after the changes, so an outdated answer would
 * show.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;

class CameraTest : public Platform::Testing::EngineTest {
protected:
    // The default position is ten units before the plane z = 0, so points on that plane have depth
    // 10.
    static Camera& MakeCamera(const char* name, Vector3 position = {0.f, 0.f, -10.f}) {
        auto& object = GameObject::Create(name);
        object.GetTransform().SetLocalPosition(position);
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, TheViewIsOrthographicSizeHighAndScreenAspectWide) {
    auto& camera = MakeCamera("camera");
    // 1080 x 1920: ten units high, 5.625 wide.
    EXPECT_EQ(camera.WorldToScreenPoint({0.f, 0.f, 0.f}), Vector3(540.f, 960.f, 10.f));
    // The upper right corner: half the height is 5 and half the width is 5 * 1080 / 1920 = 2.8125.
    // The depth is 2 - (-10) = 12.
    EXPECT_EQ(camera.WorldToScreenPoint({2.8125f, 5.f, 2.f}), Vector3(1080.f, 1920.f, 12.f));
    EXPECT_EQ(camera.WorldToViewportPoint({-2.8125f, -5.f, 0.f}), Vector3(0.f, 0.f, 10.f));
    EXPECT_EQ(camera.ScreenToWorldPoint({0.f, 1920.f, 10.f}), Vector3(-2.8125f, 5.f, 0.f));
}

struct RoundTripCase {
    const char* name;
    Vector3 position;
    float rotation;
    float orthographicSize;
    int screenWidth, screenHeight;
};

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTripTest, ScreenAndWorldPointsConvertBothWays) {
    const auto& c = GetParam();
    Screen::SetResolution(c.screenWidth, c.screenHeight);
    auto& camera = MakeCamera("camera", c.position);
    camera.GetTransform().SetLocalRotation(c.rotation);
    camera.SetOrthographicSize(c.orthographicSize);

    // The offset runs along z, the axis the camera turns about, so neither rotation nor size moves
    // the point from the middle. Its depth is the offset itself, 7.
    EXPECT_EQ(camera.WorldToScreenPoint(c.position + Vector3(0.f, 0.f, 7.f)),
              Vector3(static_cast<float>(c.screenWidth) / 2.f, static_cast<float>(c.screenHeight) / 2.f, 7.f))
        << "the camera's own position is the middle of the screen";
    for (const Vector3 world : {Vector3(0.f, 0.f, 0.f), Vector3(1.5f, -2.25f, 3.f), Vector3(-40.f, 17.f, -1.f)}) {
        SCOPED_TRACE(::testing::PrintToString(world));
        const Vector3 screen = camera.WorldToScreenPoint(world);
        const Vector3 back = camera.ScreenToWorldPoint(screen);
        // Turning and scaling in floats leaves small errors, hence a tolerance in place of exact
        // equality.
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
        // Rotation leaves the depth alone. In the "Default" case a world z of 3 gives 3 - (-10) =
        // 13.
        EXPECT_NEAR(screen.z, world.z - c.position.z, 1e-4f);
    }
}

// The last argument turns each case's name into the test's name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Engine, CameraRoundTripTest,
                         ::testing::Values(RoundTripCase{"Default", {0.f, 0.f, -10.f}, 0.f, 5.f, 1080, 1920},
                                           RoundTripCase{"MovedLandscape", {12.f, -3.f, -5.f}, 0.f, 8.f, 1920, 1080},
                                           RoundTripCase{"Rotated", {1.f, 2.f, -10.f}, 30.f, 6.5f, 750, 1334}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ARotatedCameraTurnsTheView) {
    auto& camera = MakeCamera("camera");
    // Five units along world -x are five units up for this camera. That is the top edge in the
    // middle, hence 0.5 and 1.
    camera.GetTransform().SetLocalRotation(90.f);
    // Turned a quarter to the left, the camera's "up" is world -x.
    EXPECT_EQ(camera.WorldToViewportPoint({-5.f, 0.f, 0.f}), Vector3(0.5f, 1.f, 10.f));
}

TEST_F(CameraTest, MainPrefersAnEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto& first = MakeCamera("first");
    EXPECT_EQ(Camera::Main(), &first) << "without a tagged camera, the first one";

    // Two tagged cameras that cannot be used, one disabled and one on an inactive object. The tag
    // alone must not put them before the untagged first camera.
    auto& disabledTagged = MakeCamera("disabled");
    disabledTagged.GetGameObject().SetTag(std::string(Camera::MainCameraTag));
    disabledTagged.SetEnabled(false);
    auto& inactiveTagged = MakeCamera("inactive");
    inactiveTagged.GetGameObject().SetTag(std::string(Camera::MainCameraTag));
    inactiveTagged.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);

    auto& tagged = MakeCamera("tagged");
    tagged.GetGameObject().SetTag(std::string(Camera::MainCameraTag));
    EXPECT_EQ(Camera::Main(), &tagged);
    // With these two off, the remaining cameras are the disabled one and the one on the inactive
    // object, so there is no main camera.
    first.SetEnabled(false);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainIsFoundAgainAsSoonAsTheSceneChanges) {
    auto& tagged = MakeCamera("tagged");
    tagged.GetGameObject().SetTag(std::string(Camera::MainCameraTag));
    auto& other = MakeCamera("other");
    EXPECT_EQ(Camera::Main(), &tagged);
    Destroy(tagged.GetGameObject());
    EXPECT_EQ(Camera::Main(), &other) << "a destroyed camera is passed over at once, not at the end of the frame";

    auto& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    // The camera itself stays enabled. It drops out because its new parent is inactive, and comes
    // back when the parent does.
    other.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(Camera::Main(), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(Camera::Main(), &other);
    auto& late = MakeCamera("late");
    late.GetGameObject().SetTag(std::string(Camera::MainCameraTag));
    EXPECT_EQ(Camera::Main(), &late);
    // Neither camera is tagged now, so the choice falls back to the first one, which is "other".
    late.GetGameObject().SetTag("");
    EXPECT_EQ(Camera::Main(), &other);
}

} // namespace
