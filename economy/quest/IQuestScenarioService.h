#pragma once

#include "economy/quest/IProgressQuestResult.h"
#include "platform/tasks/CancellationToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Quest {

// The board's operation log as the quest delivery uses it; the board's scenario service implements it.
class IQuestScenarioService {
public:
    using ResultCallback = std::function<void(std::shared_ptr<const IProgressQuestResult>)>;

    virtual ~IQuestScenarioService() = default;

    // Records that the item `itemId` on `cellIndex` went to the quest, sends the log to the server at once
    // and returns; `callback` (when given) then receives the latest successful validation reply: this
    // delivery's, or an earlier one when this send failed, or null when there is none or the delivery
    // failed. A cancellation of the token ends the wait and hands the callback null.
    virtual void ProgressQuest(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                               Platform::Tasks::CancellationToken cancellationToken, ResultCallback callback) = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
