/*
 * Board actions and the reset take two separate paths here. Actions pass straight through to the
 * shared scenario service and return nothing, so a caller gets no result from them. The reset
 * bypasses that service and goes out as an API request whose task is handed back. An action has to
 * be recorded after the board has changed, because the log reads the resulting cells from the
 * board model.
 */
#include "board/merge/MergeNetworkService.h"

#include "platform/json/JsonBinding.h"

#include <utility>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

MergeNetworkService::MergeNetworkService(std::shared_ptr<Scenario::IMergeScenarioService> mergeScenarioService)
    : _mergeScenarioService(std::move(mergeScenarioService)) {}

Task<ResetMergeStateResponse> MergeNetworkService::ResetStateAsync(CancellationToken cancellationToken) {
    return ApiRequestService()->SendApiRequestWithReplyAsync<ResetMergeStateResponse>(
        MergePath, std::move(cancellationToken), Network::HttpMethod::Put, Common::UnlimitedRetries);
}

void MergeNetworkService::Merge(std::int32_t from, std::int32_t to, const std::optional<CellList>& extraDrop,
                                const CellList& activated) {
    // An absent `extraDrop` must stay absent: the log records it differently from an empty list.
    _mergeScenarioService->Merge(from, to, extraDrop, activated);
}

void MergeNetworkService::Apply(std::int32_t from, std::int32_t to, const std::optional<CellList>& affected) {
    _mergeScenarioService->Apply(from, to, affected);
}

void MergeNetworkService::Move(std::int32_t from, std::int32_t to) { _mergeScenarioService->Move(from, to); }

void MergeNetworkService::Sell(std::int32_t from, const IItemState& soldItem) {
    // By now the cell is empty, so the sold item has to travel with the call.
    _mergeScenarioService->Sell(from, soldItem);
}

void MergeNetworkService::Unlock(std::int32_t from) { _mergeScenarioService->Unlock(from); }

void MergeNetworkService::Use(std::int32_t from, const IItemState& usedItem) {
    _mergeScenarioService->Use(from, usedItem);
}

void MergeNetworkService::Activate(std::int32_t from, const std::optional<CellList>& extraDrop) {
    _mergeScenarioService->Activate(from, extraDrop);
}

void MergeNetworkService::Drop(std::int32_t cellIndex) { _mergeScenarioService->Drop(cellIndex); }

} // namespace Quillmoor::Fablegrove::Merge
