/*
 * Turns a reward record into typed lists and pays it out to a player's ledger, bag and "games"
 * section. Read checks the whole record and throws before anything is granted, so GrantTo takes
 * currency values and item counts as already found positive. RewardResult gives the state as it
 * stands, so it is called after the payout.
 */
#include "tools/localserver/Rewards.h"

#include <limits>

namespace Fablegrove::LocalServer {

namespace {
// A missing list and a null one both read as empty. The empty one is static because a reference to
// it leaves the function.
const Json& ListOr(const Json& json, const char* name) {
    static const Json empty = Json::array();
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) {
        return empty;
    }
    if (!it->is_array()) {
        throw BadRequest(std::string("\"") + name + "\" must be a list");
    }
    return *it;
}
} // namespace

Reward Reward::Read(const Json& json) {
    RequireObject(json, "a reward");
    Reward reward;
    reward.wire = json;
    for (const auto& entry : ListOr(json, "currency")) {
        RequireObject(entry, "a currency entry");
        const auto currency = RequireCurrency(entry, "type");
        const auto value = RequireInteger(entry, "value");
        if (value <= 0) {
            throw BadRequest("a currency entry's \"value\" must be positive");
        }
        reward.currency.emplace_back(currency, value);
    }
    for (const auto& entry : ListOr(json, "items")) {
        RequireObject(entry, "an item entry");
        const auto count = RequireInteger(entry, "count");
        // Checked while still 64 bits wide: 2147483647 passes, 2147483648 is refused here instead
        // of wrapping in the cast below.
        if (count <= 0 || count > std::numeric_limits<std::int32_t>::max()) {
            throw BadRequest("an item entry's \"count\" must be a positive 32-bit number");
        }
        reward.items.emplace_back(RequireText(entry, "id"), static_cast<std::int32_t>(count));
    }
    for (const auto& entry : ListOr(json, "gameUnlock")) {
        RequireObject(entry, "a game unlock");
        GameUnlock unlock{RequireText(entry, "gameId"), IntegerOr(entry, "tempUnlockMinutes", 0),
                          static_cast<std::int32_t>(IntegerOr(entry, "tempUnlockTries", 0))};
        reward.gameUnlock.push_back(std::move(unlock));
    }
    return reward;
}

void Reward::GrantTo(Ledger& ledger, Bag& bag, Json& games, Millis now) const {
    for (const auto& [currency, value] : currency) {
        ledger.Grant(currency, value);
    }
    for (const auto& [id, count] : items) {
        bag.Add(id, count);
    }
    // The emptiness test comes first, so a reward without unlocks leaves `games` as it is.
    // Otherwise an "unlocks" that is no list is replaced, since push_back below needs one.
    if (!gameUnlock.empty() && !games["unlocks"].is_array()) {
        games["unlocks"] = Json::array();
    }
    for (const auto& unlock : gameUnlock) {
        // Appended without looking for the same game, so granting twice leaves two entries.
        games["unlocks"].push_back(Json{{"gameId", unlock.gameId},
                                        {"tempUnlockMinutes", unlock.tempUnlockMinutes},
                                        {"tempUnlockTries", unlock.tempUnlockTries},
                                        {"grantedAt", ToIso(now)}});
    }
}

Json RewardResult(const Ledger& ledger, const Bag& bag) {
    return Json{{"balance", ledger.Wire()}, {"inventory", bag.Wire()}};
}

} // namespace Fablegrove::LocalServer
