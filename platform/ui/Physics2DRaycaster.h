#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/BaseRaycaster.h"

namespace Platform::Ui {

// Hits the 2D colliders of the world under the pointer, seen through the camera on its object (else the
// main camera). Only layers in both EventMask and the camera's culling mask count. Hits come front to
// back: higher sorting order first (the object's sorting group, else its sprite renderer), then nearer
// the camera. Each hit's WorldPosition is the pointer on the collider's plane.
class Physics2DRaycaster : public Engine::ComponentT<Physics2DRaycaster, BaseRaycaster> {
public:
    int EventMask = ~0;
    bool HitTriggers = true;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Engine::Camera* EventCamera() const override;
};

} // namespace Platform::Ui
