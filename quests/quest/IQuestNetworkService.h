#pragma once

#include "economy/quest/IQuestScenarioService.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "quests/quest/QuestRecords.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Quest {

// The quests' side of the game server. Quest progress has no resource of its own: a delivery goes into
// the board's operation log, whose validation reply carries the new quest list and book.
class IQuestNetworkService {
public:
    using ResultCallback = IQuestScenarioService::ResultCallback;

    virtual ~IQuestNetworkService() = default;

    // The open quests of the book; the active book's without one.
    virtual Platform::Tasks::Task<GetQuestDataResponse> GetDataAsync(std::optional<std::string> parentId) = 0;
    virtual Platform::Tasks::Task<ResetQuestStateResponse> ResetStateAsync() = 0;
    // Starts the delivery's exchange and returns at once; `callback` later gets the server's answer, or
    // none when there is none to give.
    virtual void ProgressQuest(ProgressQuestRequest request, Platform::Tasks::CancellationToken cancellationToken,
                               ResultCallback callback) = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
