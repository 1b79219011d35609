/*
 * Carries out what can be done to the merge board: merging, applying boosters, moving, using,
 * selling, unlocking, spawning and opening timed bubbles. DragItem tries a merge, then a booster,
 * then a move, and the first that takes effect ends the drag. The board itself lives in the shared
 * MergeModel; a player action changes its cells first and then notifies the model's listeners,
 * with a record to the network service in between for merges, boosters, moves, consumables, sales
 * and unlocks. Bubbles are checked on a one-second tick that starts with Initialize, and again
 * after UpdateState replaces the board.
 */
#include "economy/merge/MergeService.h"

#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeAnalytics.h"
#include "board/merge/MergeFieldTools.h"
#include "economy/balance/BalanceExtensions.h"
#include "framework/analytics/AnalyticsTools.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/WeightedExtensions.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"

#include <exception>
#include <fmt/format.h>
#include <utility>

namespace Quillmoor::Fablegrove::Merge {

using Analytics::AnalyticsProperties;
namespace AnalyticsTools = Analytics::AnalyticsTools;
using Analytics::AnalyticsValue;
using FieldKeeper::DropVariantList;
using Platform::Core::DateTime;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// One blocker next to a merge that lost a level and is still a blocker, as "ItemMerged" lists it.
struct ActivatedBlocker {
    std::int32_t Position = -1;
    std::string Id;
    // The level after the loss: TryMerge reads it from the cell once the lowered copy is in place.
    std::int32_t ToModifierLevel = 0;

    FG_JSON_FIELDS(ActivatedBlocker, FG_FIELD(Position), FG_FIELD(Id), FG_FIELD(ToModifierLevel))
};

// Events carry a modifier in two forms: "Modifier" goes out as this text, "ToModifier" and the
// other modifier keys as the number from ModifierValue. Swapping the helpers changes the type of
// the event's value.
std::string ModifierName(ItemModifier modifier) { return std::string(Platform::Json::EnumToString(modifier)); }

AnalyticsValue ModifierValue(ItemModifier modifier) { return static_cast<std::int32_t>(modifier); }

DropVariantList ToList(Platform::Core::ReadOnlyList<const IItemDropVariant> variants) {
    return DropVariantList(variants.begin(), variants.end());
}

// A null list becomes an empty one, so a bubble with no drop list goes through the keeper and the
// draw like the others.
DropVariantList ToList(const ItemDropVariantList* variants) {
    return variants ? DropVariantList(variants->begin(), variants->end()) : DropVariantList();
}

} // namespace

// _seeded wraps Draw in a callable that captures this, so it is valid only while this object stays
// at its address. Draws that get _seeded take their numbers from _mergeRandom; calls to
// GetRandomFreeCell without it do not pass through here.
MergeService::MergeService(std::shared_ptr<IMergeNetworkService> mergeNetworkService,
                           std::shared_ptr<MergeModel> mergeModel,
                           std::shared_ptr<Balance::BalanceService> balanceService,
                           std::shared_ptr<Games::IGameBonusLevelService> gameService,
                           std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
                           std::shared_ptr<CustomTime::API::ITimedExecutionModel> timedExecutionModel,
                           std::shared_ptr<CustomTime::API::IGameClock> clock,
                           std::shared_ptr<Scenario::IMergeRandom> mergeRandom,
                           std::shared_ptr<FieldKeeper::IMergeKeeperService> mergeKeeperService,
                           std::vector<std::shared_ptr<IMergeBooster>> boosters)
    : _mergeNetworkService(std::move(mergeNetworkService)), _mergeModel(std::move(mergeModel)),
      _balanceService(std::move(balanceService)), _gameService(std::move(gameService)),
      _orchestrationService(std::move(orchestrationService)), _timedExecutionModel(std::move(timedExecutionModel)),
      _clock(std::move(clock)), _mergeRandom(std::move(mergeRandom)), _mergeKeeperService(std::move(mergeKeeperService)),
      _seeded([this](std::int32_t min, std::int32_t max) { return Draw(min, max); }),
      _log(LogManager::GetLogger(LogChannels::Merge)) {
    for (auto& booster : boosters) {
        if (booster) {
            // The first booster with a given id wins: try_emplace leaves an existing entry alone.
            // It takes its arguments by reference, so Id() is read before the pointer is moved
            // out.
            _boosters.try_emplace(booster->Id(), std::move(booster));
        }
    }
}

