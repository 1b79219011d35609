#pragma once

#include "platform/engine/Math.h"

namespace Platform::Engine {
class Camera;
class RectTransform;
class Transform;
} // namespace Platform::Engine

namespace Quillmoor::Fablegrove::Common {

// Setters of one coordinate that keep the others.
class TransformExtensions {
public:
    static void SetPositionX(Platform::Engine::Transform& transform, float x);
    static void SetPositionY(Platform::Engine::Transform& transform, float y);
    static void SetPositionZ(Platform::Engine::Transform& transform, float z);
    static void SetLocalPositionX(Platform::Engine::Transform& transform, float x);
    static void SetLocalPositionY(Platform::Engine::Transform& transform, float y);
    static void SetLocalPositionZ(Platform::Engine::Transform& transform, float z);
    static void SetAnchoredPositionX(Platform::Engine::RectTransform& transform, float x);
    static void SetAnchoredPositionY(Platform::Engine::RectTransform& transform, float y);
    static void SetSizeDeltaX(Platform::Engine::RectTransform& transform, float x);
    static void SetSizeDeltaY(Platform::Engine::RectTransform& transform, float y);

    // The rectangle of `from` in the local space of `to`: from's world corners mapped into `to`, taking
    // x and y from the bottom-left corner, the width from top-left to top-right and the height from
    // bottom-left to top-left. The empty rectangle when either is not a rect transform.
    static Platform::Engine::Rect TransformRectFromTo(const Platform::Engine::Transform& from,
                                                      const Platform::Engine::Transform& to);

    // The screen point (pixels, z the depth) of the transform's position as the camera sees it. Without a
    // camera the transform sits on a screen-space overlay, whose world units are pixels: its position is
    // the screen point.
    static Platform::Engine::Vector3 ScreenPosition(const Platform::Engine::Transform& transform,
                                                    const Platform::Engine::Camera* camera);
};

} // namespace Quillmoor::Fablegrove::Common
