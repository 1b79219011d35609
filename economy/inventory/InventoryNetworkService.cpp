#include "economy/inventory/InventoryNetworkService.h"

#include "flow/network/IHttpRequestService.h"
#include "flow/network/NetworkExceptions.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Inventory {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

constexpr int UnlimitedRetries = -1;

// Every inventory reply carries the bag, so an empty one counts as a failed send (dialog, then sent
// again) rather than reaching the service as a bag that was never sent.
template <class TResponse>
Task<TResponse> SendAsync(std::shared_ptr<Network::ApiRequestService> api, std::string path, std::string method,
                          CancellationToken cancellationToken) {
    auto reply = std::make_shared<std::optional<TResponse>>();
    Network::IApiRequestService::ReplyReader readReply = [reply](const std::optional<std::string>& text) {
        if (!text) {
            throw Network::ReplyFormatException("The reply is empty");
        }
        *reply = Network::IHttpRequestService::ReadReply<TResponse>(text);
    };
    auto send = api->SendApiTextAsync(std::move(path), std::nullopt, std::move(cancellationToken), std::move(method),
                                      UnlimitedRetries, std::move(readReply));
    co_await send;
    co_return std::move(**reply);
}

} // namespace

Task<GetInventoryDataResponse> InventoryNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return SendAsync<GetInventoryDataResponse>(ApiRequestService(), InventoryPath, "GET", std::move(cancellationToken));
}

Task<ResetInventoryStateResponse> InventoryNetworkService::ResetStateAsync(CancellationToken cancellationToken) {
    return SendAsync<ResetInventoryStateResponse>(ApiRequestService(), InventoryPath, "PUT",
                                                  std::move(cancellationToken));
}

Task<AddInventoryItemResponse> InventoryNetworkService::AddItemAsync(std::string itemId,
                                                                     CancellationToken cancellationToken) {
    if (itemId.empty()) {
        return Task<AddInventoryItemResponse>::FromException(
            std::make_exception_ptr(Platform::Core::ArgumentException("An item id is required", "itemId")));
    }
    // The id is one path segment, so no id can reach another resource.
    return SendAsync<AddInventoryItemResponse>(ApiRequestService(),
                                               AddItemPath + Network::IApiRequestService::EncodeId(itemId), "POST",
                                               std::move(cancellationToken));
}

} // namespace Quillmoor::Fablegrove::Inventory
