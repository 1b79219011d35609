#pragma once

#include "economy/reward/IRewardData.h"
#include "platform/json/Json.h"

#include <optional>
#include <utility>

namespace Quillmoor::Fablegrove::Reward {

// The reward record of the wire: {"currency": [...], "gameUnlock": [...], "items": [...]}. A list missing
// from the JSON stays absent, so a reward that gives no items is told apart from one whose item list is
// empty.
class RewardData final : public IRewardData {
public:
    RewardData() = default;
    RewardData(std::optional<CurrencyList> currency, std::optional<GameUnlockList> gameUnlock,
               std::optional<ItemList> items)
        : _currency(std::move(currency)), _gameUnlock(std::move(gameUnlock)), _items(std::move(items)) {}

    const std::optional<CurrencyList>& Currency() const override { return _currency; }
    void SetCurrency(std::optional<CurrencyList> currency) { _currency = std::move(currency); }
    const std::optional<GameUnlockList>& GameUnlock() const override { return _gameUnlock; }
    void SetGameUnlock(std::optional<GameUnlockList> gameUnlock) { _gameUnlock = std::move(gameUnlock); }
    const std::optional<ItemList>& Items() const override { return _items; }
    void SetItems(std::optional<ItemList> items) { _items = std::move(items); }

private:
    std::optional<CurrencyList> _currency;
    std::optional<GameUnlockList> _gameUnlock;
    std::optional<ItemList> _items;

    FG_JSON_FIELDS(RewardData, FG_FIELD_NAMED(_currency, "currency"), FG_FIELD_NAMED(_gameUnlock, "gameUnlock"),
                   FG_FIELD_NAMED(_items, "items"))
};

} // namespace Quillmoor::Fablegrove::Reward