void MergeService::Initialize() {
    AService::Initialize();
    _tickSubscription = _timedExecutionModel->BeforeOneSecondTick.Subscribe([this] { ActivateBubbles(); });
    // The tick's callback holds this, so the subscription is dropped as soon as the service's own
    // token is cancelled.
    _disposal = CancelWithService().Register([this] { _tickSubscription.Dispose(); });
}

// Null stands for an empty cell, an index outside the board and a board that is not there yet, so
// a caller that needs to tell these apart must check the field and its size itself, as PutBack
// does.
std::shared_ptr<ItemState> MergeService::ItemAt(std::int32_t cell) const {
    const auto field = _mergeModel->Field();
    if (!field || cell < 0 || static_cast<std::size_t>(cell) >= field->size()) {
        return nullptr;
    }
    // The board's cells hold its own items.
    return std::static_pointer_cast<ItemState>((*field)[static_cast<std::size_t>(cell)]);
}

std::int32_t MergeService::Draw(std::int32_t min, std::int32_t max) { return _mergeRandom->GetRandomRange(min, max); }

// The result may be null, and so may its drop state; callers check both and treat either as
// nothing dropped.
std::shared_ptr<const IItemDropVariant> MergeService::Pick(const DropVariantList& variants) {
    return Common::WeightedExtensions::GetWeightedRandom(variants, _seeded);
}

std::shared_ptr<IMergeBooster> MergeService::FindBooster(const std::string& id) const {
    const auto found = _boosters.find(id);
    if (found == _boosters.end()) {
        _log.Error("Not implemented booster type: " + id);
        return nullptr;
    }
    return found->second;
}

// An unknown id sets the out parameter to null and logs an error through FindBooster, so this is
// not a silent probe.
bool MergeService::TryGetBooster(const std::string& id, std::shared_ptr<const IReadOnlyMergeBooster>& booster) const {
    booster = FindBooster(id);
    return booster != nullptr;
}

void MergeService::DragItem(std::int32_t fromCellIndex, std::int32_t toCellIndex) {
    if (fromCellIndex == toCellIndex) {
        return;
    }
    // TryMerge and the failure event in it read the dragged item without a null check and rely on
    // this one.
    if (!ItemAt(fromCellIndex)) {
        _log.Error(fmt::format("No item to drag on cell {}", fromCellIndex));
        return;
    }
    // The order decides what a drop means: a pair that can merge never reaches the booster, and a
    // booster that declines, or an item that is none, falls through to the move.
    if (TryMerge(fromCellIndex, toCellIndex) || TryApplyItem(fromCellIndex, toCellIndex)) {
        return;
    }
    MoveItem(fromCellIndex, toCellIndex);
}

