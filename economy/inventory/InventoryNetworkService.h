#pragma once

#include "economy/inventory/IInventoryNetworkService.h"
#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"

#include <string>

namespace Quillmoor::Fablegrove::Inventory {

// The bag on the game server. Calls are sent again after every failure and its dialog, without limit.
// Every reply carries the bag, so an empty one counts as a failed send rather than reaching the service as
// a bag that was never sent.
class InventoryNetworkService final : public Network::ANetworkService, public IInventoryNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IInventoryNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    static constexpr const char* InventoryPath = "inventory";
    static constexpr const char* AddItemPath = "inventory/add-item/";

    Platform::Tasks::Task<GetInventoryDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<ResetInventoryStateResponse>
    ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    // An empty id is an argument error: it would address the collection instead of an item.
    Platform::Tasks::Task<AddInventoryItemResponse>
    AddItemAsync(std::string itemId, Platform::Tasks::CancellationToken cancellationToken) override;
};

} // namespace Quillmoor::Fablegrove::Inventory
