/*
 * Passes reads and writes of the multi-touch switch straight to the UI event system and keeps no
 * copy, so there is no second value to hold in step.
 */
#include "framework/multitouch/MultiTouchService.h"

#include "platform/ui/EventSystem.h"

namespace Quillmoor::Fablegrove::MultiTouch {

MultiTouchService::MultiTouchService(bool multiTouchEnabled) {
    SetMultiTouchEnabled(multiTouchEnabled);
}

bool MultiTouchService::MultiTouchEnabled() const {
    return Platform::Ui::EventSystem::MultiTouchEnabled();
}

void MultiTouchService::SetMultiTouchEnabled(bool enabled) {
    Platform::Ui::EventSystem::SetMultiTouchEnabled(enabled);
}

} // namespace Quillmoor::Fablegrove::MultiTouch
