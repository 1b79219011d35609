#pragma once

#include "tools/localserver/Bag.h"
#include "tools/localserver/Currency.h"
#include "tools/localserver/Json.h"
#include "tools/localserver/Ledger.h"
#include "tools/localserver/Time.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Fablegrove::LocalServer {

// A reward as the client reads RewardData: {"currency": [{"type", "value"}], "gameUnlock": [{"gameId",
// "tempUnlockMinutes", "tempUnlockTries"}], "items": [{"id", "count"}]}, every list optional.
struct Reward {
    struct GameUnlock {
        std::string gameId;
        std::int64_t tempUnlockMinutes = 0;
        std::int32_t tempUnlockTries = 0;
    };

    std::vector<std::pair<Currency, std::int64_t>> currency;
    std::vector<GameUnlock> gameUnlock;
    std::vector<std::pair<std::string, std::int32_t>> items;
    // The record as it was read, sent back to the client.
    Json wire;

    // Throws BadRequest saying what breaks the form: an unknown currency, an amount that is not positive,
    // an item without id.
    static Reward Read(const Json& json);

    // Currencies to the ledger (dust may make stars), items to the bag; game unlocks are kept in
    // `games` ("unlocks") for the games resource, which the client asks for the lock states.
    void GrantTo(Ledger& ledger, Bag& bag, Json& games, Millis now) const;
};

// {"balance": ..., "inventory": ...}: what every reply that changed the balance and the bag carries.
Json RewardResult(const Ledger& ledger, const Bag& bag);

} // namespace Fablegrove::LocalServer
