#pragma once

#include "economy/inventory/InventoryResponses.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <string>

namespace Quillmoor::Fablegrove::Inventory {

// The "inventory" resource. Every reply carries the whole bag.
class IInventoryNetworkService {
public:
    virtual ~IInventoryNetworkService() = default;

    virtual Platform::Tasks::Task<GetInventoryDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<ResetInventoryStateResponse>
    ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // The server adds one of the item.
    virtual Platform::Tasks::Task<AddInventoryItemResponse>
    AddItemAsync(std::string itemId, Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Inventory
