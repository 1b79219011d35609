#pragma once

#include "economy/purchase/IPurchaseNetworkService.h"
#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Purchase {

// The catalogue and purchases for game currency on the game server. Calls are sent again after every
// failure and its dialog, without limit; only a cancellation ends them.
class PurchaseNetworkService final : public Network::ANetworkService, public IPurchaseNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IPurchaseNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    static constexpr const char* ProductsPath = "purchases/products";
    static constexpr const char* PurchasesPath = "purchases";

    // GET "purchases/products", answered with the list of products.
    Platform::Tasks::Task<GetProductsResponse>
    GetProductsAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    // PATCH "purchases" with {"productId"}.
    Platform::Tasks::Task<ProcessVirtualPurchaseResponse>
    ProcessVirtualPurchaseAsync(ProcessVirtualPurchaseRequest request,
                                Platform::Tasks::CancellationToken cancellationToken) override;

private:
    static Platform::Tasks::Task<GetProductsResponse>
    WrapAsync(Platform::Tasks::Task<std::vector<std::shared_ptr<Product>>> request);
    static Platform::Tasks::Task<ProcessVirtualPurchaseResponse>
    ReadAsync(Platform::Tasks::Task<std::optional<ProcessVirtualPurchaseResponse>> request);
};

} // namespace Quillmoor::Fablegrove::Purchase
