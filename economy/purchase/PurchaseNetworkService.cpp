/*
 * Sends the catalogue and purchase requests through the API request service and shapes the replies
 * into response records. Each public method starts its request and hands the task to a private
 * coroutine that awaits and converts it. A request that fails throws at that co_await, and the
 * error reaches the caller through the returned task.
 */
#include "economy/purchase/PurchaseNetworkService.h"

#include <optional>

namespace Quillmoor::Fablegrove::Purchase {

using Network::HttpMethod;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetProductsResponse> PurchaseNetworkService::GetProductsAsync(CancellationToken cancellationToken) {
    // The reply is read as a bare list of products, which WrapAsync then puts into the response
    // record.
    return WrapAsync(ApiRequestService()->SendApiRequestWithReplyAsync<std::vector<std::shared_ptr<Product>>>(
        ProductsPath, std::move(cancellationToken), HttpMethod::Get));
}

Task<ProcessVirtualPurchaseResponse>
PurchaseNetworkService::ProcessVirtualPurchaseAsync(ProcessVirtualPurchaseRequest request,
                                                    CancellationToken cancellationToken) {
    return ReadAsync(
        ApiRequestService()->SendApiRequestAsync<ProcessVirtualPurchaseRequest, ProcessVirtualPurchaseResponse>(
            PurchasesPath, request, std::move(cancellationToken), HttpMethod::Patch));
}

// The task is taken by value so that it lives in the coroutine's frame while the coroutine is
// suspended.
Task<GetProductsResponse> PurchaseNetworkService::WrapAsync(Task<std::vector<std::shared_ptr<Product>>> request) {
    auto products = co_await request;
    GetProductsResponse response;
    response.Products = std::move(products);
    co_return response;
}

Task<ProcessVirtualPurchaseResponse>
PurchaseNetworkService::ReadAsync(Task<std::optional<ProcessVirtualPurchaseResponse>> request) {
    auto reply = co_await request;
    // A missing reply becomes a default response, so the caller gets a value to inspect and no
    // exception.
    co_return reply ? std::move(*reply) : ProcessVirtualPurchaseResponse{};
}

} // namespace Quillmoor::Fablegrove::Purchase
