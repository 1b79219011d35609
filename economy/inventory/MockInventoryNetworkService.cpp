#include "economy/inventory/MockInventoryNetworkService.h"

#include "board/merge/ItemExtensions.h"
#include "economy/inventory/InventoryResponses.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Inventory {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

namespace {

// The caller's token linked to the twin's lifetime, so a delay outliving the twin never resumes into it.
struct LinkedToken {
    explicit LinkedToken(const Network::AMockNetworkService<>& twin, const CancellationToken& callerToken)
        : source(CancellationTokenSource::CreateLinkedTokenSource(callerToken, twin.CancelWithService())) {}
    ~LinkedToken() { source.Dispose(); }
    LinkedToken(const LinkedToken&) = delete;
    LinkedToken& operator=(const LinkedToken&) = delete;
    CancellationToken Token() const { return source.Token(); }
    CancellationTokenSource source;
};

} // namespace

Task<GetInventoryDataResponse> MockInventoryNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return GetDataCoreAsync(this, std::move(cancellationToken));
}

Task<ResetInventoryStateResponse> MockInventoryNetworkService::ResetStateAsync(CancellationToken cancellationToken) {
    return ResetStateCoreAsync(this, std::move(cancellationToken));
}

Task<AddInventoryItemResponse> MockInventoryNetworkService::AddItemAsync(std::string itemId,
                                                                         CancellationToken cancellationToken) {
    return AddItemCoreAsync(this, std::move(itemId), std::move(cancellationToken));
}

Task<GetInventoryDataResponse> MockInventoryNetworkService::GetDataCoreAsync(MockInventoryNetworkService* self,
                                                                             CancellationToken cancellationToken) {
    const LinkedToken token(*self, cancellationToken);
    auto outbound = self->WaitOutboundDelayAsync(token.Token());
    co_await outbound;
    self->LogInfo("GetInventoryDataRequest");
    self->EnsureState();
    GetInventoryDataResponse response{self->CopyItems()};
    auto inbound = self->WaitInboundDelayAsync(token.Token());
    co_await inbound;
    co_return self->LogInfo(std::move(response));
}

Task<ResetInventoryStateResponse>
MockInventoryNetworkService::ResetStateCoreAsync(MockInventoryNetworkService* self,
                                                 CancellationToken cancellationToken) {
    const LinkedToken token(*self, cancellationToken);
    auto outbound = self->WaitOutboundDelayAsync(token.Token());
    co_await outbound;
    self->LogInfo("ResetInventoryStateRequest");
    self->State = InventoryState{};
    self->SaveState();
    ResetInventoryStateResponse response{self->CopyItems()};
    auto inbound = self->WaitInboundDelayAsync(token.Token());
    co_await inbound;
    co_return self->LogInfo(std::move(response));
}

Task<AddInventoryItemResponse> MockInventoryNetworkService::AddItemCoreAsync(MockInventoryNetworkService* self,
                                                                             std::string itemId,
                                                                             CancellationToken cancellationToken) {
    const LinkedToken token(*self, cancellationToken);
    auto outbound = self->WaitOutboundDelayAsync(token.Token());
    co_await outbound;
    self->LogInfo("AddInventoryItemRequest");
    auto& items = self->EnsureState().Items;
    auto found =
        std::find_if(items.begin(), items.end(), [&itemId](const auto& item) { return item && item->Id() == itemId; });
    if (found != items.end()) {
        (*found)->SetCount(Merge::ItemExtensions::AddCounts((*found)->Count(), 1));
    } else {
        items.push_back(std::make_shared<Merge::ItemValue>(itemId, 1));
    }
    self->SaveState();
    AddInventoryItemResponse response{self->CopyItems()};
    auto inbound = self->WaitInboundDelayAsync(token.Token());
    co_await inbound;
    co_return self->LogInfo(std::move(response));
}

std::vector<std::shared_ptr<Merge::ItemValue>> MockInventoryNetworkService::CopyItems() const {
    std::vector<std::shared_ptr<Merge::ItemValue>> items;
    if (!State) {
        return items;
    }
    items.reserve(State->Items.size());
    for (const auto& item : State->Items) {
        if (item) {
            items.push_back(std::make_shared<Merge::ItemValue>(*item));
        }
    }
    return items;
}

InventoryState& MockInventoryNetworkService::EnsureState() {
    if (!State) {
        State = InventoryState{};
    }
    return *State;
}

} // namespace Quillmoor::Fablegrove::Inventory
