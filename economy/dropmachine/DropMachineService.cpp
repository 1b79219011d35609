/*
 * Spends energy and turns it into one item on the board. A request runs in the service's scope:
 * DropItemsAsync wraps DropAsync, which checks the preconditions, takes the price, picks a
 * variant, spawns it, records the drop and then waits for the flight. The order matters because
 * the steps before the first wait settle the drop, while what follows only shows and reports it.
 * The chosen cell travels back through a shared integer, which stays -1 until an item is on the
 * board, so the wrapper can tell a drop cut off in flight from one that never happened.
 */
#include "economy/dropmachine/DropMachineService.h"

#include "board/merge/IItemGroup.h"
#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeAnalytics.h"
#include "framework/analytics/AnalyticsTools.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/WeightedExtensions.h"
#include "framework/logging/LogManager.h"
#include "platform/json/Json.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <utility>

namespace Quillmoor::Fablegrove::DropMachine {

using Analytics::AnalyticsProperties;
namespace AnalyticsTools = Analytics::AnalyticsTools;
using Analytics::AnalyticsValue;
using Balance::CurrencyType;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

namespace {

// The HUD's hold on its copy of the balance for the whole of one drop, released however the drop ends.
class HudHold {
public:
    // The HUD is optional, so a null pointer makes the whole hold a no-op.
    explicit HudHold(std::shared_ptr<Hud::IHudService> hud) : _hud(std::move(hud)) {
        if (_hud) {
            _hud->SetSyncActive(false);
        }
    }
    // Runs when the coroutine's locals are destroyed, so an early return, a failure or a
    // cancellation gives the balance back to the HUD as well.
    ~HudHold() {
        if (_hud) {
            _hud->SetSyncActive(true);
        }
    }
    // A copy would switch the sync back on when it died, while the first hold still counts on it
    // being off.
    HudHold(const HudHold&) = delete;
    HudHold& operator=(const HudHold&) = delete;

private:
    std::shared_ptr<Hud::IHudService> _hud;
};

} // namespace

DropMachineService::DropMachineService(std::shared_ptr<DropMachineModel> dropMachineModel,
                                       std::shared_ptr<IDropMachineNetworkService> dropMachineNetworkService,
                                       std::shared_ptr<Merge::MergeModel> mergeModel,
                                       std::shared_ptr<Merge::MergeService> mergeService,
                                       std::shared_ptr<Balance::BalanceService> balanceService,
                                       std::shared_ptr<Hud::IHudService> hudService,
                                       std::shared_ptr<Scenario::IMergeRandom> mergeRandom,
                                       std::shared_ptr<FieldKeeper::IDropMachineKeeperService> dropMachineKeeperService)
    : _dropMachineModel(std::move(dropMachineModel)), _dropMachineNetworkService(std::move(dropMachineNetworkService)),
      _mergeModel(std::move(mergeModel)), _mergeService(std::move(mergeService)),
      _balanceService(std::move(balanceService)), _hudService(std::move(hudService)),
      _mergeRandom(std::move(mergeRandom)), _dropMachineKeeperService(std::move(dropMachineKeeperService)),
      _log(LogManager::GetLogger(LogChannels::Merge)) {}

// Without variants the active chains become an empty list and the model holds no variants, which
// makes DropAsync stop before it spends anything.
void DropMachineService::SetDropVariants(std::optional<Merge::ItemDropVariantList> dropVariants) {
    std::vector<std::shared_ptr<const Merge::IItemGroup>> groups;
    for (const auto& variant : dropVariants ? *dropVariants : Merge::ItemDropVariantList()) {
        const auto item = variant ? variant->DropState() : nullptr;
        std::shared_ptr<const Merge::IItemConfig> config;
        // Null variants, variants without a drop state, ids unknown to the model and items that
        // are not plain ones add no chain. They still reach the model, because the list is stored
        // unfiltered.
        if (!item || !_mergeModel->TryGetItemConfig(item->Id(), config) || !Merge::ItemExtensions::IsItem(config.get())) {
            continue;
        }
        auto group = _mergeModel->GetItemGroup(item->Id());
        // Chains are compared by pointer and kept in first-seen order: variants from chains A, A,
        // B give the list A, B.
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) {
            groups.push_back(std::move(group));
        }
    }
    _mergeModel->SetActiveItemGroups(groups);
    _dropMachineModel->SetDropVariants(std::move(dropVariants));
}

// Returns without waiting for the drop; a failure that escapes the task goes to the log.
void DropMachineService::DropItems(ScreenPath fromScreenPath, float animationDelay, CancellationToken cancellationToken) {
    Scope()
        .Start(&DropMachineService::DropItemsAsync, this, std::move(fromScreenPath), animationDelay,
               std::move(cancellationToken))
        .Forget(_log);
}

