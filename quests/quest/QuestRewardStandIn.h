#pragma once

#include "economy/balance/BalanceService.h"
#include "economy/inventory/InventoryModel.h"
#include "platform/di/Types.h"
#include "quests/quest/IQuestRewardService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Quest {

// Grants a quest's reward the way the game's reward service will, until it is in the game: each currency
// amount onto the balance, each item into the bag, nothing for an empty reward.
class QuestRewardStandIn final : public IQuestRewardService {
public:
    using Interfaces = Platform::Di::Types<IQuestRewardService>;
    using Inject = Platform::Di::Types<Balance::BalanceService, Inventory::InventoryModel>;

    QuestRewardStandIn(std::shared_ptr<Balance::BalanceService> balanceService,
                       std::shared_ptr<Inventory::InventoryModel> inventoryModel)
        : _balanceService(std::move(balanceService)), _inventoryModel(std::move(inventoryModel)) {}

    void CollectRewards(const RewardData& reward) override;

private:
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Inventory::InventoryModel> _inventoryModel;
};

} // namespace Quillmoor::Fablegrove::Quest
