/*
 * Ties one hold of the HUD's synchronisation to the lifetime of an object.
 */
#include "economy/hud/HudSyncHold.h"

#include "framework/logging/LogManager.h"

#include <exception>
#include <utility>

namespace Quillmoor::Fablegrove::Hud {

HudSyncHold::HudSyncHold(std::shared_ptr<IHudService> hudService) : _hudService(std::move(hudService)) {
    // Without a service no hold is taken, and Release then has nothing to do.
    if (_hudService) {
        _hudService->SetSyncActive(false);
    }
}

void HudSyncHold::Release() noexcept {
    // Emptied before the call, so a second Release, or the destructor after it, cannot release the
    // hold twice.
    auto hudService = std::exchange(_hudService, nullptr);
    if (!hudService) {
        return;
    }
    // An exception leaving a noexcept function would end the program.
    try {
        hudService->SetSyncActive(true);
    } catch (...) {
        LogManager::GetLogger(LogChannels::UI).Exception(std::current_exception());
    }
}

} // namespace Quillmoor::Fablegrove::Hud
