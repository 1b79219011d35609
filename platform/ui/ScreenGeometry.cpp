/*
 * Maps points between the screen and a rectangle's plane or local space, with a null camera
 * passing x and y through unchanged. The containment test projects the corners to the screen and
 * solves for the point there, so rotated rectangles work too.
 */
#include "platform/ui/ScreenGeometry.h"

#include "platform/engine/Camera.h"
#include "platform/engine/RectTransform.h"

#include <cmath>

namespace Platform::Ui::ScreenGeometry {

using Engine::Vector2;
using Engine::Vector3;

Vector2 WorldToScreenPoint(const Engine::Camera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

Vector3 ScreenPointToWorldPointInRectangle(const Engine::RectTransform& rect, Vector2 screen,
                                           const Engine::Camera* camera) {
    // The camera conversion supplies only x and y; the depth is the rectangle's own.
    const float planeZ = rect.Position().z;
    const Vector2 onPlane = camera ? camera->ScreenToWorldPoint(Vector3(screen)).XY() : screen;
    return Vector3(onPlane, planeZ);
}

Vector2 ScreenPointToLocalPointInRectangle(const Engine::RectTransform& rect, Vector2 screen,
                                           const Engine::Camera* camera) {
    return rect.InverseTransformPoint(ScreenPointToWorldPointInRectangle(rect, screen, camera)).XY();
}

bool RectangleContainsScreenPoint(const Engine::RectTransform& rect, Vector2 screen, const Engine::Camera* camera) {
    const auto world = rect.GetWorldCorners();
    std::array<Vector2, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = WorldToScreenPoint(camera, world[i]);
    }
    return ParallelogramContains(corners, screen);
}

// The top-right corner is implied by the other three. For a 4 by 2 rectangle at the origin, point
// (1, 1) gives det 8, a 0.25 and b 0.5, so it is inside; (4, 1) gives a = 1 and is outside.
bool ParallelogramContains(const std::array<Vector2, 4>& corners, Vector2 point) {
    // Solve point = origin + a * right + b * up; inside when both lie in [0, 1).
    const Vector2 origin = corners[0];
    const Vector2 up = corners[1] - origin;
    const Vector2 right = corners[3] - origin;
    const float det = right.x * up.y - right.y * up.x;
    // A rectangle collapsed to a line or point contains nothing, and dividing by its determinant
    // would be meaningless.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const Vector2 d = point - origin;
    const float a = (d.x * up.y - d.y * up.x) / det;
    const float b = (right.x * d.y - right.y * d.x) / det;
    return a >= 0.f && a < 1.f && b >= 0.f && b < 1.f;
}

} // namespace Platform::Ui::ScreenGeometry
