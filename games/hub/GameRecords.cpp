/*
 * Implements the rules of the catalogue records: which levels are kept, when a game is locked and
 * what a level pays. Level tables are cleaned after reading, and the reward methods then work from
 * them, merging several entries where needed. UpdateState overlays the player's unlock values on
 * the same Game object, so the lock checks use both sources.
 */
#include "games/hub/GameRecords.h"

#include "economy/reward/RewardExtensions.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Games {

using Fablegrove::Reward::RewardExtensions;

namespace {

const Log& GamesLog() {
    static const Log log = LogManager::GetLogger(LogChannels::Game);
    return log;
}

Platform::Core::TimeSpan TimeLeft(const std::optional<Fablegrove::Common::LifeTime>& end) {
    return end ? end->TimeLeft() : Platform::Core::TimeSpan::Zero;
}

// Leaves out, with an error, every entry of `levels` that has no reward.
void DropLevelsWithoutReward(GameLevels& levels, const std::string& gameId, const char* table) {
    // Numbers are collected first and erased afterwards, since erasing during the walk could
    // invalidate the iteration.
    std::vector<std::int32_t> dropped;
    for (const auto& [level, entry] : levels) {
        if (!entry.HasReward()) {
            dropped.push_back(level);
        }
    }
    for (const auto level : dropped) {
        std::string message = "Skipped ";
        message += table;
        message += " ";
        message += std::to_string(level);
        message += " of game ";
        message += gameId;
        message += ": it has no reward";
        GamesLog().Error(message);
        levels.erase(level);
    }
}

} // namespace

const Fablegrove::Reward::IRewardData& GameLevel::Reward() const {
    // Static because a reference is returned and has to outlive the call.
    static const Fablegrove::Reward::RewardData none;
    return _reward ? *_reward : none;
}

// Both tables are cleaned, so after a read a level found in either one has a reward from the
// catalogue.
void Game::OnJsonRead() {
    DropLevelsWithoutReward(_levels, _id, "level");
    DropLevelsWithoutReward(_bonusLevels, _id, "bonus level");
}

bool Game::IsTempUnlocked() const {
    // Either one is enough: with one try left the game stays open after its time has run out.
    return TempUnlockTimeRunning() || _tempUnlockTries > 0;
}

bool Game::IsLocked() const {
    return !_isUnlocked && !IsTempUnlocked();
}

bool Game::UpdateState(bool isUnlocked, const Fablegrove::Common::LifeTime& tempUnlockEnd,
                       std::int32_t tempUnlockTries) {
    bool changed = false;
    if (_isUnlocked != isUnlocked) {
        _isUnlocked = isUnlocked;
        changed = true;
    }
    // A missing end counts as zero time left, so a first end that still has time to run is stored
    // and reported as a change.
    if (TimeLeft(_tempUnlockEnd) != tempUnlockEnd.TimeLeft()) {
        _tempUnlockEnd = tempUnlockEnd;
        changed = true;
    }
    if (_tempUnlockTries != tempUnlockTries) {
        _tempUnlockTries = tempUnlockTries;
        changed = true;
    }
    return changed;
}

const Fablegrove::Reward::IRewardData* Game::GetLevelReward(std::int32_t level, bool isBonusLevel) const {
    const auto& levels = isBonusLevel ? _bonusLevels : _levels;
    const auto entry = levels.find(level);
    // The pointer leads into this game's own table, so it must not be kept longer than the game.
    // Null means the table has no such level.
    return entry == levels.end() ? nullptr : &entry->second.Reward();
}

Fablegrove::Reward::RewardData Game::GetExtendedReward(std::int32_t level, bool isBonusLevel) const {
    if (isBonusLevel) {
        const auto* reward = GetLevelReward(level, true);
        if (!reward) {
            std::string message = "Skipped the extended reward of bonus level ";
            message += std::to_string(level);
            message += " of game ";
            message += _id;
            message += ": it has none";
            GamesLog().Error(message);
            return {};
        }
        return RewardExtensions::Merge({reward});
    }
    // Collects from the asked level up to and including the next one flagged as extended. With
    // levels 1 to 5 listed in order and only 3 flagged, level 2 merges 2 and 3, while level 4
    // meets no flag and merges 4 and 5. The walk follows the table's order, so it counts on the
    // catalogue listing levels in ascending order.
    std::vector<const Fablegrove::Reward::IRewardData*> collected;
    for (const auto& [number, entry] : _levels) {
        if (number < level) {
            continue;
        }
        // Added before the flag is tested, so the flagged level's own reward is part of the
        // result.
        collected.push_back(&entry.Reward());
        if (entry.HasExtendedReward()) {
            break;
        }
    }
    return RewardExtensions::Merge(collected);
}

Fablegrove::Reward::RewardData Game::GetWinReward(std::int32_t level, bool isBonusLevel, bool isMaxLevel) const {
    std::vector<const Fablegrove::Reward::IRewardData*> collected;
    if (const auto* reward = GetLevelReward(level, isBonusLevel); RewardExtensions::Exists(reward)) {
        collected.push_back(reward);
    }
    // The game's own reward comes on top of the level's when the last ordinary level is won; a
    // bonus level does not add it, even with isMaxLevel set.
    if (!isBonusLevel && isMaxLevel && RewardExtensions::Exists(&_reward)) {
        collected.push_back(&_reward);
    }
    return RewardExtensions::Merge(collected);
}

GameLookup::GameLookup(const std::vector<std::shared_ptr<Game>>& games) {
    for (const auto& game : games) {
        if (!game) {
            throw Platform::Core::ArgumentException("The games catalogue has an empty entry", "games");
        }
        // emplace keeps the first entry and reports false for a repeated id. The throw ends the
        // construction, so no half-filled lookup comes into use.
        if (!_gamesById.emplace(game->Id(), game).second) {
            throw Platform::Core::ArgumentException("The games catalogue lists the game id twice: " + game->Id(),
                                                    "games");
        }
    }
}

std::shared_ptr<Game> GameLookup::TryGet(std::string_view id) const {
    // The map is keyed by std::string and has no lookup by string_view, hence the temporary
    // string.
    const auto found = _gamesById.find(std::string(id));
    if (found == _gamesById.end()) {
        std::string message = "Failed to get game: ";
        message += id;
        GamesLog().Error(message);
        return nullptr;
    }
    return found->second;
}

GamesConfig GamesConfig::Copy() const {
    GamesConfig copy;
    copy.Games.reserve(Games.size());
    for (const auto& game : Games) {
        // An empty entry stays empty: the copy's lookup then refuses it as the original's would.
        copy.Games.push_back(game ? std::make_shared<Game>(*game) : nullptr);
    }
    // Built anew from the copied games; taking over the original's lookup would lead TryGetGame
    // back to the original's objects.
    copy.BuildLookup();
    return copy;
}

} // namespace Quillmoor::Fablegrove::Games

// One line for each record of the header that declares FG_JSON_FIELDS, placed after the namespace
// closes and so with full names.
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::GameLevel);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Game);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::GamesConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::GameState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::GamesState);
