#pragma once

#include "economy/inventory/IInventoryNetworkService.h"
#include "economy/inventory/InventoryState.h"
#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory {

// The bag kept in a local state file instead of on the server.
class MockInventoryNetworkService final : public Network::AMockNetworkService<InventoryState>,
                                          public IInventoryNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IInventoryNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    Platform::Tasks::Task<GetInventoryDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<ResetInventoryStateResponse>
    ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<AddInventoryItemResponse>
    AddItemAsync(std::string itemId, Platform::Tasks::CancellationToken cancellationToken) override;

private:
    // These run in the twin's scope.
    Platform::Tasks::Task<GetInventoryDataResponse> GetDataCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<ResetInventoryStateResponse>
    ResetStateCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<AddInventoryItemResponse> AddItemCoreAsync(std::string itemId,
                                                                     Platform::Tasks::CancellationToken cancellationToken);

    // Copies of the state's entries: the bag changes its entries in place, which must not reach the state.
    std::vector<std::shared_ptr<Merge::ItemValue>> CopyItems() const;
    InventoryState& EnsureState();
};

} // namespace Quillmoor::Fablegrove::Inventory
