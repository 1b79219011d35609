#pragma once

#include "board/merge/ItemValue.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

// What a location, milestone or block gives: currency amounts and bag items, each list absent (not just
// empty) when the JSON has none. Written {"currency": [...], "items": [...]}, the shape every reward of the
// game server has; the economy's own reward record takes its place once the rewards are in the game.
struct RewardData {
    std::optional<std::vector<Balance::CurrencyValue>> Currency;
    std::optional<std::vector<std::shared_ptr<Merge::ItemValue>>> Items;

    bool HasCurrency() const { return Currency && !Currency->empty(); }
    bool HasItems() const { return Items && !Items->empty(); }

    FG_JSON_FIELDS(RewardData, FG_FIELD(Currency), FG_FIELD(Items))
};

} // namespace Quillmoor::Fablegrove::Builder
