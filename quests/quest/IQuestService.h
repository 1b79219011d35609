#pragma once

#include "economy/quest/IQuest.h"
#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Quest {

// The quests' commands as the quest views call them.
class IQuestService {
public:
    using QuestHandlers = Platform::Tasks::AsyncEvent<std::shared_ptr<const IQuest>, Platform::Tasks::CancellationToken>;

    virtual ~IQuestService() = default;

    // A delivery completed the quest: the card's completion animation. Handlers run together.
    QuestHandlers QuestCompletedAsync;
    // A delivery completed the quest: the reward's flight. Handlers run together.
    QuestHandlers QuestRewardedAsync;

    // Delivers the item on `cellIndex` to the quest's goal for `itemId` (see QuestService).
    virtual Platform::Tasks::Task<> ProgressQuestAsync(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                                       Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
