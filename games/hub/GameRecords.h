#pragma once

#include "economy/reward/RewardData.h"
#include "framework/balance/CurrencyValue.h"
#include "framework/common/bases/LifeTime.h"
#include "games/hub/IGame.h"
#include "games/hub/IGameLevel.h"
#include "platform/core/DateTime.h"
#include "platform/core/OrderedMap.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

// The games catalogue and the player's games state, as the game server sends them.

class GameLevel final : public IGameLevel {
public:
    bool HasExtendedReward() const override { return _hasExtendedReward; }
    const Fablegrove::Reward::IRewardData& Reward() const override;
    // The catalogue gave the entry a reward; a game drops the entries without one when it is read.
    bool HasReward() const { return _reward.has_value(); }

private:
    bool _hasExtendedReward = false;
    std::optional<Fablegrove::Reward::RewardData> _reward;

    FG_JSON_FIELDS(GameLevel, FG_FIELD_NAMED(_hasExtendedReward, "hasExtendedReward"), FG_FIELD_NAMED(_reward, "reward"))
};

// Level number (1-based) to its entry, in the order the catalogue lists them.
using GameLevels = Platform::Core::OrderedMap<std::int32_t, GameLevel>;

class Game final : public IGame {
public:
    const std::string& Id() const override { return _id; }
    bool IsUnlocked() const override { return _isUnlocked; }
    const std::string& IconAsset() const override { return _iconAsset; }
    const std::string& GameAsset() const override { return _gameAsset; }
    const std::optional<Balance::CurrencyValue>& LaunchPrice() const override { return _launchPrice; }
    std::int32_t Priority() const override { return _priority; }
    const Fablegrove::Reward::IRewardData& Reward() const override { return _reward; }
    const GameLevels& Levels() const { return _levels; }
    const GameLevels& BonusLevels() const { return _bonusLevels; }

    const std::optional<Fablegrove::Common::LifeTime>& TempUnlockEnd() const override { return _tempUnlockEnd; }
    std::int32_t TempUnlockTries() const override { return _tempUnlockTries; }
    bool IsTempUnlocked() const override;
    bool IsLocked() const override;

    // Takes each value that differs from the one held and says whether any did. Ends are compared by the
    // time left, so a new end in the past does not replace one in the past.
    bool UpdateState(bool isUnlocked, const Fablegrove::Common::LifeTime& tempUnlockEnd, std::int32_t tempUnlockTries);

    const Fablegrove::Reward::IRewardData* GetLevelReward(std::int32_t level, bool isBonusLevel) const override;
    Fablegrove::Reward::RewardData GetExtendedReward(std::int32_t level, bool isBonusLevel) const override;
    Fablegrove::Reward::RewardData GetWinReward(std::int32_t level, bool isBonusLevel, bool isMaxLevel) const override;

private:
    bool TempUnlockTimeRunning() const { return _tempUnlockEnd && !_tempUnlockEnd->Expired(); }
    // Level entries without a reward are logged and left out of the tables.
    void OnJsonRead();

    std::string _id;
    bool _isUnlocked = false;
    std::string _iconAsset;
    std::string _gameAsset;
    std::optional<Balance::CurrencyValue> _launchPrice;
    std::int32_t _priority = 0;
    GameLevels _levels;
    GameLevels _bonusLevels;
    Fablegrove::Reward::RewardData _reward;
    // The player's state, from the games state rather than the catalogue.
    std::optional<Fablegrove::Common::LifeTime> _tempUnlockEnd;
    std::int32_t _tempUnlockTries = 0;

    FG_JSON_FIELDS(Game, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_isUnlocked, "isUnlocked"),
                   FG_FIELD_NAMED(_iconAsset, "iconAsset"), FG_FIELD_NAMED(_gameAsset, "gameAsset"),
                   FG_FIELD_NAMED(_launchPrice, "launchPrice"), FG_FIELD_NAMED(_priority, "priority"),
                   FG_FIELD_NAMED(_levels, "levels"), FG_FIELD_NAMED(_bonusLevels, "bonusLevels"),
                   FG_FIELD_NAMED(_reward, "reward"))
};

// Games by id. Built from a list without empty entries or repeated ids; either is an argument error.
class GameLookup {
public:
    GameLookup() = default;
    explicit GameLookup(const std::vector<std::shared_ptr<Game>>& games);

    // The game of that id, or null with the error "Failed to get game: <id>".
    std::shared_ptr<Game> TryGet(std::string_view id) const;

private:
    std::unordered_map<std::string, std::shared_ptr<Game>> _gamesById;
};

class GamesConfig {
public:
    // In the server's order.
    std::vector<std::shared_ptr<Game>> Games;

    // The game of that id, or null with the error "Failed to get game: <id>".
    std::shared_ptr<Game> TryGetGame(std::string_view id) const { return _lookup.TryGet(id); }
    // Builds the lookup by id after Games was set in code; a duplicate id or an empty entry is an argument
    // error and leaves the lookup as it was.
    void BuildLookup() { _lookup = GameLookup(Games); }
    // New game objects with the same values, so the copy can change without touching this catalogue.
    GamesConfig Copy() const;

private:
    void OnJsonRead() { BuildLookup(); }

    GameLookup _lookup;

    FG_JSON_FIELDS(GamesConfig, FG_FIELD_NAMED(Games, "games"))
};

struct GameState {
    bool IsUnlocked = false;
    // UTC; the minimum date when there is no time unlock.
    Platform::Core::DateTime TempUnlockEndTime = Platform::Core::DateTime::MinValue;
    std::int32_t TempUnlockTries = 0;

    FG_JSON_FIELDS(GameState, FG_FIELD_NAMED(IsUnlocked, "isUnlocked"),
                   FG_FIELD_NAMED(TempUnlockEndTime, "tempUnlockEndTime"),
                   FG_FIELD_NAMED(TempUnlockTries, "tempUnlockTries"))
};

struct GamesState {
    // Game id to its state, in the order received.
    Platform::Core::OrderedMap<std::string, GameState> Games;

    FG_JSON_FIELDS(GamesState, FG_FIELD_NAMED(Games, "games"))
};

} // namespace Quillmoor::Fablegrove::Games