Task<> DropMachineService::DropItemsAsync(ScreenPath fromScreenPath, float animationDelay,
                                          CancellationToken cancellationToken) {
    // Either the service's end or the caller's token stops the drop. The source has to outlive the
    // awaited task, so it is disposed last.
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(CancelWithService(), cancellationToken);
    const HudHold hold(_hudService);
    auto cell = std::make_shared<std::int32_t>(-1);
    auto dropping = Platform::Tasks::Try(&DropMachineService::DropAsync, this, std::move(fromScreenPath),
                                         animationDelay, linked.Token(), cell);
    // Outcome hands back a failure or cancellation as a value instead of throwing it, so the
    // clean-up below still runs.
    const auto dropped = co_await Platform::Tasks::Outcome(dropping);
    if (dropped.IsFaulted()) {
        _log.Exception(dropped.Error());
    }
    // With the cell still at -1 there is no item to redraw, and -1 must not reach UpdateItems as a
    // cell.
    if ((dropped.IsFaulted() || dropped.IsCanceled()) && *cell >= 0) {
        // The item stays on its cell, recorded; the views show it without its flight.
        _mergeService->UpdateItems({*cell});
    }
    linked.Dispose();
}

// The early exits up to the energy payment leave balance, board and record untouched. After the
// payment, a drop that finds no item has to return the same price.
Task<> DropMachineService::DropAsync(ScreenPath fromScreenPath, float animationDelay,
                                     CancellationToken cancellationToken, std::shared_ptr<std::int32_t> cell) {
    const auto& variants = _dropMachineModel->DropVariants();
    const std::int64_t price = _dropMachineModel->EnergyPrice();
    // The free cell is checked before paying, so a full board costs nothing. A price below 1 means
    // there is no drop to sell.
    if (!variants || _mergeModel->FreeCellsCount() < 1 || price < 1) {
        co_return;
    }
    // Pays before the pick; when the balance refuses, the drop ends with nothing to undo.
    if (!_balanceService->TryUseCurrencyValue(CurrencyType::Energy, price)) {
        co_return;
    }
    // The keeper works on a copy, so its reweighting holds for this drop alone and the model's
    // variants keep their weights.
    FieldKeeper::DropVariantList list(variants->begin(), variants->end());
    if (_dropMachineKeeperService) {
        list = _dropMachineKeeperService->ApplyToMachineDrop(list);
    }
    // This draw has to stay ahead of the spawn, which draws the cell: swapping them would give a
    // different item and cell for the same seed.
    const auto picked = Common::WeightedExtensions::GetWeightedRandom(
        list, [this](std::int32_t min, std::int32_t max) { return _mergeRandom->GetRandomRange(min, max); });
    const auto drop = picked ? picked->DropState() : nullptr;
    if (drop) {
        *cell = _mergeService->SpawnItemToRandomCell(*drop);
    }
    if (*cell < 0) {
        // Nothing dropped and nothing is recorded, so the server charges nothing: neither does the game.
        _log.Warning(fmt::format("The drop machine dropped nothing; {} energy given back", price));
        // Must be the same amount that was taken above, so the balance ends where it started.
        _balanceService->AdjustCurrencyValue(CurrencyType::Energy, price);
        co_return;
    }
    // Recorded before the first wait, so a flight cancelled later cannot leave the item on the
    // board without its operation.
    _dropMachineNetworkService->Drop(*cell);
    // Looked up before the flight, because the cell may hold something else once the wait is over.
    // The index is valid here since negative cells have already returned.
    const auto item = (*_mergeModel->Field())[static_cast<std::size_t>(*cell)];
    auto animation = PerformDropAnimationAsync(*cell, std::move(fromScreenPath), animationDelay, cancellationToken);
    co_await animation;
    SendItemDropped(price, *item);
}

// Waits out the delay, then flies the item in; the same token can end either wait.
Task<> DropMachineService::PerformDropAnimationAsync(std::int32_t cell, ScreenPath fromScreenPath, float animationDelay,
                                                     CancellationToken cancellationToken) {
    // Seconds become whole milliseconds by rounding. A float 0.7 is slightly below 0.7, so cutting
    // off the fraction would give 699 where rounding gives 700.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(static_cast<double>(animationDelay) * 1000.));
    auto delay = Platform::Tasks::Delay(milliseconds, cancellationToken);
    co_await delay;
    auto flight = _mergeService->AnimateItemSpawn({cell}, std::move(fromScreenPath), cancellationToken);
    co_await flight;
}

// The delta is negative because energy was spent: a price of 5 is sent as -5. The blocker's level
// is added for that modifier alone.
void DropMachineService::SendItemDropped(std::int64_t price, const Merge::IItemState& item) const {
    AnalyticsProperties dropped;
    dropped["Energy"] = AnalyticsValue();
    dropped["EnergyDelta"] = -price;
    Merge::MergeAnalytics::AddProgressKeys(dropped);
    dropped[AnalyticsTools::FormatProperty("Item", 1)] = item.Id();
    dropped[AnalyticsTools::FormatProperty("Modifier", 1)] = std::string(Platform::Json::EnumToString(item.Modifier()));
    if (item.Modifier() == Merge::ItemModifier::Blocker) {
        dropped["ModifierLevel"] = item.ModifierLevel();
    }
    AnalyticsService()->SendEvent("ItemDropped", dropped);
}

} // namespace Quillmoor::Fablegrove::DropMachine
