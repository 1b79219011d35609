/*
 * Fetches, applies and presents rewards. ProcessReward runs a chain in the service's scope: the
 * network service fetches the reply, then PresentRewardAsync adopts its balance and bag and shows
 * a dialog if there is a reward to show. The CollectRewards overloads apply a reward either entry
 * by entry on the client or as the state the server sent.
 */
#include "economy/reward/RewardService.h"

#include "economy/balance/BalanceExtensions.h"
#include "economy/hud/HudSyncHold.h"
#include "economy/reward/GenericRewardDialogView.h"
#include "economy/reward/RewardExtensions.h"
#include "presentation/dialogs/DialogWaits.h"
#include "framework/logging/LogManager.h"

#include <utility>

namespace Quillmoor::Fablegrove::Reward {

using Platform::Tasks::Task;

RewardService::RewardService(std::shared_ptr<RewardNetworkService> networkService,
                             std::shared_ptr<Balance::BalanceService> balanceService,
                             std::shared_ptr<Dialogs::IDialogService> dialogService,
                             std::shared_ptr<Hud::IHudService> hudService,
                             std::shared_ptr<Inventory::InventoryModel> inventoryModel)
    : _log(LogManager::GetLogger(LogChannels::Balance)), _networkService(std::move(networkService)),
      _balanceService(std::move(balanceService)), _dialogService(std::move(dialogService)),
      _hudService(std::move(hudService)), _inventoryModel(std::move(inventoryModel)) {}

// Picks the dialog by the reward's content. Energy 5 and Energy 10 merge into one entry and get
// the energy dialog; Energy 5 with Hard 1 leaves two entries and gets the generic one, as does any
// reward with items or unlocks.
const char* RewardService::DialogAddress(const IRewardData& reward) {
    if (reward.HasCurrency() && !reward.HasItems() && !reward.HasGameUnlock()) {
        // HasCurrency was checked above, so the optional holds a list and may be dereferenced.
        const auto merged = Balance::BalanceExtensions::MergeDistinct(&*reward.Currency());
        if (merged.size() == 1) {
            switch (merged.front().Type()) {
            case Balance::CurrencyType::Energy:
                return EnergyRewardDialogAddress;
            case Balance::CurrencyType::Hard:
                return HardRewardDialogAddress;
            default:
                break;
            }
        }
    }
    return GenericRewardDialogAddress;
}

void RewardService::CollectRewards(const IRewardData& reward) {
    if (!RewardExtensions::Exists(&reward)) {
        return;
    }
    if (reward.HasCurrency()) {
        for (const auto& currency : *reward.Currency()) {
            // Entries are applied one by one without merging. If one throws, the earlier ones stay
            // applied and no item is added.
            _balanceService->AdjustCurrencyValue(currency);
        }
    }
    if (reward.HasItems()) {
        for (const auto& item : *reward.Items()) {
            // The list holds shared pointers, and a null entry is skipped.
            if (item) {
                _inventoryModel->AddItem(item->Id(), item->Count());
            }
        }
    }
}

void RewardService::CollectRewards(const ARewardResult& result) {
    if (result.Balance) {
        _balanceService->UpdateBalanceState(*result.Balance);
    }
    if (result.Inventory) {
        _inventoryModel->SetData(result.Inventory->Items);
    }
}

void RewardService::ProcessReward(const std::string& rewardId) {
    ProcessRewardAsync(rewardId).Forget();
}

Task<> RewardService::ProcessRewardAsync(std::string rewardId) {
    return Scope().Start(&RewardService::ProcessRewardCoreAsync, this, std::move(rewardId));
}

Task<> RewardService::ProcessRewardCoreAsync(std::string rewardId) {
    auto request = _networkService->GetRewardAsync(std::move(rewardId), CancelWithService());
    // Shared because the adopt callback keeps its own reference to the response while the
    // presenting task runs.
    const auto response = std::make_shared<const GetRewardResponse>(co_await request);
    // The callback is passed even when Reward is null, so the balance and bag of such a reply are
    // still taken.
    auto present = PresentRewardAsync(response->Reward, [this, response] { CollectRewards(*response); });
    co_await present;
}

Task<> RewardService::PresentRewardAsync(std::shared_ptr<const IRewardData> reward, std::function<void()> adopt) {
    return Scope().Start(&RewardService::PresentRewardCoreAsync, this, std::move(reward), std::move(adopt));
}

Task<> RewardService::PresentRewardCoreAsync(std::shared_ptr<const IRewardData> reward, std::function<void()> adopt) {
    // Taken before the balance changes and released on every way out, this frame's teardown included.
    Hud::HudSyncHold hold(_hudService);
    // Runs before the content check and before the dialog opens. An empty callback is allowed, and
    // an exception from it means no dialog is shown.
    if (adopt) {
        adopt();
    }
    if (!RewardExtensions::Exists(reward.get())) {
        co_return;
    }
    const std::string address = DialogAddress(*reward);
    auto handle = _dialogService->ShowDialog<GenericRewardDialogView>(reward, {}, address);
    if (!handle) {
        std::string message = "Failed to show the reward dialog ";
        message += address;
        _log.Error(message);
        co_return;
    }
    // Waiting here keeps the hold in scope until the dialog is disposed or the service cancels.
    auto disposed = Dialogs::WaitForDisposeOrCancelAsync(std::move(handle), CancelWithService());
    co_await disposed;
}

} // namespace Quillmoor::Fablegrove::Reward
