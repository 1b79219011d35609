#pragma once

#include "games/common/IGameBooster.h"
#include "games/common/IReadOnlyGameMachine.h"
#include "platform/core/Event.h"
#include "platform/tasks/Task.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Games::Common {

// The game container as game views, the level panel and the result dialogs see it.
class IReadOnlyGameContainer {
public:
    virtual ~IReadOnlyGameContainer() = default;

    // A game machine registered; views that show level data read GameMachine() again.
    Platform::Core::Event<> GameRegistered;
    // A level completion has been settled (the hub: a won level; the stand-alone container: every one).
    Platform::Core::Event<> LevelCompleted;

    // The registered machine; none before the first registration and after the game was left.
    virtual std::shared_ptr<IReadOnlyGameMachine> GameMachine() const = 0;
    // The run is a free bonus level launched from a board item.
    virtual bool IsBonusLevel() const = 0;

    // Fire and forget: runs TryApplyBoosterAsync and hands its answer to the callback, when one is given.
    virtual void TryApplyBooster(std::shared_ptr<IGameBooster> booster, std::function<void(bool)> callback = {}) = 0;
    // Settles the booster's cost and, only when that succeeds, applies it on the registered machine before
    // answering true; false when the use was refused.
    virtual Platform::Tasks::Task<bool> TryApplyBoosterAsync(std::shared_ptr<IGameBooster> booster) = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Common
