#pragma once

#include "games/common/IGameMachine.h"
#include "games/common/IReadOnlyGameContainer.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Games::Common {

// The game container as a game machine sees it. The container never owns the machine (the game's scene
// does): it keeps a weak reference, so a machine that is gone reads as none.
class IGameContainer : public IReadOnlyGameContainer {
public:
    // Makes the machine the registered one, replacing any earlier one, and raises GameRegistered.
    virtual void RegisterGameMachine(std::shared_ptr<IGameMachine> gameMachine) = 0;
    // Fire and forget: runs CompleteLevelAsync and calls the callback, when one is given, once it finished.
    virtual void CompleteLevel(bool win, std::int32_t level, std::function<void()> callback = {}) = 0;
    // Settles the end of the level just played (1-based): a win is reported and rewarded, a loss offers
    // boosters or a retry. Finishes when the result dialog has gone.
    virtual Platform::Tasks::Task<> CompleteLevelAsync(bool win, std::int32_t level) = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Common
