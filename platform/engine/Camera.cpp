/*
 * Finds the main camera and converts points between world, viewport and screen space. World and
 * screen conversions are chained through viewport space, so the camera's position, rotation and
 * size enter in just one pair of methods. Screen dimensions are read on every call, so results
 * follow a resize.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

#include <cmath>

namespace Platform::Engine {

namespace {
// Positive angles turn counter-clockwise: (1, 0) by 90 degrees gives about (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

namespace {
// The key of the main camera's entry in the world's lookup cache.
struct MainCameraLookup {};

// A tagged camera wins even when an untagged one was found earlier; the result is null when no
// camera is enabled.
Camera* FindMain() {
    Camera* firstEnabled = nullptr;
    for (auto* camera : FindObjectsOfType<Camera>()) {
        if (!camera->IsEnabled()) {
            continue;
        }
        if (camera->GetGameObject().CompareTag(Camera::MainCameraTag)) {
            return camera;
        }
        if (!firstEnabled) {
            firstEnabled = camera;
        }
    }
    return firstEnabled;
}
} // namespace

Camera* Camera::Main() {
    // Asked for many times a frame; found again only when the scenes' structure changed.
    return Detail::CachedLookup<Camera*>(typeid(MainCameraLookup), false, &FindMain);
}

float Camera::Aspect() const noexcept {
    // The casts prevent integer division, which would make 1920 by 1080 an aspect of 1.
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

int Camera::PixelWidth() const noexcept {
    return Screen::Width();
}
int Camera::PixelHeight() const noexcept {
    return Screen::Height();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const auto& transform = GetTransform();
    const Vector3 eye = transform.Position();
    // Moves the origin to the camera first, then undoes its turn; ViewportToWorldPoint applies the
    // inverse steps in reverse order.
    const Vector2 local = Rotate(world.XY() - eye.XY(), -transform.Rotation());
    const float height = 2.f * _orthographicSize;
    const float width = height * Aspect();
    // With size 5 and aspect 2 the view is 20 by 10, so local (5, 2.5) becomes (0.75, 0.75) and
    // the camera's centre (0.5, 0.5).
    return {local.x / width + 0.5f, local.y / height + 0.5f, world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const auto& transform = GetTransform();
    const Vector3 eye = transform.Position();
    const float height = 2.f * _orthographicSize;
    const float width = height * Aspect();
    const Vector2 local = {(viewport.x - 0.5f) * width, (viewport.y - 0.5f) * height};
    return Vector3(eye.XY() + Rotate(local, transform.Rotation()), eye.z + viewport.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    // z is passed through unscaled, so it stays a distance in world units.
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace Platform::Engine
