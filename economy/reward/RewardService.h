#pragma once

#include "economy/balance/BalanceService.h"
#include "economy/hud/IHudService.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/reward/IRewardService.h"
#include "economy/reward/RewardNetworkService.h"
#include "flow/reward/IRewardProcessor.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/IDialogHandle.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Reward {

// Grants rewards (IRewardService) and fetches a reward by id, adopts it and shows it in its reward dialog
// while the HUD holds the old values back until the dialog has flown the new ones in.
class RewardService final : public Common::AService, public IRewardService, public IRewardProcessor {
public:
    using Interfaces =
        Platform::Di::Types<IRewardService, IRewardProcessor, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<RewardNetworkService, Balance::BalanceService, Dialogs::IDialogService,
                                       Hud::IHudService, Inventory::InventoryModel>;

    static constexpr const char* GenericRewardDialogAddress = "GenericRewardDialog";
    static constexpr const char* EnergyRewardDialogAddress = "EnergyRewardDialog";
    static constexpr const char* HardRewardDialogAddress = "HardRewardDialog";

    RewardService(std::shared_ptr<RewardNetworkService> networkService,
                  std::shared_ptr<Balance::BalanceService> balanceService,
                  std::shared_ptr<Dialogs::IDialogService> dialogService, std::shared_ptr<Hud::IHudService> hudService,
                  std::shared_ptr<Inventory::InventoryModel> inventoryModel);

    // The dialog that shows the reward: the Energy or the Hard one for a reward of nothing but that one
    // currency (in any number of entries), the generic one for everything else.
    static const char* DialogAddress(const IRewardData& reward);

    void CollectRewards(const IRewardData& reward) override;
    void CollectRewards(const ARewardResult& result) override;

    // Starts ProcessRewardAsync; its failure is not caught here and goes to the report of forgotten tasks.
    void ProcessReward(const std::string& rewardId) override;
    // Fetches the reward (a failure or cancellation ends it before anything changed), then holds the HUD,
    // adopts the reply and, when it holds a reward, waits until its dialog is gone. The hold ends on every
    // way out, the service's disposal included.
    Platform::Tasks::Task<> ProcessRewardAsync(std::string rewardId);
    // Under a hold of the HUD: `adopt` changes the balance and the bag, then the reward's dialog (when it
    // has content) flies the change in and this waits until the dialog is gone or the service ends.
    Platform::Tasks::Task<> PresentRewardAsync(std::shared_ptr<const IRewardData> reward, std::function<void()> adopt);

private:
    Platform::Tasks::Task<> ProcessRewardCoreAsync(std::string rewardId);
    Platform::Tasks::Task<> PresentRewardCoreAsync(std::shared_ptr<const IRewardData> reward,
                                                   std::function<void()> adopt);
    Log _log;
    std::shared_ptr<RewardNetworkService> _networkService;
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Hud::IHudService> _hudService;
    std::shared_ptr<Inventory::InventoryModel> _inventoryModel;
};

} // namespace Quillmoor::Fablegrove::Reward
