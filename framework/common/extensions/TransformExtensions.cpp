/*
 * Changes single components of a transform's vectors, converts a rectangle from one transform's
 * space to another's and finds a transform's screen position. Each setter reads the whole vector,
 * replaces one component and writes the vector back, so the other components keep their values.
 * The position setters work in world space, the local ones relative to the parent.
 */
#include "framework/common/extensions/TransformExtensions.h"

#include "platform/engine/Camera.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Engine::Rect;
using Platform::Engine::RectTransform;
using Platform::Engine::Transform;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

void TransformExtensions::SetPositionX(Transform& transform, float x) {
    Vector3 p = transform.Position();
    p.x = x;
    transform.SetPosition(p);
}

void TransformExtensions::SetPositionY(Transform& transform, float y) {
    Vector3 p = transform.Position();
    p.y = y;
    transform.SetPosition(p);
}

void TransformExtensions::SetPositionZ(Transform& transform, float z) {
    Vector3 p = transform.Position();
    p.z = z;
    transform.SetPosition(p);
}

void TransformExtensions::SetLocalPositionX(Transform& transform, float x) {
    Vector3 p = transform.LocalPosition();
    p.x = x;
    transform.SetLocalPosition(p);
}

void TransformExtensions::SetLocalPositionY(Transform& transform, float y) {
    Vector3 p = transform.LocalPosition();
    p.y = y;
    transform.SetLocalPosition(p);
}

void TransformExtensions::SetLocalPositionZ(Transform& transform, float z) {
    Vector3 p = transform.LocalPosition();
    p.z = z;
    transform.SetLocalPosition(p);
}

void TransformExtensions::SetAnchoredPositionX(RectTransform& transform, float x) {
    Vector2 p = transform.AnchoredPosition();
    p.x = x;
    transform.SetAnchoredPosition(p);
}

void TransformExtensions::SetAnchoredPositionY(RectTransform& transform, float y) {
    Vector2 p = transform.AnchoredPosition();
    p.y = y;
    transform.SetAnchoredPosition(p);
}

void TransformExtensions::SetSizeDeltaX(RectTransform& transform, float x) {
    Vector2 s = transform.SizeDelta();
    s.x = x;
    transform.SetSizeDelta(s);
}

void TransformExtensions::SetSizeDeltaY(RectTransform& transform, float y) {
    Vector2 s = transform.SizeDelta();
    s.y = y;
    transform.SetSizeDelta(s);
}

// Takes the world corners of `from` into the local space of `to`. When either is not a
// RectTransform, the pointer casts give null and the result is a default Rect.
Rect TransformExtensions::TransformRectFromTo(const Transform& from, const Transform& to) {
    const auto* fromRect = dynamic_cast<const RectTransform*>(&from);
    const auto* toRect = dynamic_cast<const RectTransform*>(&to);
    if (!fromRect || !toRect) {
        return {};
    }
    const auto corners = fromRect->GetWorldCorners();
    const auto toLocal = to.WorldToLocalMatrix();
    const Vector3 bottomLeft = toLocal.MultiplyPoint(corners[0]);
    const Vector3 topLeft = toLocal.MultiplyPoint(corners[1]);
    const Vector3 topRight = toLocal.MultiplyPoint(corners[2]);
    // Width comes from the top edge and height from the left one, so three corners are enough.
    // Corners at (-50, -20), (-50, 30) and (70, 30) give x -50, y -20, width 120 and height 50.
    // The result matches the outline only while the two transforms are not rotated against each
    // other.
    return {bottomLeft.x, bottomLeft.y, topRight.x - topLeft.x, topLeft.y - bottomLeft.y};
}

Vector3 TransformExtensions::ScreenPosition(const Transform& transform, const Platform::Engine::Camera* camera) {
    const Vector3 world = transform.Position();
    // Without a camera the world position is returned unchanged, so it is then taken to be in
    // screen units already.
    return camera ? camera->WorldToScreenPoint(world) : world;
}

} // namespace Quillmoor::Fablegrove::Common
