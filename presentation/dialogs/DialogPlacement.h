#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Dialogs {

struct DialogPlacement {
    DialogPlacement() = default;
    DialogPlacement(bool isOverlay, bool isQueued, std::int32_t priority,
                    Platform::Engine::Ref<Platform::Engine::Transform> customParent)
        : IsOverlay(isOverlay), CustomParent(std::move(customParent)), IsQueued(isQueued), Priority(priority) {}

    // Under the top overlay root instead of the top root.
    bool IsOverlay = false;
    // Wins over both roots while it exists.
    Platform::Engine::Ref<Platform::Engine::Transform> CustomParent;
    // Waits in the queue instead of opening at once.
    bool IsQueued = false;
    // Queue order; higher opens first.
    std::int32_t Priority = 0;
};

} // namespace Quillmoor::Fablegrove::Dialogs
