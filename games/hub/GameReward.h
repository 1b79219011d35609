#pragma once

#include "board/merge/ItemValue.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

// What the games catalogue needs of a reward until the economy's reward record is there to take its
// place: the same JSON ("currency", "items", "gameUnlock"), whether there is anything in it, and the merge
// that joins a level's reward with the final one.

// A game opened for a while: for some minutes, for some launches, or both.
struct GameRewardUnlock {
    std::string GameId;
    std::int64_t TempUnlockMinutes = 0;
    std::int32_t TempUnlockTries = 0;

    bool IsTempUnlocked() const { return TempUnlockMinutes > 0 || TempUnlockTries > 0; }

    friend bool operator==(const GameRewardUnlock&, const GameRewardUnlock&) = default;

    FG_JSON_FIELDS(GameRewardUnlock, FG_FIELD(GameId), FG_FIELD(TempUnlockMinutes), FG_FIELD(TempUnlockTries))
};

struct GameReward {
    std::vector<Balance::CurrencyValue> Currency;
    std::vector<std::shared_ptr<Fablegrove::Merge::ItemValue>> Items;
    std::vector<GameRewardUnlock> GameUnlock;

    // Holds a currency, an item or a game unlock.
    bool Exists() const { return !Currency.empty() || !Items.empty() || !GameUnlock.empty(); }

    // One reward from several: currencies summed per type, items per id, and per game the longest unlock
    // (the most minutes and the most tries), each in the order of first appearance. None gives an empty
    // reward; a null entry is an argument error.
    static GameReward Merge(std::span<const GameReward* const> rewards);

    FG_JSON_FIELDS(GameReward, FG_FIELD(Currency), FG_FIELD(Items), FG_FIELD(GameUnlock))
};

} // namespace Quillmoor::Fablegrove::Games
