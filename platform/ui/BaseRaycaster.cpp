/*
 * Wraps a bare screen point in temporary event data, so callers can query hits without a real
 * pointer.
 */
#include "platform/ui/BaseRaycaster.h"

namespace Platform::Ui {

std::vector<RaycastResult> BaseRaycaster::RaycastAll(Engine::Vector2 screenPosition) {
    PointerEventData probe;
    probe.Position = screenPosition;
    std::vector<RaycastResult> results;
    Raycast(probe, results);
    return results;
}

} // namespace Platform::Ui
