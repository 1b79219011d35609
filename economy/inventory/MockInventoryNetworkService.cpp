/*
 * Answers inventory requests from a local state, imitating a server's round trip. A public method
 * starts its coroutine in the twin's scope; the coroutine waits the outbound delay, reads or
 * changes the state, copies the items into a reply and waits the inbound delay before returning
 * it. State work sits between the two waits with no suspension inside it, so a request sees the
 * state as it is when the request "arrives", not when it was made.
 */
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

// The caller's token linked to the twin's lifetime: disposing the twin cancels the operations under way.
struct LinkedToken {
    explicit LinkedToken(const Network::AMockNetworkService<>& twin, const CancellationToken& callerToken)
        : source(CancellationTokenSource::CreateLinkedTokenSource(callerToken, twin.CancelWithService())) {}
    // As a local of the coroutine, the source is disposed on a normal return and also when a
    // cancelled delay throws.
    ~LinkedToken() { source.Dispose(); }
    LinkedToken(const LinkedToken&) = delete;
    LinkedToken& operator=(const LinkedToken&) = delete;
    CancellationToken Token() const { return source.Token(); }
    CancellationTokenSource source;
};

} // namespace

Task<GetInventoryDataResponse> MockInventoryNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return Scope().Start(&MockInventoryNetworkService::GetDataCoreAsync, this, std::move(cancellationToken));
}

Task<ResetInventoryStateResponse> MockInventoryNetworkService::ResetStateAsync(CancellationToken cancellationToken) {
    return Scope().Start(&MockInventoryNetworkService::ResetStateCoreAsync, this, std::move(cancellationToken));
}

Task<AddInventoryItemResponse> MockInventoryNetworkService::AddItemAsync(std::string itemId,
                                                                         CancellationToken cancellationToken) {
    return Scope().Start(&MockInventoryNetworkService::AddItemCoreAsync, this, std::move(itemId),
                         std::move(cancellationToken));
}

Task<GetInventoryDataResponse> MockInventoryNetworkService::GetDataCoreAsync(CancellationToken cancellationToken) {
    const LinkedToken token(*this, cancellationToken);
    auto outbound = WaitOutboundDelayAsync(token.Token());
    co_await outbound;
    LogInfo("GetInventoryDataRequest");
    // A state created here stays in memory: reading the bag does not save it.
    EnsureState();
    // The reply is fixed before the inbound wait, so a request that changes the state meanwhile
    // does not alter it.
    GetInventoryDataResponse response{CopyItems()};
    auto inbound = WaitInboundDelayAsync(token.Token());
    co_await inbound;
    co_return LogInfo(std::move(response));
}

Task<ResetInventoryStateResponse> MockInventoryNetworkService::ResetStateCoreAsync(CancellationToken cancellationToken) {
    const LinkedToken token(*this, cancellationToken);
    auto outbound = WaitOutboundDelayAsync(token.Token());
    co_await outbound;
    LogInfo("ResetInventoryStateRequest");
    // Cancelling during the outbound wait leaves the old bag in place. Cancelling during the
    // inbound wait comes too late: the empty bag is already saved, though the caller gets no
    // reply.
    State = InventoryState{};
    SaveState();
    ResetInventoryStateResponse response{CopyItems()};
    auto inbound = WaitInboundDelayAsync(token.Token());
    co_await inbound;
    co_return LogInfo(std::move(response));
}

Task<AddInventoryItemResponse> MockInventoryNetworkService::AddItemCoreAsync(std::string itemId,
                                                                             CancellationToken cancellationToken) {
    const LinkedToken token(*this, cancellationToken);
    auto outbound = WaitOutboundDelayAsync(token.Token());
    co_await outbound;
    LogInfo("AddInventoryItemRequest");
    // This reference points into State and is used up before the next co_await, after which
    // another request could have replaced the state.
    auto& items = EnsureState().Items;
    // Null entries are skipped, and an id already in the bag gets a higher count instead of a
    // second entry. Adding an id to an empty bag creates an entry with count 1.
    auto found =
        std::find_if(items.begin(), items.end(), [&itemId](const auto& item) { return item && item->Id() == itemId; });
    if (found != items.end()) {
        (*found)->SetCount(Merge::ItemExtensions::AddCounts((*found)->Count(), 1));
    } else {
        items.push_back(std::make_shared<Merge::ItemValue>(itemId, 1));
    }
    SaveState();
    AddInventoryItemResponse response{CopyItems()};
    auto inbound = WaitInboundDelayAsync(token.Token());
    co_await inbound;
    co_return LogInfo(std::move(response));
}

// Null entries are left out, so the copy can be shorter than the state's list; with no state yet
// the result is empty.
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

// Creates an empty state on first use, so callers can take a reference without checking for one.
InventoryState& MockInventoryNetworkService::EnsureState() {
    if (!State) {
        State = InventoryState{};
    }
    return *State;
}

} // namespace Quillmoor::Fablegrove::Inventory
