#pragma once

#include "platform/engine/Math.h"
#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <string>

namespace Quillmoor::Fablegrove::Inventory {

class IInventoryService {
public:
    using PanelVisibleChangedEvent = Platform::Tasks::AsyncEvent<bool, Platform::Tasks::CancellationToken>;

    virtual ~IInventoryService() = default;

    // Handlers open or close the bag's panel; (visible, cancellation token).
    PanelVisibleChangedEvent PanelVisibleChangedAsync;

    // Starts every PanelVisibleChangedAsync handler and completes when all have (at once without any).
    virtual Platform::Tasks::Task<> UpdatePanelVisibleAsync(bool visible,
                                                            Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Drops one item of the bag onto a free board cell, flying in from the screen point; true when it landed.
    virtual bool TryDropItem(const std::string& itemId, Platform::Engine::Vector3 fromScreen) = 0;
};

} // namespace Quillmoor::Fablegrove::Inventory
