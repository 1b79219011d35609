/*
 * Answers purchase requests from a configured product list, with tasks that are already finished
 * when they are returned. Both calls run TryUpdateConfig before they read Config, which may still
 * be unset afterwards. A purchase looks up the product, takes its price and reward, and lets the
 * balance model work out the result.
 */
#include "economy/purchase/MockPurchaseNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>
#include <span>

namespace Quillmoor::Fablegrove::Purchase {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetProductsResponse> MockPurchaseNetworkService::GetProductsAsync(CancellationToken) {
    LogInfo("GetProductsRequest");
    TryUpdateConfig();
    GetProductsResponse response;
    if (Config) {
        response.Products = *Config;
    }
    return Task<GetProductsResponse>::FromResult(LogInfo(std::move(response)));
}

Task<ProcessVirtualPurchaseResponse>
MockPurchaseNetworkService::ProcessVirtualPurchaseAsync(ProcessVirtualPurchaseRequest request, CancellationToken) {
    LogInfo(request);
    TryUpdateConfig();
    std::shared_ptr<Product> product;
    if (Config) {
        // Null entries are passed over, and the first match wins if an id occurs twice.
        const auto found = std::ranges::find_if(
            *Config, [&request](const auto& candidate) { return candidate && candidate->Id() == request.ProductId; });
        if (found != Config->end()) {
            product = *found;
        }
    }
    if (!product) {
        std::string message = "Unknown product ";
        message += request.ProductId;
        return Task<ProcessVirtualPurchaseResponse>::FromException(
            std::make_exception_ptr(Platform::Core::InvalidOperationException(message)));
    }
    // The span owns nothing and stays empty for a product without reward currencies, so then the
    // price alone affects the result.
    std::span<const Balance::CurrencyValue> credit;
    if (const auto* reward = product->Reward(); reward && reward->Currency()) {
        credit = *reward->Currency();
    }
    // Value() is the rounded price, so a product priced 12.2 is charged as 13, the same amount it
    // reports as a currency value.
    const Balance::CurrencyValue price(product->Type(), product->Value());
    ProcessVirtualPurchaseResponse response;
    response.Balance = _balanceModel->CalculateBalance(credit, std::span(&price, 1));
    return Task<ProcessVirtualPurchaseResponse>::FromResult(LogInfo(std::move(response)));
}

} // namespace Quillmoor::Fablegrove::Purchase
