#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Dialogs {

// Where and when a dialog opens; callers name only what differs: `{.IsQueued = true, .Priority = 1}`.
struct DialogPlacement {
    // Under the top overlay root instead of the top root.
    bool IsOverlay = false;
    // Waits in the queue instead of opening at once.
    bool IsQueued = false;
    // Queue order; higher opens first.
    std::int32_t Priority = 0;
    // Wins over both roots while it exists.
    Platform::Engine::Ref<Platform::Engine::Transform> CustomParent{};
};

} // namespace Quillmoor::Fablegrove::Dialogs
