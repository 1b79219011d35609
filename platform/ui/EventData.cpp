/*
 * Finds the cameras behind the press hit and the current hit through their raycast modules,
 * answering null when a module is absent.
 */
#include "platform/ui/EventData.h"

#include "platform/ui/BaseRaycaster.h"

namespace Platform::Ui {

Engine::Camera* PointerEventData::PressEventCamera() const {
    auto* module = PointerPressRaycast.Module.Get();
    return module ? module->EventCamera() : nullptr;
}

Engine::Camera* PointerEventData::EnterEventCamera() const {
    auto* module = PointerCurrentRaycast.Module.Get();
    return module ? module->EventCamera() : nullptr;
}

} // namespace Platform::Ui
