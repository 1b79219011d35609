/*
 * Joins several rewards into one. Currencies and items are gathered into flat lists and merged by
 * their own helpers after the loop, while game unlocks are merged into the result as they are met.
 * The closing lines instantiate the JSON code for both record types.
 */
#include "games/hub/GameReward.h"

#include "board/merge/ItemExtensions.h"
#include "economy/balance/BalanceExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Games {

GameReward GameReward::Merge(std::span<const GameReward* const> rewards) {
    std::vector<Balance::CurrencyValue> currencies;
    std::vector<std::shared_ptr<Fablegrove::Merge::ItemValue>> items;
    GameReward merged;
    for (const auto* reward : rewards) {
        if (!reward) {
            throw Platform::Core::ArgumentNullException("rewards");
        }
        currencies.insert(currencies.end(), reward->Currency.begin(), reward->Currency.end());
        items.insert(items.end(), reward->Items.begin(), reward->Items.end());
        for (const auto& unlock : reward->GameUnlock) {
            auto same = std::find_if(merged.GameUnlock.begin(), merged.GameUnlock.end(),
                                     [&unlock](const GameRewardUnlock& entry) { return entry.GameId == unlock.GameId; });
            if (same == merged.GameUnlock.end()) {
                merged.GameUnlock.push_back(unlock);
            } else {
                // Minutes and tries take their maximum separately, so the result may mix two
                // sources: 30 minutes with 0 tries and 10 minutes with 3 tries become 30 minutes
                // with 3 tries, not 40 minutes.
                same->TempUnlockMinutes = std::max(same->TempUnlockMinutes, unlock.TempUnlockMinutes);
                same->TempUnlockTries = std::max(same->TempUnlockTries, unlock.TempUnlockTries);
            }
        }
    }
    merged.Currency = Balance::BalanceExtensions::MergeDistinct(currencies);
    merged.Items = Fablegrove::Merge::ItemExtensions::MergeDistinct(items);
    return merged;
}

} // namespace Quillmoor::Fablegrove::Games

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::GameRewardUnlock);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::GameReward);
