/*
 * Picks between camera space and canvas space by one test, whether a camera is passed, so a caller
 * must hand the same camera to all three functions for hits and positions to agree.
 */
#include "board/merge/BoardSpace.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/GraphicRaycaster.h"

namespace Quillmoor::Fablegrove::Merge {

Platform::Ui::BaseRaycaster* BoardSpace::RaycasterFor(const Platform::Engine::Component& component,
                                                      const Platform::Engine::Camera* camera) {
    // A given camera decides alone: when it carries no raycaster the result is null, and the
    // canvas is not tried.
    if (camera) {
        return camera->GetComponent<Platform::Ui::BaseRaycaster>();
    }
    auto* canvas = component.GetComponentInParent<Platform::Engine::Canvas>(true);
    if (!canvas) {
        return nullptr;
    }
    // A nested canvas is passed over in favour of its root, where the raycaster is looked up.
    return canvas->RootCanvas().GetComponent<Platform::Ui::GraphicRaycaster>();
}

Platform::Engine::Vector3 BoardSpace::ScreenToWorld(const Platform::Engine::Camera* camera,
                                                    Platform::Engine::Vector3 screen) {
    // Without a camera the point comes back unchanged, z included: (120, 80, 0) stays (120, 80,
    // 0).
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

Platform::Engine::Vector3 BoardSpace::WorldToScreen(const Platform::Engine::Camera* camera,
                                                    Platform::Engine::Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world) : world;
}

} // namespace Quillmoor::Fablegrove::Merge
