#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventData.h"

#include <vector>

namespace Platform::Engine {
class Camera;
}

namespace Platform::Ui {

// Finds what lies under a pointer for the event system. The event system asks every enabled raycaster
// of the loaded scenes and merges their answers (see EventSystem::RaycastAll).
class BaseRaycaster : public Engine::Component {
public:
    // Appends every hit under eventData.Position, front to back, with Module and Index filled in.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera the hits are seen through; null for overlay canvases.
    virtual Engine::Camera* EventCamera() const = 0;

    // Every hit under a screen point, front to back.
    std::vector<RaycastResult> RaycastAll(Engine::Vector2 screenPosition);
};

} // namespace Platform::Ui
