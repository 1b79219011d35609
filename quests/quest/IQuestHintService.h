#pragma once

#include "platform/core/Event.h"
#include "platform/tasks/CancellationToken.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Quest {

// The hints of the quest panel: after a while without a move the hint service names a quest the board can
// complete (goal -1) or one goal with an item on the board; the panel animates it until the token ends.
class IQuestHintService {
public:
    virtual ~IQuestHintService() = default;

    // Quest index into IQuestModel::Quests, goal index into its goals (-1: the whole quest), the hint's token.
    Platform::Core::Event<std::int32_t, std::int32_t, Platform::Tasks::CancellationToken> QuestHinted;

    // The same as scheduling a board hint with no selected cell.
    virtual void ScheduleHint() = 0;
    virtual void CancelHint() = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