// Returns false with the board untouched when the pair has no merge. Otherwise the result takes
// the target cell, blockers around it lose a level, and an extra item may land on a free cell. A
// refused drop on an occupied cell sends "ItemMergeFailed" even if DragItem then applies or moves
// the item; a drop on an empty cell sends nothing.
bool MergeService::TryMerge(std::int32_t from, std::int32_t to) {
    const auto fromItem = ItemAt(from);
    const auto toItem = ItemAt(to);
    std::shared_ptr<MergeRule> rule;
    bool notMovable = false;
    bool notMergeable = false;
    if (!_mergeModel->CanBeMerged(fromItem.get(), toItem.get(), rule, notMovable, notMergeable)) {
        if (toItem) {
            AnalyticsProperties failed;
            failed["FromItem"] = fromItem->Id();
            failed["ToItem"] = toItem->Id();
            failed["ToModifier"] = ModifierValue(toItem->Modifier());
            // An item that cannot move is reported as such even when it cannot merge either; a
            // mismatch is what remains when neither flag is set.
            failed["Error"] = notMovable ? "NotMovable" : notMergeable ? "NotMergeable" : "ItemMismatch";
            MergeAnalytics::AddProgressKeys(failed);
            AnalyticsService()->SendEvent("ItemMergeFailed", failed);
        }
        return false;
    }

    // Both old items stay alive through fromItem and toItem after their cells are overwritten,
    // which the event and the keeper below depend on. Emptying the source first also lets the
    // extra item land there.
    _mergeModel->SetFieldCell(from, nullptr, true);
    auto result = _mergeModel->CopyItem(*rule->Result());
    _mergeModel->SetFieldCell(to, result, true);

    CellList activated;
    for (const auto cell : MergeFieldTools::GetAroundCells(to, _mergeModel->FieldWidth(), _mergeModel->FieldSize())) {
        const auto neighbour = ItemAt(cell);
        if (!ItemExtensions::CanBeActivatedByMergeNearby(neighbour.get())) {
            continue;
        }
        bool removed = false;
        // The neighbour is replaced by a lowered copy rather than edited. The copy exists even
        // when the blocker is removed, because the cell still needs the item that was under it.
        auto lowered = _mergeModel->CopyLoweredBlocker(*neighbour, removed);
        if (removed) {
            MergeAnalytics::SendBlockerRemoved(*AnalyticsService(), lowered->Id(), cell);
        }
        _mergeModel->SetFieldCell(cell, std::move(lowered), true);
        activated.push_back(cell);
    }

    // The emptied source counts as free, so this draw always happens.
    const auto extraCell = _mergeModel->GetRandomFreeCell(_seeded);

    AnalyticsProperties merged;
    merged["FromItem"] = fromItem->Id();
    merged["ToItem"] = toItem->Id();
    merged["ToModifier"] = ModifierValue(toItem->Modifier());
    merged["ResultItem"] = result->Id();
    merged["ResultModifier"] = ModifierValue(result->Modifier());
    // These keys go out with an empty value, so they are present in each "ItemMerged" event.
    for (const char* key : {"Location", "Milestone", "Blocks", "Quests", "Book", "BookProgress", "BookMaxProgress"}) {
        merged[key] = AnalyticsValue();
    }
    if (!activated.empty()) {
        std::vector<ActivatedBlocker> blockers;
        for (const auto cell : activated) {
            // Cells are read after the lowering, so a blocker that is gone drops out of the event
            // though its cell stays in activated. With a blocker on cell 7 that survives and one
            // on cell 9 that is removed, activated is {7, 9} and the event lists only 7.
            if (const auto item = ItemAt(cell); item && item->Modifier() == ItemModifier::Blocker) {
                blockers.push_back({cell, item->Id(), item->ModifierLevel()});
            }
        }
        merged["Activated"] = std::make_shared<const AnalyticsValue::Json>(Platform::Json::ToJson(blockers));
    }

    std::optional<CellList> extraDrop;
    // The variant is drawn after the cell, from the same source of random numbers. Changing the
    // order or adding a draw between them gives different results for the same sequence of
    // numbers.
    if (extraCell >= 0) {
        auto variants = ToList(rule->ExtraDropVariants());
        if (_mergeKeeperService) {
            // The keeper may replace the list of variants, so it has to run before the draw;
            // without a keeper the rule's own list is used.
            variants = _mergeKeeperService->ApplyToMergeExtraDrop(variants, fromItem.get());
        }
        const auto picked = Pick(variants);
        if (const auto drop = picked ? picked->DropState() : nullptr) {
            merged["ExtraItem"] = drop->Id();
            merged["ExtraModifier"] = ModifierValue(drop->Modifier());
            _mergeModel->SetFieldCell(extraCell, _mergeModel->CopyItem(*drop), true);
            extraDrop = CellList{extraCell};
        }
    }

    // The record is made once all cells are final, and before listeners hear of the merge, so
    // anything they start in response is recorded after it. extraDrop stays empty when nothing was
    // dropped.
    _mergeNetworkService->Merge(from, to, extraDrop, activated);
    _mergeModel->NotifyMerged(from, to, activated, extraDrop);
    AnalyticsService()->SendEvent("ItemMerged", merged);
    return true;
}

bool MergeService::TryApplyItem(std::int32_t from, std::int32_t to) {
    const auto item = ItemAt(from);
    // Checked before the lookup because FindBooster logs an error for an id it does not know,
    // which would happen on each ordinary move.
    if (!ItemExtensions::IsMovable(item.get()) || !ItemExtensions::IsApplicable(item.get())) {
        return false;
    }
    const auto booster = FindBooster(item->Id());
    std::optional<CellList> affected;
    if (!booster || !booster->TryApply(from, to, affected)) {
        return false;
    }
    _mergeNetworkService->Apply(from, to, affected);
    _mergeModel->NotifyBoosterApplied(from, to);
    return true;
}

