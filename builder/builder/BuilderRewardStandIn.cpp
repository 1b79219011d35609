/*
 * Applies a collect reply straight to the local balance and inventory models.
 */
#include "builder/builder/BuilderRewardStandIn.h"

#include "builder/builder/BuilderResponses.h"
#include "economy/balance/BalanceModel.h"
#include "economy/inventory/InventoryModel.h"

namespace Quillmoor::Fablegrove::Builder {

BuilderRewardStandIn::BuilderRewardStandIn(std::shared_ptr<Balance::BalanceModel> balanceModel,
                                           std::shared_ptr<Inventory::InventoryModel> inventoryModel)
    : _balanceModel(std::move(balanceModel)), _inventoryModel(std::move(inventoryModel)) {}

void BuilderRewardStandIn::CollectRewards(const CollectLocationRewardsResponse& result) {
    // The two parts are checked separately, so a reply with only one of them leaves the other
    // model untouched.
    if (result.Balance) {
        // The false argument is what keeps this update unforced.
        _balanceModel->UpdateBalanceState(*result.Balance, false);
    }
    if (result.Inventory) {
        _inventoryModel->SetData(result.Inventory->Items);
    }
}

} // namespace Quillmoor::Fablegrove::Builder
