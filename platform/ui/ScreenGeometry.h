#pragma once

#include "platform/engine/Math.h"

#include <array>

namespace Platform::Engine {
class Camera;
class RectTransform;
} // namespace Platform::Engine

namespace Platform::Ui::ScreenGeometry {

// Conversions between screen pixels and UI rectangles. `camera` is the camera the rectangle is seen
// through; null means an overlay canvas, whose world units are screen pixels. Cameras are orthographic
// and look along +Z, so every screen point meets every rectangle's plane.

Engine::Vector2 WorldToScreenPoint(const Engine::Camera* camera, Engine::Vector3 world);
// The point of the rectangle's plane under the screen point.
Engine::Vector3 ScreenPointToWorldPointInRectangle(const Engine::RectTransform& rect, Engine::Vector2 screen,
                                                   const Engine::Camera* camera);
// The same in the rectangle's local space (the pivot is the origin).
Engine::Vector2 ScreenPointToLocalPointInRectangle(const Engine::RectTransform& rect, Engine::Vector2 screen,
                                                   const Engine::Camera* camera);
bool RectangleContainsScreenPoint(const Engine::RectTransform& rect, Engine::Vector2 screen,
                                  const Engine::Camera* camera);
// Whether `point` lies in the parallelogram of the corners (bottom-left, top-left, top-right, bottom-right);
// like Rect::Contains, the minimum edges are inside and the maximum edges are not.
bool ParallelogramContains(const std::array<Engine::Vector2, 4>& corners, Engine::Vector2 point);

} // namespace Platform::Ui::ScreenGeometry
