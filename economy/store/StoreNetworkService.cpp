/*
 * Sends the layout request as a GET and returns its task without awaiting it, so the outcome goes
 * straight to the caller.
 */
#include "economy/store/StoreNetworkService.h"

namespace Quillmoor::Fablegrove::Store {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetStoreDataResponse> StoreNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return ApiRequestService()->SendApiRequestWithReplyAsync<GetStoreDataResponse>(
        ConfigsPath, std::move(cancellationToken), Network::HttpMethod::Get);
}

} // namespace Quillmoor::Fablegrove::Store
