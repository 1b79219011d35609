#pragma once

#include "economy/store/IStoreNetworkService.h"
#include "economy/store/StoreRecords.h"
#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Store {

// The store's layout from a JSON text asset (a StoreConfig), answered at once. No installer of the game
// binds it.
class MockStoreNetworkService final : public Network::AMockConfigOnlyNetworkService<StoreConfig>,
                                      public IStoreNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IStoreNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // Copies of the configured records, so the store's linking never reaches the configuration; none
    // configured is an empty store.
    Platform::Tasks::Task<GetStoreDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
};

} // namespace Quillmoor::Fablegrove::Store
