#pragma once

#include "builder/builder/IBuilderRewardService.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Balance {
class BalanceModel;
}
namespace Quillmoor::Fablegrove::Inventory {
class InventoryModel;
}

namespace Quillmoor::Fablegrove::Builder {

// Stands in for the reward service on the builder's side until the rewards are built: adopts the balance
// of a collect reply without forcing it (newer local currencies stay) and its bag.
class BuilderRewardStandIn final : public IBuilderRewardService {
public:
    using Interfaces = Platform::Di::Types<IBuilderRewardService>;
    using Inject = Platform::Di::Types<Balance::BalanceModel, Inventory::InventoryModel>;

    BuilderRewardStandIn(std::shared_ptr<Balance::BalanceModel> balanceModel,
                         std::shared_ptr<Inventory::InventoryModel> inventoryModel);

    void CollectRewards(const CollectLocationRewardsResponse& result) override;

private:
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<Inventory::InventoryModel> _inventoryModel;
};

} // namespace Quillmoor::Fablegrove::Builder
