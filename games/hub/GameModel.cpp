/*
 * Holds the shared game objects and raises events when they change. SetData replaces the list and
 * the lookup together, so both point to the same objects, and UpdateGameState then edits one of
 * those in place. Until the first SetData there is no list and the lookup is empty.
 */
#include "games/hub/GameModel.h"

namespace Quillmoor::Fablegrove::Games {

GameModel::GameModel(std::shared_ptr<const CustomTime::API::IGameClock> clock)
    : _clock(std::move(clock)) {}

std::optional<std::vector<std::shared_ptr<const IGame>>> GameModel::Games() const {
    if (!_games) {
        return std::nullopt;
    }
    // A new vector of the same shared games, so later state updates show through a list handed out
    // earlier.
    return std::vector<std::shared_ptr<const IGame>>(_games->begin(), _games->end());
}

void GameModel::SetData(const GamesConfig& config, const GamesState& states) {
    // The lookup first, so that a bad catalogue leaves the model as it was.
    GameLookup lookup(config.Games);
    // The lookup has already refused null entries, so each game can be dereferenced here.
    for (const auto& game : config.Games) {
        if (const auto state = states.Games.find(game->Id()); state != states.Games.end()) {
            game->UpdateState(state->second.IsUnlocked,
                              Fablegrove::Common::LifeTime(state->second.TempUnlockEndTime, _clock),
                              state->second.TempUnlockTries);
        }
    }
    _games = config.Games;
    _lookup = std::move(lookup);
    DataChanged.Raise();
}

void GameModel::UpdateGameState(const std::string& gameId, bool isUnlocked,
                                Platform::Core::DateTime tempUnlockEndTime, std::int32_t tempUnlockTries) {
    const auto game = TryGetGame(gameId);
    if (game &&
        game->UpdateState(isUnlocked, Fablegrove::Common::LifeTime(tempUnlockEndTime, _clock), tempUnlockTries)) {
        GameUpdated.Raise(gameId);
    }
}

} // namespace Quillmoor::Fablegrove::Games
