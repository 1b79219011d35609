/*
 * Spreads a reward's currencies and items over two lists of views, sizing each list before filling
 * it.
 */
#include "games/hub/GameRewardListView.h"

namespace Quillmoor::Fablegrove::Games {

void GameRewardListView::SetReward(const Fablegrove::Reward::IRewardData& reward) {
    // Called even when the reward has no currency, so that views left over from an earlier reward
    // are switched off.
    ValidateViewsCount(CurrencyViews, reward.CurrencyCount());
    if (reward.HasCurrency()) {
        const auto& currencies = *reward.Currency();
        for (std::size_t i = 0; i < currencies.size() && i < CurrencyViews.size(); ++i) {
            if (auto* view = CurrencyViews[i].Get()) {
                view->SetCurrencyValue(currencies[i]);
            }
        }
    }
    ValidateViewsCount(ItemViews, reward.ItemsCount());
    if (reward.HasItems()) {
        const auto& items = *reward.Items();
        // Bounded by both lists, since there may be fewer views than items.
        for (std::size_t i = 0; i < items.size() && i < ItemViews.size(); ++i) {
            if (auto* view = ItemViews[i].Get()) {
                view->SetData(items[i]);
            }
        }
    }
}

} // namespace Quillmoor::Fablegrove::Games
