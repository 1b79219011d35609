#pragma once

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// The board's operation log as the hub needs it for a bonus-level launch: it records the use of the
// bonus-level item on its cell, sends the log to the server at once and answers true when the latest
// successful validation reply names this game as started (a failed send answers from the last successful
// reply, false when there is none; a cancellation is false).
class IGameScenarioService {
public:
    virtual ~IGameScenarioService() = default;

    virtual Platform::Tasks::Task<bool>
    LaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex, std::string itemId,
                              Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Games
