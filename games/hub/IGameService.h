#pragma once

#include "games/hub/IGame.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games {

// The hub as its views see it: the game being played and the paid launch.
class IGameService {
public:
    virtual ~IGameService() = default;

    // The game being played; none outside a game.
    virtual std::shared_ptr<const IGame> ActiveGame() const = 0;
    // The run is a free bonus level launched from a board item.
    virtual bool IsBonusLevel() const = 0;
    // Launches the game for its launch price: false (with the reason logged, or the economy's shortage
    // handling shown) when it is locked, has no scene, has no positive price, the balance is short or
    // another launch is still waiting for the server.
    virtual Platform::Tasks::Task<bool> TryLaunchGameAsync(std::shared_ptr<const IGame> game) = 0;
};

} // namespace Quillmoor::Fablegrove::Games
