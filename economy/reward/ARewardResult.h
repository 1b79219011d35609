#pragma once

#include "economy/balance/BalanceState.h"
#include "economy/inventory/InventoryState.h"
#include "platform/json/Json.h"

#include <optional>

namespace Quillmoor::Fablegrove::Reward {

// The base of every server reply that carries the player's balance and bag after the server granted
// something: a fetched reward, a virtual purchase, a completed mini-game level, collected location rewards.
// Either part stays absent when the reply leaves it out.
struct ARewardResult {
    std::optional<Fablegrove::Balance::BalanceState> Balance;
    std::optional<Fablegrove::Inventory::InventoryState> Inventory;

    FG_JSON_FIELDS(ARewardResult, FG_FIELD_NAMED(Balance, "balance"), FG_FIELD_NAMED(Inventory, "inventory"))
};

} // namespace Quillmoor::Fablegrove::Reward
