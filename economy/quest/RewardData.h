#pragma once

#include "board/merge/ItemValue.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

// A mini-game opened for a while by a reward: for some minutes, for some launches, or both.
struct GameUnlockReward {
    std::string GameId;
    std::int64_t TempUnlockMinutes = 0;
    std::int32_t TempUnlockTries = 0;

    FG_JSON_FIELDS(GameUnlockReward, FG_FIELD(GameId), FG_FIELD(TempUnlockMinutes), FG_FIELD(TempUnlockTries))
};

// What a completed quest pays: currency amounts, bag items and game unlocks, each list absent (not just
// empty) when the JSON has none. The same JSON as every reward of the game server ("currency", "items",
// "gameUnlock"); the economy's own reward record takes its place once the rewards are in the game.
struct RewardData {
    std::optional<std::vector<Balance::CurrencyValue>> Currency;
    std::optional<std::vector<std::shared_ptr<Merge::ItemValue>>> Items;
    std::optional<std::vector<GameUnlockReward>> GameUnlock;

    bool HasCurrency() const { return Currency && !Currency->empty(); }
    bool HasItems() const { return Items && !Items->empty(); }
    bool HasGameUnlock() const { return GameUnlock && !GameUnlock->empty(); }
    // Holds a currency, an item or a game unlock.
    bool Exists() const { return HasCurrency() || HasItems() || HasGameUnlock(); }

    FG_JSON_FIELDS(RewardData, FG_FIELD(Currency), FG_FIELD(Items), FG_FIELD(GameUnlock))
};

} // namespace Quillmoor::Fablegrove::Quest
