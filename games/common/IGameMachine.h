#pragma once

#include "games/common/IGameBooster.h"
#include "games/common/IReadOnlyGameMachine.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Common {

// A game as the hub drives it: the game's service, registered with the container when the game's scene
// has built it.
class IGameMachine : public IReadOnlyGameMachine {
public:
    // Applies one of the machine's own boosters now; the container has already settled its cost.
    virtual void ApplyBooster(const std::shared_ptr<IGameBooster>& booster) = 0;
    // Restarts the current run; the hub keeps the loading screen up until it finishes.
    virtual Platform::Tasks::Task<> RestartAsync() = 0;
    // The game is being left; the machine stops its work.
    virtual void Exit() = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Common