void MergeService::MoveItem(std::int32_t from, std::int32_t to) {
    auto dragged = ItemAt(from);
    auto displaced = ItemAt(to);
    if (!ItemExtensions::IsMovable(dragged.get()) || !ItemExtensions::IsDisplaceable(displaced.get())) {
        // The arguments are swapped on purpose: the item was let go over the target and travels
        // back. A refused drag from 3 to 8 notifies with (8, 3).
        _mergeModel->NotifyReturnedToCell(to, from);
        return;
    }
    // A swap: dragging from 3 to 8 puts the dragged item on 8 and the displaced one on 3, and the
    // notification names 3 as the place the displaced item went to. If 8 was empty, displaced is
    // null and the second write simply empties 3.
    _mergeModel->SetFieldCell(to, std::move(dragged), false);
    _mergeModel->SetFieldCell(from, std::move(displaced), false);
    _mergeNetworkService->Move(from, to);
    _mergeModel->NotifyMoved(from, to, from);
}

void MergeService::UseItem(std::int32_t cellIndex) {
    const auto item = ItemAt(cellIndex);
    if (!ItemExtensions::IsUsable(item.get()) || ItemExtensions::IsLocked(item.get())) {
        return;
    }
    switch (const auto type = item->GetConfig()->Type()) {
    case ItemType::GameBonusLevel:
        // Runs on in the service's scope after this method returns; failures that escape it go to
        // the log. The item is passed as a shared pointer, so it outlives its removal from the
        // cell.
        Scope().Start(&MergeService::UseGameBonusLevelAsync, this, cellIndex, item).Forget(_log);
        break;
    case ItemType::Consumable:
        UseConsumable(cellIndex, item);
        break;
    case ItemType::Lootbox:
        LogNotImplemented();
        break;
    default:
        _log.Error(fmt::format("Not implemented use item type: {}", Platform::Json::EnumToString(type)));
        break;
    }
}

void MergeService::UseConsumable(std::int32_t cell, const std::shared_ptr<ItemState>& item) {
    _log.Info(fmt::format("Consumable on cell {} used", cell));
    // An item without a valid value is still used up; it just grants nothing.
    if (const auto* value = item->GetConfig()->ConsumeValue(); Balance::BalanceExtensions::IsValid(value)) {
        _balanceService->AdjustCurrencyValue(*value);
    }
    _mergeModel->SetFieldCell(cell, nullptr, true);
    // The cell is already empty here, so the item itself is handed over with the record.
    _mergeNetworkService->Use(cell, *item);
    _mergeModel->NotifyCellUpdated(cell);
}

Task<> MergeService::UseGameBonusLevelAsync(std::int32_t cell, std::shared_ptr<ItemState> item) {
    _log.Info(fmt::format("GameBonusLevel on cell {} used", cell));
    // Emptied before the launch is awaited, so a second tap during the wait finds no item and
    // cannot launch the level again.
    _mergeModel->SetFieldCell(cell, nullptr, true);
    _mergeModel->NotifyCellUpdated(cell);
    bool launched = false;
    if (!_gameService) {
        _log.Error("No game hub to launch the bonus level " + item->Id());
    } else {
        auto launching = Platform::Tasks::Try(&Games::IGameBonusLevelService::TryLaunchGameBonusLevelAsync,
                                              _gameService.get(), item->Id(), cell, item->Id());
        // Awaiting the outcome turns a failure or a cancellation into a value instead of an
        // exception, so control always reaches the PutBack decision. Only a launch that completes
        // with true leaves the cell empty.
        const auto launch = co_await Platform::Tasks::Outcome(launching);
        if (launch.IsFaulted()) {
            _log.Exception(launch.Error());
        }
        launched = !launch.IsCanceled() && !launch.IsFaulted() && launch.Value();
    }
    if (launched) {
        _orchestrationService->LoadGame();
        co_return;
    }
    PutBack(cell, item);
}

