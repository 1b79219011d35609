#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string_view>

namespace Platform::Engine {

// An orthographic camera looking along +Z from its transform's position (rotation about Z turns the view;
// scale is ignored). It sees orthographicSize world units above and below its centre and the screen's
// aspect ratio across. Viewport coordinates run 0..1 from the bottom-left; screen coordinates are pixels
// from the bottom-left; in both, z is the distance in front of the camera.
class Camera : public ComponentT<Camera> {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    // The first enabled camera tagged MainCamera on an active object, else the first enabled camera.
    static Camera* Main();

    float OrthographicSize() const noexcept { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) noexcept { _orthographicSize = halfHeight; }
    // Width over height of the screen.
    float Aspect() const noexcept;
    int PixelWidth() const noexcept;
    int PixelHeight() const noexcept;

    float NearClipPlane() const noexcept { return _nearClip; }
    void SetNearClipPlane(float distance) noexcept { _nearClip = distance; }
    float FarClipPlane() const noexcept { return _farClip; }
    void SetFarClipPlane(float distance) noexcept { _farClip = distance; }
    Color BackgroundColor() const noexcept { return _background; }
    void SetBackgroundColor(Color color) noexcept { _background = color; }
    // Cameras draw in increasing depth order.
    float Depth() const noexcept { return _depth; }
    void SetDepth(float depth) noexcept { _depth = depth; }
    // Bit i set: objects on layer i are drawn.
    int CullingMask() const noexcept { return _cullingMask; }
    void SetCullingMask(int mask) noexcept { _cullingMask = mask; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

private:
    float _orthographicSize = 5.f;
    float _nearClip = 0.3f;
    float _farClip = 1000.f;
    Color _background = Color::FromBytes(49, 77, 121);
    float _depth = 0.f;
    int _cullingMask = ~0;
};

} // namespace Platform::Engine
