/*
 * Plays the server's part in memory. Each request runs as a coroutine on the service's scope: it
 * waits an outbound delay, reads or changes `State`, then waits an inbound delay before it
 * completes. Changes are saved before the second delay, so they stand even if the caller never
 * sees the reply. Replies carry copies of the board, and board actions end in one log line without
 * touching `State`.
 */
#include "board/merge/MockMergeNetworkService.h"

#include "platform/json/JsonBinding.h"

#include <fmt/format.h>
#include <memory>
#include <utility>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void MockMergeNetworkService::Initialize() {
    AMockNetworkService<MergeState, MergeConfig>::Initialize();
    TryUpdateConfig();
}

Task<GetMergeConfigAndStateResponse>
MockMergeNetworkService::GetMergeConfigAndStateAsync(CancellationToken cancellationToken) {
    return Scope().Start(&MockMergeNetworkService::GetMergeConfigAndStateCoreAsync, this, std::move(cancellationToken));
}

Task<GetMergeStateResponse> MockMergeNetworkService::GetMergeStateAsync() {
    return Scope().Start(&MockMergeNetworkService::GetMergeStateCoreAsync, this);
}

Task<> MockMergeNetworkService::SetMergeStateAsync(SetMergeStateRequest request) {
    return Scope().Start(&MockMergeNetworkService::SetMergeStateCoreAsync, this, std::move(request));
}

// The token is not used: cancelling it does not stop the reset, unlike the combined configuration
// and state request.
Task<ResetMergeStateResponse> MockMergeNetworkService::ResetStateAsync(CancellationToken) {
    return Scope().Start(&MockMergeNetworkService::ResetStateCoreAsync, this);
}

Task<GetMergeConfigAndStateResponse>
MockMergeNetworkService::GetMergeConfigAndStateCoreAsync(CancellationToken cancellationToken) {
    auto outbound = WaitOutboundDelayAsync(cancellationToken);
    co_await outbound;
    LogInfo("GetMergeConfigAndStateRequest");
    TryUpdateConfig();
    // Checked after the delay, since another request may have stored a board in the meantime. Only
    // a newly made empty board needs saving.
    if (!State) {
        EnsureState();
        SaveState();
    }
    GetMergeConfigAndStateResponse response;
    // The reply gets its own configuration object, or null when none is held.
    response.MergeConfig = Config ? std::make_shared<MergeConfig>(*Config) : nullptr;
    // Copied before the inbound delay, so the reply shows the board as it was at this moment, even
    // if a set or reset runs while it waits.
    response.MergeState = CopyState();
    auto inbound = WaitInboundDelayAsync(cancellationToken);
    co_await inbound;
    co_return LogInfo(std::move(response));
}

Task<GetMergeStateResponse> MockMergeNetworkService::GetMergeStateCoreAsync() {
    auto outbound = WaitOutboundDelayAsync();
    co_await outbound;
    LogInfo("GetMergeStateRequest");
    if (!State) {
        EnsureState();
        SaveState();
    }
    GetMergeStateResponse response{CopyState()};
    auto inbound = WaitInboundDelayAsync();
    co_await inbound;
    co_return LogInfo(std::move(response));
}

// The request is taken by value so that it lives in the coroutine across the outbound delay.
Task<> MockMergeNetworkService::SetMergeStateCoreAsync(SetMergeStateRequest request) {
    auto outbound = WaitOutboundDelayAsync();
    co_await outbound;
    // Logging has to come before the move below, which leaves the request without its board.
    LogInfo(request);
    State = std::move(request.MergeState);
    SaveState();
    auto inbound = WaitInboundDelayAsync();
    co_await inbound;
}

Task<ResetMergeStateResponse> MockMergeNetworkService::ResetStateCoreAsync() {
    auto outbound = WaitOutboundDelayAsync();
    co_await outbound;
    LogInfo("ResetMergeStateRequest");
    // Replaces the whole state, so the found items are cleared along with the cells.
    State = MergeState{};
    SaveState();
    // The reply has room for the cells only; the cleared found items are not part of it.
    ResetMergeStateResponse response{CopyState().FieldState};
    auto inbound = WaitInboundDelayAsync();
    co_await inbound;
    co_return LogInfo(std::move(response));
}

void MockMergeNetworkService::Merge(std::int32_t from, std::int32_t, const std::optional<CellList>&, const CellList&) {
    LogNotRecorded("Merge", from);
}
void MockMergeNetworkService::Apply(std::int32_t from, std::int32_t, const std::optional<CellList>&) {
    LogNotRecorded("Apply", from);
}
void MockMergeNetworkService::Move(std::int32_t from, std::int32_t) { LogNotRecorded("Move", from); }
void MockMergeNetworkService::Sell(std::int32_t from, const IItemState&) { LogNotRecorded("Sell", from); }
void MockMergeNetworkService::Unlock(std::int32_t from) { LogNotRecorded("Unlock", from); }
void MockMergeNetworkService::Use(std::int32_t from, const IItemState&) { LogNotRecorded("Use", from); }
void MockMergeNetworkService::Activate(std::int32_t from, const std::optional<CellList>&) {
    LogNotRecorded("Activate", from);
}
void MockMergeNetworkService::Drop(std::int32_t cellIndex) { LogNotRecorded("Drop", cellIndex); }

// Only the source cell is named: a merge from 3 to 4 logs "Merge on cell 3: no operation log
// offline".
void MockMergeNetworkService::LogNotRecorded(const char* operation, std::int32_t cell) const {
    Log().Info(fmt::format("{} on cell {}: no operation log offline", operation, cell));
}

// The reference points into `State`, so it must not be kept across a later set or reset.
MergeState& MockMergeNetworkService::EnsureState() {
    if (!State) {
        State = MergeState{};
    }
    return *State;
}

// Copying the map alone would share the item objects, so each item is cloned. Cells without an
// item are left out: with an item on cell 0 and null on cell 1, the copy holds cell 0 only. No
// state gives an empty board.
MergeState MockMergeNetworkService::CopyState() const {
    MergeState copy;
    if (!State) {
        return copy;
    }
    copy.FoundItems = State->FoundItems;
    for (const auto& [cell, item] : State->FieldState) {
        if (item) {
            copy.FieldState.emplace(cell, std::make_shared<ItemState>(*item));
        }
    }
    return copy;
}

} // namespace Quillmoor::Fablegrove::Merge

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::MergeState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::ResetMergeStateResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::GetMergeStateResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::GetMergeConfigAndStateResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::SetMergeStateRequest);
