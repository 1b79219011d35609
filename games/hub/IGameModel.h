#pragma once

#include "games/hub/IGame.h"
#include "platform/core/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

// The games list as the hub's views read it. Events are raised after the list has changed.
class IGameModel {
public:
    virtual ~IGameModel() = default;

    // The whole list was replaced.
    Platform::Core::Event<> DataChanged;
    // One game's unlock state changed; the argument is its id.
    Platform::Core::Event<std::string> GameUpdated;

    // In catalogue order; none before the first data.
    virtual std::optional<std::vector<std::shared_ptr<const IGame>>> Games() const = 0;
};

} // namespace Quillmoor::Fablegrove::Games
