#pragma once

#include "economy/balance/BalanceState.h"
#include "economy/inventory/InventoryState.h"
#include "economy/reward/ARewardResult.h"
#include "framework/balance/CurrencyValue.h"
#include "games/hub/GameRecords.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// Requests and replies of the "games" resource.

struct GetGameDataResponse {
    GamesConfig Config;
    GamesState State;

    FG_JSON_FIELDS(GetGameDataResponse, FG_FIELD(Config), FG_FIELD(State))
};

// The id travels in the path; the request has no body.
struct LaunchGameRequest {
    std::string GameId;

    FG_JSON_FIELDS(LaunchGameRequest, FG_FIELD(GameId))
};

struct LaunchGameResponse {
    // After the launch price was charged.
    std::optional<Fablegrove::Balance::BalanceState> Balance;
    // The game's state after the launch (a launch on tries comes back with one try fewer).
    std::optional<GameState> Game;

    FG_JSON_FIELDS(LaunchGameResponse, FG_FIELD(Balance), FG_FIELD(Game))
};

struct LaunchGameBonusLevelRequest {
    std::string GameId;
    // The board cell of the used bonus-level item, and that item's id.
    std::int32_t CellIndex = -1;
    std::string ItemId;

    FG_JSON_FIELDS(LaunchGameBonusLevelRequest, FG_FIELD(GameId), FG_FIELD(CellIndex), FG_FIELD(ItemId))
};

struct ApplyBoosterRequest {
    Balance::CurrencyValue Price;

    FG_JSON_FIELDS(ApplyBoosterRequest, FG_FIELD(Price))
};

struct ApplyBoosterResponse {
    std::optional<Fablegrove::Balance::BalanceState> Balance;

    FG_JSON_FIELDS(ApplyBoosterResponse, FG_FIELD(Balance))
};

struct CompleteLevelRequest {
    std::string GameId;
    // The won level, 1-based.
    std::int32_t Level = 0;
    bool IsBonusLevel = false;
    bool IsMaxLevel = false;

    FG_JSON_FIELDS(CompleteLevelRequest, FG_FIELD(GameId), FG_FIELD(Level), FG_FIELD(IsBonusLevel),
                   FG_FIELD(IsMaxLevel))
};

// The balance and the bag after the level's reward was granted, as every reward-carrying reply has them.
struct CompleteLevelResponse : Fablegrove::Reward::ARewardResult {
    FG_JSON_FIELDS_WITH_BASE(CompleteLevelResponse, Fablegrove::Reward::ARewardResult)
};

struct UnlockGameRequest {
    std::string GameId;
    bool IsUnlocked = false;
    // 0: no time unlock.
    std::int64_t TempUnlockMinutes = 0;
    // Below 0: the tries stay as they are.
    std::int32_t TempUnlockTries = 0;

    FG_JSON_FIELDS(UnlockGameRequest, FG_FIELD(GameId), FG_FIELD(IsUnlocked), FG_FIELD(TempUnlockMinutes),
                   FG_FIELD(TempUnlockTries))
};

struct UnlockGameResponse {
    bool IsUnlocked = false;
    Platform::Core::DateTime TempUnlockEndTime = Platform::Core::DateTime::MinValue;
    std::int32_t TempUnlockTries = 0;

    FG_JSON_FIELDS(UnlockGameResponse, FG_FIELD(IsUnlocked), FG_FIELD(TempUnlockEndTime), FG_FIELD(TempUnlockTries))
};

struct ResetGameStateRequest {
    // None or empty: every game.
    std::optional<std::string> GameId;

    FG_JSON_FIELDS(ResetGameStateRequest, FG_FIELD(GameId))
};

struct ResetGameStateResponse {
    GamesConfig Config;
    GamesState State;

    FG_JSON_FIELDS(ResetGameStateResponse, FG_FIELD(Config), FG_FIELD(State))
};

} // namespace Quillmoor::Fablegrove::Games
