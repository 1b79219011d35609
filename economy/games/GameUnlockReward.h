/*
 * Holds one game's temporary unlock as a plain value that is filled either by Create or by JSON
 * reading, and is read-only through its public methods. Changing a reward therefore means building
 * a new one, as the merging code does.
 */
#pragma once

#include "economy/games/IGameUnlockReward.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Games {

// An element of a reward's game-unlock list, written {"gameId", "tempUnlockMinutes", "tempUnlockTries"}.
// It sits with the economy's reward record, below the games, which read it through the same name.
class GameUnlockReward final : public IGameUnlockReward {
public:
    GameUnlockReward() = default;

    // Stores the values as given, without range checks; zero or negative amounts simply don't
    // count as an unlock in IsTempUnlocked.
    static GameUnlockReward Create(std::string gameId, std::int64_t tempUnlockMinutes, std::int32_t tempUnlockTries) {
        GameUnlockReward reward;
        reward._gameId = std::move(gameId);
        reward._tempUnlockMinutes = tempUnlockMinutes;
        reward._tempUnlockTries = tempUnlockTries;
        return reward;
    }

    const std::string& GameId() const override { return _gameId; }
    std::int64_t TempUnlockMinutes() const override { return _tempUnlockMinutes; }
    std::int32_t TempUnlockTries() const override { return _tempUnlockTries; }
    // Either amount is enough: 0 minutes with 3 tries counts as unlocked.
    bool IsTempUnlocked() const override { return _tempUnlockMinutes > 0 || _tempUnlockTries > 0; }

    friend bool operator==(const GameUnlockReward& a, const GameUnlockReward& b) {
        return a._gameId == b._gameId && a._tempUnlockMinutes == b._tempUnlockMinutes &&
               a._tempUnlockTries == b._tempUnlockTries;
    }

private:
    std::string _gameId;
    // A default-constructed reward has zero for both amounts and so unlocks nothing.
    std::int64_t _tempUnlockMinutes = 0;
    std::int32_t _tempUnlockTries = 0;

    FG_JSON_FIELDS(GameUnlockReward, FG_FIELD_NAMED(_gameId, "gameId"),
                   FG_FIELD_NAMED(_tempUnlockMinutes, "tempUnlockMinutes"),
                   FG_FIELD_NAMED(_tempUnlockTries, "tempUnlockTries"))
};

} // namespace Quillmoor::Fablegrove::Games
