/*
 * Saves the shared multi-touch setting when enabled, applies its own and writes the saved one back
 * when disabled.
 */
#include "platform/ui/MultiTouchSwitch.h"

#include "platform/ui/EventSystem.h"

namespace Platform::Ui {

void MultiTouchSwitch::OnEnable() {
    _previous = EventSystem::MultiTouchEnabled();
    EventSystem::SetMultiTouchEnabled(MultiTouch);
}

void MultiTouchSwitch::OnDisable() {
    EventSystem::SetMultiTouchEnabled(_previous);
}

} // namespace Platform::Ui
