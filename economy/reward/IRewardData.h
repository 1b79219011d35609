#pragma once

#include "board/merge/ItemValue.h"
#include "economy/games/GameUnlockReward.h"
#include "framework/balance/CurrencyValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Reward {

// A reward as the dialogs, quests, builder, store and games read it: currency amounts, temporary unlocks of
// mini-games and items for the bag.
class IRewardData {
public:
    using CurrencyList = std::vector<Balance::CurrencyValue>;
    using GameUnlockList = std::vector<Games::GameUnlockReward>;
    using ItemList = std::vector<std::shared_ptr<Merge::ItemValue>>;

    virtual ~IRewardData() = default;

    // Each is none when the reward has no such list at all, which is not the same as an empty one.
    virtual const std::optional<CurrencyList>& Currency() const = 0;
    virtual const std::optional<GameUnlockList>& GameUnlock() const = 0;
    virtual const std::optional<ItemList>& Items() const = 0;

    // 0 for an absent list.
    std::int32_t CurrencyCount() const { return CountOf(Currency()); }
    std::int32_t GameUnlockCount() const { return CountOf(GameUnlock()); }
    std::int32_t ItemsCount() const { return CountOf(Items()); }
    // The list is there and holds something.
    bool HasCurrency() const { return CurrencyCount() > 0; }
    bool HasGameUnlock() const { return GameUnlockCount() > 0; }
    bool HasItems() const { return ItemsCount() > 0; }

private:
    template <class T>
    static std::int32_t CountOf(const std::optional<std::vector<T>>& list) {
        return list ? static_cast<std::int32_t>(list->size()) : 0;
    }
};

} // namespace Quillmoor::Fablegrove::Reward
