#pragma once

#include "platform/tasks/Task.h"

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// The mini-game hub's launch of a free bonus level, as the board's use of a bonus-level item calls it; the
// hub implements it. True when the game was started (the board then enters the game), false otherwise.
class IGameBonusLevelService {
public:
    virtual ~IGameBonusLevelService() = default;

    virtual Platform::Tasks::Task<bool> TryLaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex,
                                                                     std::string itemId) = 0;
};

} // namespace Quillmoor::Fablegrove::Games
