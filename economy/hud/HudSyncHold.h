#pragma once

#include "economy/hud/IHudService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Hud {

// One hold of the HUD's synchronisation, taken when it is made and released exactly once: by Release or
// when it goes. A flow that changes the balance and then flies the change in keeps one for the whole
// flow, so the hold ends on every way out of it: a failure, a cancellation, or a coroutine frame torn
// down by its owner's scope.
class HudSyncHold {
public:
    explicit HudSyncHold(std::shared_ptr<IHudService> hudService);
    HudSyncHold(const HudSyncHold&) = delete;
    HudSyncHold& operator=(const HudSyncHold&) = delete;
    ~HudSyncHold() { Release(); }

    // Later calls do nothing; a failure of the HUD here is logged, never thrown.
    void Release() noexcept;

private:
    std::shared_ptr<IHudService> _hudService;
};

} // namespace Quillmoor::Fablegrove::Hud
