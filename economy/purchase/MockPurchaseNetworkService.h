#pragma once

#include "economy/balance/BalanceModel.h"
#include "economy/purchase/IPurchaseNetworkService.h"
#include "economy/purchase/Product.h"
#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Purchase {

// The catalogue from a JSON text asset (the list of products, as the server answers it) and purchases
// worked out against the local balance. Both answer at once. No installer of the game binds it.
class MockPurchaseNetworkService final
    : public Network::AMockConfigOnlyNetworkService<std::vector<std::shared_ptr<Product>>>,
      public IPurchaseNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IPurchaseNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    void InitBalance(std::shared_ptr<Balance::BalanceModel> balanceModel) { _balanceModel = std::move(balanceModel); }
    using InjectMethods = Platform::Di::Extend<AMockConfigOnlyNetworkService::InjectMethods,
                                               &MockPurchaseNetworkService::InitBalance>;

    // The configured products; none configured is an empty catalogue.
    Platform::Tasks::Task<GetProductsResponse>
    GetProductsAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    // The balance the price and the reward's currencies would leave (the local balance is not changed)
    // and no bag; an unknown product fails the call.
    Platform::Tasks::Task<ProcessVirtualPurchaseResponse>
    ProcessVirtualPurchaseAsync(ProcessVirtualPurchaseRequest request,
                                Platform::Tasks::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
};

} // namespace Quillmoor::Fablegrove::Purchase
