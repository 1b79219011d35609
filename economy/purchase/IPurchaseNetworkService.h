#pragma once

#include "economy/purchase/PurchaseRecords.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Purchase {

class IPurchaseNetworkService {
public:
    virtual ~IPurchaseNetworkService() = default;

    virtual Platform::Tasks::Task<GetProductsResponse>
    GetProductsAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // An empty reply reads as a reply without balance and bag: a refusal.
    virtual Platform::Tasks::Task<ProcessVirtualPurchaseResponse>
    ProcessVirtualPurchaseAsync(ProcessVirtualPurchaseRequest request,
                                Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Purchase
