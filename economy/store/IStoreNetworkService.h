/*
 * Abstract source of the store's data, fetched asynchronously under a cancellation token, so a
 * caller need not know which implementation answers.
 */
#pragma once

#include "economy/store/StoreRecords.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Store {

class IStoreNetworkService {
public:
    virtual ~IStoreNetworkService() = default;

    virtual Platform::Tasks::Task<GetStoreDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Store
