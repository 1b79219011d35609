/*
 * Maps the bag's operations onto HTTP calls below one resource path. Reading and resetting use the
 * same path and differ only in the verb, GET or PUT, while adding POSTs to a longer path that ends
 * in the item id. Each method returns the request's task directly and keeps no state.
 */
#include "economy/inventory/InventoryNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <memory>

namespace Quillmoor::Fablegrove::Inventory {

using Network::HttpMethod;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetInventoryDataResponse> InventoryNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return ApiRequestService()->SendApiRequestWithReplyAsync<GetInventoryDataResponse>(
        InventoryPath, std::move(cancellationToken), HttpMethod::Get);
}

Task<ResetInventoryStateResponse> InventoryNetworkService::ResetStateAsync(CancellationToken cancellationToken) {
    return ApiRequestService()->SendApiRequestWithReplyAsync<ResetInventoryStateResponse>(
        InventoryPath, std::move(cancellationToken), HttpMethod::Put);
}

Task<AddInventoryItemResponse> InventoryNetworkService::AddItemAsync(std::string itemId,
                                                                     CancellationToken cancellationToken) {
    // Rejected before a request exists, so the error is not subject to resending. It travels in
    // the returned task, and the caller meets it when awaiting, like any other failure.
    if (itemId.empty()) {
        return Task<AddInventoryItemResponse>::FromException(
            std::make_exception_ptr(Platform::Core::ArgumentException("An item id is required", "itemId")));
    }
    // The id is one path segment, so no id can reach another resource.
    return ApiRequestService()->SendApiRequestWithReplyAsync<AddInventoryItemResponse>(
        AddItemPath + Network::IApiRequestService::EncodeId(itemId), std::move(cancellationToken), HttpMethod::Post);
}

} // namespace Quillmoor::Fablegrove::Inventory
