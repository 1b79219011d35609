#pragma once

#include "tools/localserver/Currency.h"
#include "tools/localserver/Json.h"
#include "tools/localserver/Rewards.h"
#include "tools/localserver/Time.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

// One mini-game of the catalogue (games/games.json).
struct GameEntry {
    std::string id;
    // Unlocked for every player from the start.
    bool isUnlocked = false;
    // None: the game cannot be launched for a price (only as a bonus level).
    std::optional<std::pair<Currency, std::int64_t>> launchPrice;
    // Level (1-based) to its reward; ordinary levels and bonus levels.
    std::map<std::int64_t, Reward> levels;
    std::map<std::int64_t, Reward> bonusLevels;
    // Paid with the last ordinary level.
    std::optional<Reward> reward;

    // The largest level of the ordinary table, 0 without one: no run ends before it.
    std::int64_t LastLevel() const { return levels.empty() ? 0 : levels.rbegin()->first; }
};

struct GameCatalogue {
    // The file's document, answered as it is.
    Json document;
    std::map<std::string, GameEntry> byId;

    // {"games": [{"id", "isUnlocked", "launchPrice", "levels", "bonusLevels", "reward", ...}]}; ids unique,
    // level keys whole numbers from 1, prices positive. A file that breaks the form is a DataError.
    static GameCatalogue Load(const std::filesystem::path& file);
};

// A player's games, kept in the player's "games" section: the lock state of each game ("states"), the
// unlocks rewards granted and not yet counted ("unlocks", see Reward::GrantTo) and the run being played
// ("run": the game, whether it is a bonus level, and the last level won in it).
class PlayerGames {
public:
    struct State {
        bool isUnlocked = false;
        Millis tempUnlockEnd = NoTime;
        std::int32_t tempUnlockTries = 0;

        Json Wire() const;
    };
    struct Run {
        std::string gameId;
        bool isBonusLevel = false;
        std::int64_t lastLevel = 0;
    };

    // Counts the granted unlocks into the states (tries added, a time unlock ending at the later of its
    // end and the grant plus its minutes).
    PlayerGames(Json& section, Millis now);

    // The game's state; a game without one starts as the catalogue has it.
    State StateOf(const GameEntry& game) const;
    void SetState(const std::string& gameId, const State& state);
    bool IsLocked(const GameEntry& game) const;

    std::optional<Run> CurrentRun() const;
    void StartRun(const std::string& gameId, bool isBonusLevel);
    void SetRun(const std::optional<Run>& run);

private:
    Json& _section;
    Millis _now;
};

} // namespace Fablegrove::LocalServer
