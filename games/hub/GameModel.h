#pragma once

#include "framework/customtime/API/IGameClock.h"
#include "games/hub/GameRecords.h"
#include "games/hub/IGameModel.h"
#include "platform/core/DateTime.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

// The catalogue joined with the player's games state; written by the hub only. Unlock ends are measured
// against the injected game clock.
class GameModel final : public IGameModel {
public:
    using Interfaces = Platform::Di::Types<IGameModel>;
    using Inject = Platform::Di::Types<CustomTime::API::IGameClock>;

    explicit GameModel(std::shared_ptr<const CustomTime::API::IGameClock> clock);

    std::optional<std::vector<std::shared_ptr<const IGame>>> Games() const override;

    // The catalogue's games, these very objects, become the list; each takes its state's unlock values
    // (a game without state keeps the catalogue's flag and no temporary unlock; a state of a game the
    // catalogue lacks is ignored). Raises DataChanged only. A catalogue listing an id twice is an argument
    // error that changes nothing.
    void SetData(const GamesConfig& config, const GamesState& states);
    // Raises GameUpdated when the game is known and any of its values changed.
    void UpdateGameState(const std::string& gameId, bool isUnlocked, Platform::Core::DateTime tempUnlockEndTime,
                         std::int32_t tempUnlockTries);
    // The game of that id, or null with the error "Failed to get game: <id>".
    std::shared_ptr<Game> TryGetGame(std::string_view id) const { return _lookup.TryGet(id); }

private:
    std::shared_ptr<const CustomTime::API::IGameClock> _clock;
    std::optional<std::vector<std::shared_ptr<Game>>> _games;
    GameLookup _lookup;
};

} // namespace Quillmoor::Fablegrove::Games