void MergeService::PutBack(std::int32_t cell, const std::shared_ptr<ItemState>& item) {
    // The board may have changed while the launch ran: the item goes back to its own cell only while that
    // is empty, else to a free one, and is lost only when the board has no room (or no board is left).
    std::int32_t target = cell;
    // ItemAt alone is not enough: it also returns null for a missing board or an index past the
    // end. If the level was launched from cell 40 and the board now has 36 cells, cell 40 would
    // look empty without the size check.
    if (!_mergeModel->Field() || cell >= _mergeModel->FieldSize() || ItemAt(cell)) {
        target = _mergeModel->GetRandomFreeCell();
    }
    if (target < 0) {
        _log.Error(fmt::format("No free cell to put the bonus level {} back, it is lost", item->Id()));
        return;
    }
    _mergeModel->SetFieldCell(target, item, true);
    _mergeModel->NotifyCellUpdated(target);
}

// Does nothing on an empty cell. An exception from any step is logged here and does not reach the
// caller.
void MergeService::SellItem(std::int32_t cellIndex) {
    const auto item = ItemAt(cellIndex);
    if (!item) {
        return;
    }
    try {
        _log.Info(fmt::format("Item on cell {} sold", cellIndex));
        AnalyticsProperties sold;
        sold["Item"] = item->Id();
        MergeAnalytics::AddProgressKeys(sold);
        // An item with no valid price can still be sold: it leaves the board, and neither the
        // balance nor the event gets an amount.
        if (const auto* price = item->GetConfig()->SellPrice(); Balance::BalanceExtensions::IsValid(price)) {
            AnalyticsTools::AddToAnalyticsAsGranted(sold, price);
            _balanceService->AdjustCurrencyValue(*price);
        }
        _mergeModel->SetFieldCell(cellIndex, nullptr, true);
        _mergeNetworkService->Sell(cellIndex, *item);
        _mergeModel->NotifyCellUpdated(cellIndex);
        AnalyticsService()->SendEvent("ItemSold", sold);
    } catch (...) {
        _log.Exception(std::current_exception());
    }
}

void MergeService::UnlockItem(std::int32_t cellIndex) {
    const auto item = ItemAt(cellIndex);
    if (!ItemExtensions::IsLocked(item.get())) {
        return;
    }
    try {
        const bool blocker = item->Modifier() == ItemModifier::Blocker;
        // A blocker's price depends on its level and comes from the model; other locked items
        // carry theirs in their own config.
        const auto* price = blocker ? _mergeModel->GetUnlockPriceForBlocker(item->ModifierLevel())
                                    : item->GetConfig()->UnlockPrice();
        // The payment is the last condition, so nothing is charged for an item without a valid
        // price, and a player who cannot pay leaves the item locked with no event and no record.
        if (!Balance::BalanceExtensions::IsValid(price) || !_balanceService->TryUseCurrencyValue(*price)) {
            return;
        }
        _log.Info(fmt::format("Item on cell {} unlocked", cellIndex));
        AnalyticsProperties unlocked;
        unlocked["Item"] = item->Id();
        unlocked["Modifier"] = ModifierName(item->Modifier());
        MergeAnalytics::AddProgressKeys(unlocked);
        if (blocker) {
            unlocked["ModifierLevel"] = item->ModifierLevel();
        }
        AnalyticsTools::AddToAnalyticsAsPaid(unlocked, price);
        AnalyticsService()->SendEvent("ItemUnlocked", unlocked);

        // The unlocked item is a copy with the lock taken off. Its timer is cleared too:
        // TryActivateBubble skips an item whose activation time is the default one.
        auto plain = _mergeModel->CopyItem(*item);
        plain->SetModifier(ItemModifier::None);
        plain->SetTimeToActivate(0.f);
        plain->SetActivationTime(DateTime());
        _mergeModel->SetFieldCell(cellIndex, std::move(plain), true);
        _mergeNetworkService->Unlock(cellIndex);
        _mergeModel->NotifyUnlocked(cellIndex);
    } catch (...) {
        _log.Exception(std::current_exception());
    }
}

void MergeService::SpeedUpItem(std::int32_t cellIndex) {
    const auto item = ItemAt(cellIndex);
    if (item && ItemExtensions::IsLootbox(item->GetConfig().get())) {
        LogNotImplemented();
    }
}

