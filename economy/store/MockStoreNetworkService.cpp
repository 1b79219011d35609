/*
 * Answers a store data request from the configuration held in memory: it refreshes that
 * configuration, copies its items and categories into a response and returns an already completed
 * task, so the cancellation token has nothing to cancel.
 */
#include "economy/store/MockStoreNetworkService.h"

#include "platform/json/JsonBinding.h"

#include <memory>

namespace Quillmoor::Fablegrove::Store {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {
template <class T>
std::vector<std::shared_ptr<T>> Copies(const std::vector<std::shared_ptr<T>>& records) {
    std::vector<std::shared_ptr<T>> copies;
    for (const auto& record : records) {
        // A null record stays null, so the copy keeps the length and order of the source.
        copies.push_back(record ? std::make_shared<T>(*record) : nullptr);
    }
    return copies;
}
} // namespace

Task<GetStoreDataResponse> MockStoreNetworkService::GetDataAsync(CancellationToken) {
    LogInfo("GetStoreDataRequest");
    TryUpdateConfig();
    GetStoreDataResponse response;
    if (Config) {
        response.Items = Copies(Config->Items);
        response.Categories = Copies(Config->Categories);
    }
    return Task<GetStoreDataResponse>::FromResult(LogInfo(std::move(response)));
}

} // namespace Quillmoor::Fablegrove::Store
