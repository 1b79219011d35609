#pragma once

#include "games/common/IGameBooster.h"
#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Common {

// A game as the hub and its views see it. Levels are 1-based here: level 1 is the game's first level.
class IReadOnlyGameMachine {
public:
    virtual ~IReadOnlyGameMachine() = default;

    // A level has been set up and can be played. Per instance, so a machine that is a scene component
    // stays clonable.
    Platform::Engine::PerInstance<Platform::Core::Event<std::int32_t>> LevelLoaded;

    // What the lost dialog offers at this moment, in button order.
    virtual std::vector<std::shared_ptr<IGameBooster>> AvailableBoosters() const = 0;
    virtual std::int32_t Level() const = 0;
    // The given level is the game's last.
    virtual bool IsMaxLevel(std::int32_t level) const = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Common
