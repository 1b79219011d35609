/*
 * Passes a quest delivery on to the scenario service, together with the caller's token and
 * callback, and keeps no state of its own about it. Loading and resetting quest data are not
 * supported here.
 */
#include "quests/quest/QuestNetworkService.h"

#include "platform/core/Exceptions.h"

#include <utility>

namespace Quillmoor::Fablegrove::Quest {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// Not a coroutine, so the exception leaves the call itself and there is no task to await.
Task<GetQuestDataResponse> QuestNetworkService::GetDataAsync(std::optional<std::string>) {
    throw Platform::Core::NotImplementedException();
}

Task<ResetQuestStateResponse> QuestNetworkService::ResetStateAsync() {
    throw Platform::Core::NotImplementedException();
}

void QuestNetworkService::ProgressQuest(ProgressQuestRequest request, CancellationToken cancellationToken,
                                        ResultCallback callback) {
    _questScenarioService->ProgressQuest(request.QuestId, request.CellIndex, std::move(request.ItemId),
                                         std::move(cancellationToken), std::move(callback));
}

} // namespace Quillmoor::Fablegrove::Quest
