#pragma once

#include "economy/store/IStoreNetworkService.h"
#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Store {

// The store's layout on the game server, asked for again after every failure and its dialog, without
// limit; only a cancellation ends it.
class StoreNetworkService final : public Network::ANetworkService, public IStoreNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IStoreNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    static constexpr const char* ConfigsPath = "purchases/configs";

    // GET "purchases/configs".
    Platform::Tasks::Task<GetStoreDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
};

} // namespace Quillmoor::Fablegrove::Store
