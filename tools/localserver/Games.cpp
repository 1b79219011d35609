/*
 * Loads the game catalogue from its file and keeps one player's lock states and current run inside
 * that player's JSON section. GameCatalogue is read once into checked entries; PlayerGames is a
 * thin view that holds a reference to the section and changes it in place, so the section must
 * outlive it. Its constructor first brings the section into shape and folds in granted unlocks,
 * and the other methods rely on that. A player's stored state is laid over the catalogue's entry
 * when it is asked for.
 */
#include "tools/localserver/Games.h"

#include "tools/localserver/Files.h"

#include <algorithm>
#include <set>

namespace Fablegrove::LocalServer {

namespace {

constexpr std::int64_t MillisPerMinute = 60 * 1000;

// An absent or null table gives an empty map. The map sorts by number, so "10" comes after "9",
// which LastLevel needs to find the largest level.
std::map<std::int64_t, Reward> ReadLevels(const Json& game, const char* name) {
    std::map<std::int64_t, Reward> levels;
    const auto member = game.find(name);
    if (member == game.end() || member->is_null()) {
        return levels;
    }
    if (!member->is_object()) {
        throw BadRequest(std::string("\"") + name + "\" must be an object from level numbers to levels");
    }
    for (const auto& [key, level] : member->items()) {
        std::size_t used = 0;
        std::int64_t number = 0;
        try {
            number = std::stoll(key, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoll stops at the first character it cannot use, so "3a" uses 1 of 2 characters and is
        // refused. An empty key has matching lengths but leaves the number at 0, which the second
        // test catches.
        if (used != key.size() || number < 1) {
            throw BadRequest(std::string("\"") + name + "\" has the key \"" + key + "\", which is no level from 1");
        }
        RequireObject(level, "a level");
        const auto reward = level.find("reward");
        // A level without a reward still gets an entry, so it counts as a level of the game.
        levels.emplace(number, reward == level.end() || reward->is_null() ? Reward{} : Reward::Read(*reward));
    }
    return levels;
}

GameEntry ReadGame(const Json& json) {
    RequireObject(json, "a game");
    GameEntry game;
    game.id = RequireText(json, "id");
    if (game.id.empty()) {
        throw BadRequest("a game needs an \"id\"");
    }
    if (const auto unlocked = json.find("isUnlocked"); unlocked != json.end() && !unlocked->is_null()) {
        if (!unlocked->is_boolean()) {
            throw BadRequest("\"isUnlocked\" must be true or false");
        }
        game.isUnlocked = unlocked->get<bool>();
    }
    if (const auto price = json.find("launchPrice"); price != json.end() && !price->is_null()) {
        RequireObject(*price, "a launch price");
        const auto value = RequireInteger(*price, "value");
        if (value <= 0) {
            throw BadRequest("a launch price's \"value\" must be positive");
        }
        game.launchPrice.emplace(RequireCurrency(*price, "type"), value);
    }
    game.levels = ReadLevels(json, "levels");
    game.bonusLevels = ReadLevels(json, "bonusLevels");
    if (const auto reward = json.find("reward"); reward != json.end() && !reward->is_null()) {
        game.reward = Reward::Read(*reward);
    }
    return game;
}

} // namespace

GameCatalogue GameCatalogue::Load(const std::filesystem::path& file) {
    GameCatalogue catalogue;
    catalogue.document = ReadJsonFile(file);
    // value() throws on anything but an object, so another kind of document is turned into null
    // and refused by the check below.
    const auto games = catalogue.document.is_object() ? catalogue.document.value("games", Json()) : Json();
    if (!games.is_array()) {
        throw DataError(file.string() + ": must hold an object with the list \"games\"");
    }
    for (const auto& json : games) {
        std::string id;
        try {
            auto game = ReadGame(json);
            // The id is copied out first because the entry is moved into the map.
            id = game.id;
            // emplace keeps the first entry and reports false for a repeated id. The BadRequest
            // thrown for it is caught just below and becomes a DataError, like the faults ReadGame
            // finds.
            if (!catalogue.byId.emplace(id, std::move(game)).second) {
                throw BadRequest("two games have this id");
            }
        } catch (const RequestError& e) {
            throw DataError(file.string() + ": game \"" + id + "\": " + e.what());
        }
    }
    return catalogue;
}

// SetState stores this form and StateOf reads it back, so the member names must stay the same in
// both.
Json PlayerGames::State::Wire() const {
    return Json{{"isUnlocked", isUnlocked}, {"tempUnlockEndTime", ToIso(tempUnlockEnd)}, {"tempUnlockTries", tempUnlockTries}};
}

PlayerGames::PlayerGames(Json& section, Millis now) : _section(section), _now(now) {
    if (!_section.is_object()) {
        _section = Json::object();
    }
    // Must come before the search for "unlocks": an ordered_json keeps its members in a vector, so
    // adding one afterwards would invalidate the iterator used in the loop.
    if (!_section["states"].is_object()) {
        _section["states"] = Json::object();
    }
    const auto unlocks = _section.find("unlocks");
    if (unlocks == _section.end()) {
        return;
    }
    if (unlocks->is_array()) {
        for (const auto& unlock : *unlocks) {
            const auto gameId = unlock.value("gameId", std::string());
            if (gameId.empty()) {
                continue;
            }
            // A new state holds only what the unlock adds. Without "isUnlocked" in it, StateOf
            // still takes that value from the catalogue.
            auto& state = _section["states"][gameId];
            if (!state.is_object()) {
                state = Json::object();
            }
            const auto tries = unlock.value("tempUnlockTries", std::int64_t{0});
            if (tries > 0) {
                state["tempUnlockTries"] = state.value("tempUnlockTries", std::int64_t{0}) + tries;
            }
            const auto minutes = unlock.value("tempUnlockMinutes", std::int64_t{0});
            if (minutes > 0) {
                // A grant without a readable time counts from now.
                const auto granted = ParseIso(unlock.value("grantedAt", std::string())).value_or(_now);
                const auto end = ParseIso(state.value("tempUnlockEndTime", std::string())).value_or(NoTime);
                // Time unlocks overlap instead of adding up. With an end at 12:30, a grant of 15
                // minutes at 12:00 changes nothing, while one of 60 minutes moves the end to
                // 13:00.
                state["tempUnlockEndTime"] = ToIso(std::max(end, granted + minutes * MillisPerMinute));
            }
        }
    }
    // Without this the same unlocks would be counted again the next time a PlayerGames is made for
    // the section.
    _section.erase("unlocks");
}

PlayerGames::State PlayerGames::StateOf(const GameEntry& game) const {
    State state;
    state.isUnlocked = game.isUnlocked;
    const auto& states = _section["states"];
    const auto found = states.find(game.id);
    if (found == states.end() || !found->is_object()) {
        return state;
    }
    state.isUnlocked = found->value("isUnlocked", game.isUnlocked);
    state.tempUnlockEnd = ParseIso(found->value("tempUnlockEndTime", std::string())).value_or(NoTime);
    state.tempUnlockTries = static_cast<std::int32_t>(found->value("tempUnlockTries", std::int64_t{0}));
    return state;
}

// Writes all three members, so from here on the player's own "isUnlocked" hides the catalogue's.
void PlayerGames::SetState(const std::string& gameId, const State& state) {
    _section["states"][gameId] = state.Wire();
}

// One open way in is enough: the permanent unlock, a time that has not ended, or a try left. A
// time unlock that ends exactly now has ended. Asking uses up no try.
bool PlayerGames::IsLocked(const GameEntry& game) const {
    const auto state = StateOf(game);
    return !state.isUnlocked && state.tempUnlockEnd <= _now && state.tempUnlockTries <= 0;
}

std::optional<PlayerGames::Run> PlayerGames::CurrentRun() const {
    const auto run = _section.find("run");
    if (run == _section.end() || !run->is_object()) {
        return std::nullopt;
    }
    return Run{run->value("gameId", std::string()), run->value("isBonusLevel", false),
               run->value("lastLevel", std::int64_t{0})};
}

// Replaces a run already stored; 0 means no level has been won yet.
void PlayerGames::StartRun(const std::string& gameId, bool isBonusLevel) {
    SetRun(Run{gameId, isBonusLevel, 0});
}

// No run removes the member, which CurrentRun reads as none; removing an absent one does nothing.
void PlayerGames::SetRun(const std::optional<Run>& run) {
    if (!run) {
        _section.erase("run");
        return;
    }
    _section["run"] = Json{{"gameId", run->gameId}, {"isBonusLevel", run->isBonusLevel}, {"lastLevel", run->lastLevel}};
}

} // namespace Fablegrove::LocalServer