void MergeService::LogNotImplemented() const {
    _log.Exception(std::make_exception_ptr(Platform::Core::NotImplementedException(BackendIntegrationRequired)));
}

void MergeService::ActivateBubbles() {
    if (!_mergeModel->Field()) {
        return;
    }
    // One time for the whole pass, so bubbles on different cells are judged by the same moment.
    const DateTime now = _clock->OneSecondTickNow();
    for (std::int32_t cell = 0; cell < _mergeModel->FieldSize(); ++cell) {
        const auto item = ItemAt(cell);
        if (!ItemExtensions::CanBeActivatedByTime(item.get())) {
            continue;
        }
        try {
            TryActivateBubble(cell, *item, now);
        } catch (...) {
            // One bubble that cannot open keeps none of the later ones shut.
            _log.Exception(std::current_exception());
        }
    }
}

// Opens the bubble if its time is up and tells whether it did. The caller must keep the bubble's
// owner alive, since the cell that held it is overwritten here.
bool MergeService::TryActivateBubble(std::int32_t cell, IItemState& bubble, DateTime now) {
    const double time = _mergeModel->BubbleTimeToActivate(bubble);
    // No positive duration or no start time means no timer is running. With a duration of 60
    // seconds and a start at 10:00:00, the bubble stays shut at 10:00:59 (59 < 60) and opens at
    // 10:01:00.
    if (time <= 0. || bubble.ActivationTime() == DateTime() || (now - bubble.ActivationTime()).TotalSeconds() < time) {
        return false;
    }
    auto variants = ToList(_mergeModel->GetBubbleDrop(bubble.Id()));
    if (_mergeKeeperService) {
        variants = _mergeKeeperService->ApplyToBubbleActivate(variants, &bubble);
    }
    const auto picked = Pick(variants);
    const auto drop = picked ? picked->DropState() : nullptr;
    std::shared_ptr<ItemState> opened = drop ? _mergeModel->CopyItem(*drop) : nullptr;

    AnalyticsProperties activated;
    activated["Item"] = bubble.Id();
    activated["Modifier"] = ModifierName(bubble.Modifier());
    if (opened) {
        activated["ToItem"] = opened->Id();
        activated["ToModifier"] = ModifierValue(opened->Modifier());
        MergeAnalytics::AddProgressKeys(activated);
    }
    AnalyticsService()->SendEvent("ItemActivated", activated);

    // With nothing drawn, opened is null and the bubble leaves an empty cell behind; it is still
    // recorded and announced as activated.
    _mergeModel->SetFieldCell(cell, std::move(opened), true);
    _mergeNetworkService->Activate(cell, std::nullopt);
    _mergeModel->NotifyActivated(cell);
    return true;
}

bool MergeService::TrySpawnItem(const std::string& itemId, int& cellIndex, ItemModifier modifier,
                                Platform::Engine::Vector3 fromScreen) {
    // Set first, so the caller sees -1 when the id is unknown; the other overload overwrites it
    // once the item exists.
    cellIndex = -1;
    std::shared_ptr<const IItemConfig> config;
    if (!_mergeModel->TryGetItemConfig(itemId, config)) {
        return false;
    }
    auto item = std::make_shared<ItemState>(config);
    item->SetModifier(modifier);
    return TrySpawnItem(std::move(item), cellIndex, fromScreen);
}

// Hands the given item itself to the board, with no CopyItem in between, so the caller should not
// go on changing it. A full board gives a negative index and false. Success notifies the listeners
// but makes no network record; SpawnItem adds that.
bool MergeService::TrySpawnItem(std::shared_ptr<ItemState> item, int& cellIndex, Platform::Engine::Vector3 fromScreen) {
    cellIndex = _mergeModel->GetRandomFreeCell();
    if (cellIndex < 0) {
        return false;
    }
    _mergeModel->SetFieldCell(cellIndex, std::move(item), true);
    _mergeModel->NotifySpawnedFromScreen(fromScreen, cellIndex);
    return true;
}

void MergeService::SpawnItem(const std::string& itemId, ItemModifier modifier, Platform::Engine::Vector3 fromScreen) {
    int cell = -1;
    if (TrySpawnItem(itemId, cell, modifier, fromScreen)) {
        _mergeNetworkService->Drop(cell);
    }
}

