/*
 * Pays a reward into the balance first and then into the inventory, one entry at a time; a part
 * that is absent is skipped, and so is a null item.
 */
#include "quests/quest/QuestRewardStandIn.h"

namespace Quillmoor::Fablegrove::Quest {

void QuestRewardStandIn::CollectRewards(const RewardData& reward) {
    if (reward.Currency) {
        for (const auto& currency : *reward.Currency) {
            _balanceService->AdjustCurrencyValue(currency);
        }
    }
    if (reward.Items) {
        for (const auto& item : *reward.Items) {
            if (item) {
                _inventoryModel->AddItem(item->Id(), item->Count());
            }
        }
    }
}

} // namespace Quillmoor::Fablegrove::Quest