void MergeService::SpawnRandomItem() {
    // The check for items comes first, so no energy is spent when the model has none to choose
    // from.
    if (_mergeModel->Items().empty() || !_balanceService->TryUseCurrencyValue(Balance::CurrencyType::Energy, 1)) {
        return;
    }
    int cell = -1;
    TrySpawnItem(_mergeModel->GetRandomItem(), cell, Platform::Engine::Vector3(0.f, 0.f, 0.f));
}

// Works on a copy and leaves the caller's item as it was. It only writes the model: no
// notification and no record, so showing the new item is up to the caller, for instance through
// AnimateItemSpawn. A negative result means that nothing was placed.
std::int32_t MergeService::SpawnItemToRandomCell(IItemState& item) {
    auto copy = _mergeModel->CopyItem(item);
    if (!copy->GetConfig()) {
        std::shared_ptr<const IItemConfig> config;
        // The config is settled before the cell is drawn, so an unknown id uses up no random
        // number.
        if (!_mergeModel->TryGetItemConfig(copy->Id(), config)) {
            return -1;
        }
        copy->SetConfig(std::move(config));
    }
    const auto cell = _mergeModel->GetRandomFreeCell(_seeded);
    if (cell >= 0) {
        _mergeModel->SetFieldCell(cell, std::move(copy), true);
    }
    return cell;
}

// The task completes when all subscribers have finished their animations. The cells should already
// hold their items: nothing here writes to the board.
Task<> MergeService::AnimateItemSpawn(CellList cellIndexes, ScreenPath fromScreenPath, CancellationToken cancellationToken) {
    return SpawnedFromScreenAsync.InvokeAsync(std::move(fromScreenPath), std::move(cellIndexes),
                                              std::move(cancellationToken), Platform::Tasks::WhenAllMode::WaitForAll);
}

void MergeService::UpdateItems(const CellList& cellIndexes) { _mergeModel->NotifyItemsUpdated(cellIndexes); }

// Changes the model alone; unlike TryPayWithItem it does not notify, so listeners learn of it only
// if the caller tells them, as with UpdateItems.
void MergeService::ClearCell(std::int32_t cellIndex) { _mergeModel->SetFieldCell(cellIndex, nullptr, true); }

bool MergeService::TryPayWithItem(std::int32_t cellIndex) {
    const auto item = ItemAt(cellIndex);
    // Only a plain item can be paid with; a bubble or a blocker stays where it is.
    if (!item || item->Modifier() != ItemModifier::None) {
        return false;
    }
    _mergeModel->SetFieldCell(cellIndex, nullptr, true);
    _mergeModel->NotifyCellUpdated(cellIndex);
    return true;
}

void MergeService::UpdateState(std::shared_ptr<FieldStateMap> mergeState, std::int32_t fieldSize,
                               std::int32_t fieldWidth) {
    _mergeModel->UpdateState(std::move(mergeState), fieldSize, fieldWidth);
    // Listeners take over the new board before bubbles open on it, so each activation is announced
    // against cells they already know. Bubbles whose time ran out in the meantime open at once
    // rather than on the next tick.
    _mergeModel->NotifyFieldUpdated();
    ActivateBubbles();
}

void MergeService::ResetState(CancellationToken cancellationToken) {
    Scope().Start(&MergeService::ResetStateAsync, this, std::move(cancellationToken)).Forget(_log);
}

// If the request fails, the exception leaves before UpdateState and the current board stays as it
// is.
Task<> MergeService::ResetStateAsync(CancellationToken cancellationToken) {
    auto reset = _mergeNetworkService->ResetStateAsync(std::move(cancellationToken));
    auto reply = co_await reset;
    // The reply supplies the cells only; size and width are the model's own, read after the wait.
    UpdateState(std::make_shared<FieldStateMap>(std::move(reply.State)), _mergeModel->FieldSize(),
                _mergeModel->FieldWidth());
}

void MergeService::UseBooster(std::int32_t cellIndex, const IItemState&) {
    _log.Info(fmt::format("Booster on cell {} used", cellIndex));
    throw Platform::Core::NotImplementedException(BackendIntegrationRequired);
}

} // namespace Quillmoor::Fablegrove::Merge
