/*
 * Keeps a merge board in step with its lookups. UpdateConfig checks a configuration, builds the
 * rule, chain and catalogue maps from it and drops the board; UpdateState or ApplyMergeState then
 * fills the board from the cell map, which needs those maps to attach catalogue entries. After
 * that, SetFieldCell makes single changes and carries them through to the cell map, the plain-item
 * counts, the found ids and a stale flag for the free cells. The free list is rebuilt from the
 * board when a reader finds that flag set. The Notify methods log and raise events, leaving the
 * timing to the caller.
 */
#include "board/merge/MergeModel.h"

#include "board/merge/ItemExtensions.h"
#include "framework/common/extensions/WeightedExtensions.h"
#include "framework/common/extensions/WrappingArithmetic.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonBinding.h"

#include <exception>
#include <fmt/format.h>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Core::ArgumentNullException;
using Platform::Core::ArgumentOutOfRangeException;
using Platform::Core::DateTime;
using Platform::Core::InvalidOperationException;

namespace {

// Cell lists in the log lines: a JSON array, "null" for none.
std::string CellsText(const IMergeModel::CellList& cells) {
    return Platform::Json::Dump(Platform::Json::ToJson(cells));
}

// Keeps an absent list apart from an empty one in the log: the first prints null, the second an
// empty array.
std::string CellsText(const std::optional<IMergeModel::CellList>& cells) {
    return cells ? CellsText(*cells) : std::string("null");
}

// The board refuses a configuration it cannot read as a catalogue before it changes anything.
void CheckConfig(const MergeConfig& config) {
    // Tests that the list is present, not that it has entries; a list that is there but empty
    // passes. The same goes for the groups below.
    if (!config.ItemConfigs()) {
        throw InvalidOperationException("Invalid config, no items");
    }
    if (!config.ItemGroups()) {
        throw InvalidOperationException("Invalid config, no item groups");
    }
    for (const auto& item : *config.ItemConfigs()) {
        if (!item) {
            throw InvalidOperationException("Invalid config, empty item config");
        }
    }
    for (const auto& group : *config.ItemGroups()) {
        if (!group) {
            throw InvalidOperationException("Invalid config, empty item group");
        }
        // UpdateConfig dereferences the rules of every group without asking again, so a group
        // without them has to stop here. A single empty rule inside the list is let through, as
        // UpdateConfig logs and skips it.
        if (!group->Rules()) {
            throw InvalidOperationException("Invalid config, no merge rules for group " + group->Id());
        }
    }
}

} // namespace

// Takes the services without reading storage; the found ids stay empty until Initialize loads
// them.
MergeModel::MergeModel(std::shared_ptr<Common::ILocalStorage> localStorage,
                       std::shared_ptr<CustomTime::API::IGameClock> clock)
    : _localStorage(std::move(localStorage)), _clock(std::move(clock)),
      _log(LogManager::GetLogger(LogChannels::Merge)) {}

void MergeModel::Initialize() {
    AService::Initialize();
    // Starts from nothing, so a second call does not mix the stored ids with those already in
    // memory.
    _foundItemsSet.clear();
    _foundItems.reset();
    auto stored = _localStorage->LoadFromFile<std::optional<std::vector<std::string>>>(FoundItemsFileKey);
    if (!stored) {
        return;
    }
    _foundItems.emplace();
    for (auto& id : *stored) {
        // The set decides whether an id is new and the list keeps the order, so a stored a, b, a
        // loads as a, b. The insert copies the id, which leaves the string free to be moved into
        // the list afterwards.
        if (_foundItemsSet.insert(id).second) {
            _foundItems->push_back(std::move(id));
        }
    }
}

std::optional<Platform::Core::ReadOnlyList<IItemState>> MergeModel::Field() const {
    // No value means that no board has been applied since the last configuration, which differs
    // from a board whose cells are all empty.
    if (!_field) {
        return std::nullopt;
    }
    return Platform::Core::ReadOnlyList<IItemState>(*_field);
}

std::int32_t MergeModel::FreeCellsCount() const {
    RebuildFreeCellsIfStale();
    return static_cast<std::int32_t>(_freeCells.size());
}

std::int32_t MergeModel::GetAvailableCount(const std::string& itemId) const {
    const auto found = _itemsAvailableCount.find(itemId);
    // An id that was never counted reads as 0 and gets no entry, so asking does not grow the map
    // that ItemsAvailableCount exposes.
    return found == _itemsAvailableCount.end() ? 0 : found->second;
}

bool MergeModel::CanBeMerged(std::int32_t from, std::int32_t to) const {
    std::shared_ptr<MergeRule> mergeRule;
    bool notMovable = false;
    bool notMergeable = false;
    // Runs the full check and throws away its rule and flags. A cell that is empty or off the
    // board reaches it as null through ItemAt, so a bad index gives an answer and not an error.
    return CanBeMerged(ItemAt(from), ItemAt(to), mergeRule, notMovable, notMergeable);
}

bool MergeModel::HaveEnoughItems(Platform::Core::ReadOnlyList<const IItemValue> itemPrice) const {
    // The counts of one id are summed held at the 32-bit limit, so a huge price never wraps into an
    // affordable one.
    for (const auto& price : ItemExtensions::MergeDistinct(itemPrice)) {
        // Having exactly the asked number is enough: a price of 3 passes with 3 available and
        // fails with 2. Locked items do not help, as they are left out of the counts.
        if (GetAvailableCount(price->Id()) < price->Count()) {
            return false;
        }
    }
    return true;
}

bool MergeModel::TryGetItemConfig(const std::string& itemId, std::shared_ptr<const IItemConfig>& itemConfig) const {
    const auto found = _itemsMap.find(itemId);
    if (found == _itemsMap.end()) {
        // A miss is logged as an error, so this lookup suits ids that are expected to be in the
        // catalogue, not probing for unknown ones.
        _log.Error("Failed to find item config: " + itemId);
        itemConfig.reset();
        return false;
    }
    itemConfig = found->second;
    return true;
}

const Balance::ICurrencyValue* MergeModel::GetUnlockPriceForBlocker(std::int32_t level) const {
    if (!_mergeConfig || level < 0) {
        return nullptr;
    }
    const auto& prices = _mergeConfig->BlockerUnlockPrice();
    // The level is the index into the price list: with three prices, levels 0 to 2 have one and
    // level 3 gives null. The pointer leads into the applied configuration, so do not keep it
    // across UpdateConfig.
    return static_cast<std::size_t>(level) < prices.size() ? &prices[static_cast<std::size_t>(level)] : nullptr;
}

void MergeModel::CheckFieldSize(std::int32_t fieldSize, std::int32_t fieldWidth) {
    if (fieldSize <= 0 || fieldSize > MaxFieldSize) {
        throw ArgumentOutOfRangeException("fieldSize",
                                          fmt::format("A board has 1 to {} cells, not {}.", MaxFieldSize, fieldSize));
    }
    if (fieldWidth <= 0 || fieldWidth > MaxFieldSize) {
        throw ArgumentOutOfRangeException(
            "fieldWidth", fmt::format("A board row has 1 to {} cells, not {}.", MaxFieldSize, fieldWidth));
    }
}

void MergeModel::SetFieldSize(std::int32_t fieldSize) {
    // The width may still be 0 before the first board, which the check would refuse, so 1 stands
    // in for it. The board itself keeps its cells until ApplyMergeState runs with the new size.
    CheckFieldSize(fieldSize, _fieldWidth > 0 ? _fieldWidth : 1);
    _fieldSize = fieldSize;
}

void MergeModel::SetFieldWidth(std::int32_t fieldWidth) {
    // As in SetFieldSize, an unset size is replaced by 1 so that the width can be set first.
    CheckFieldSize(_fieldSize > 0 ? _fieldSize : 1, fieldWidth);
    _fieldWidth = fieldWidth;
}

float MergeModel::DefaultBubbleTimeToActivate() const {
    return _mergeConfig ? _mergeConfig->DefaultBubbleTimeToActivate() : 0.f;
}

double MergeModel::BubbleTimeToActivate(const IItemState& item) const {
    const float own = item.TimeToActivate();
    // Zero or a negative time on the item means it has none of its own. With neither an own time
    // nor a configuration the result is 0.
    return own > 0.f ? own : DefaultBubbleTimeToActivate();
}

void MergeModel::UpdateConfig(std::shared_ptr<MergeConfig> config) {
    if (!config) {
        throw ArgumentNullException("config");
    }
    // Has to come before the first assignment: it throws on a broken configuration, and the old
    // lookups and board must then still be whole.
    CheckConfig(*config);
    _mergeConfig = std::move(config);
    _mergeRulesMap.clear();
    _itemToGroupMap.clear();
    // Remembers which group each accepted rule came from, as the rule map does not hold it and the
    // clean-up pass below names the group in its log line.
    std::unordered_map<std::string, std::string> ruleGroups;
    for (const auto& group : *_mergeConfig->ItemGroups()) {
        for (const auto& rule : *group->Rules()) {
            if (!rule || rule->Recipe().empty()) {
                _log.Error("Invalid config, merge rule for group " + group->Id() + " is not set");
            } else if (!rule->Result()) {
                _log.Error("Invalid config, no result for merge rule for group " + group->Id() + " for " +
                           rule->Recipe());
            } else if (_mergeRulesMap.try_emplace(rule->Recipe(), rule).second) {
                ruleGroups.emplace(rule->Recipe(), group->Id());
            } else {
                _log.Error("Invalid config, duplicate merge rule for group " + group->Id() + " for " + rule->Recipe());
            }
        }
        for (const auto& id : group->MergeSequence()) {
            if (!_itemToGroupMap.try_emplace(id, group).second) {
                _log.Error("Invalid config, duplicate group " + group->Id() + " for " + id);
            }
        }
    }

    _itemsMap.clear();
    _items.clear();
    for (const auto& item : *_mergeConfig->ItemConfigs()) {
        const auto group = _itemToGroupMap.find(item->Id());
        // Needs the chain map filled by the loop above. An item in no merge sequence gets null,
        // which also clears a group set on the same object earlier.
        item->SetGroup(group == _itemToGroupMap.end() ? nullptr : group->second);
        if (_itemsMap.try_emplace(item->Id(), item).second) {
            _items.push_back(item);
        } else {
            _log.Error("Invalid config, duplicate item config for " + item->Id());
        }
    }

    // A rule whose result the catalogue lacks would empty both cells of a merge and then fail to place the
    // result; it is no rule at all.
    std::erase_if(_mergeRulesMap, [this, &ruleGroups](const auto& entry) {
        const std::string& resultId = entry.second->Result()->Id();
        if (_itemsMap.contains(resultId)) {
            return false;
        }
        _log.Error(fmt::format("Invalid config, no item config {} for the result of merge rule for group {} for {}",
                               resultId, ruleGroups[entry.first], entry.first));
        return true;
    });

    // Drops the placed items but not the cell map, so ApplyMergeState can fill a new board from
    // the same map. The counts go with the board, since they describe its cells.
    _field.reset();
    _itemsAvailableCount.clear();
    // With no board the rebuild yields an empty list, so FreeCellsCount reports 0 until the next
    // one is applied.
    _areFreeCellsChanged = true;
    // Raised last, when the lookups are complete and the old board is gone, so handlers read the
    // new catalogue.
    ItemConfigsUpdated.Raise();
}

void MergeModel::UpdateState(std::shared_ptr<FieldStateMap> map, std::int32_t fieldSize, std::int32_t fieldWidth) {
    if (!map) {
        throw ArgumentNullException("map");
    }
    // Both arguments are checked before the first field is written; a refused size therefore
    // leaves the size, width and map as they were.
    CheckFieldSize(fieldSize, fieldWidth);
    _fieldSize = fieldSize;
    _fieldWidth = fieldWidth;
    _fieldState = std::move(map);
    ApplyMergeState();
}

void MergeModel::ApplyMergeState() {
    CheckFieldSize(_fieldSize, _fieldWidth);
    if (!_fieldState) {
        throw InvalidOperationException("No board cell map to apply");
    }
    const auto size = static_cast<std::size_t>(_fieldSize);
    // A board of the right size is kept and overwritten cell by cell below. On any other size the
    // items are first taken out of the counts, because the new cells start empty and the loop
    // would find nothing to subtract.
    if (!_field || _field->size() != size) {
        if (_field) {
            for (const auto& old : *_field) {
                if (old && !ItemExtensions::IsLocked(old.get())) {
                    AdjustAvailableCount(old->Id(), -1, false);
                }
            }
        }
        _field.emplace(size);
    }
    // This edits the shared map itself, so whoever holds it loses those entries too. On a board of
    // 20 cells, keys from 20 upwards go.
    std::erase_if(*_fieldState, [this](const auto& entry) { return entry.first >= _fieldSize; });

    for (std::int32_t i = 0; i < _fieldSize; ++i) {
        auto& cell = (*_field)[static_cast<std::size_t>(i)];
        const auto entry = _fieldState->find(i);
        std::shared_ptr<ItemState> item = entry == _fieldState->end() ? nullptr : entry->second;
        if (item) {
            // Recorded ahead of the catalogue lookup, so an id counts as found even when InitItem
            // then refuses the item.
            TrySetAsFound(item->Id());
            try {
                InitItem(*item);
            } catch (const std::exception& error) {
                // The entry stays in the map; the cell stays empty.
                _log.Exception(error);
                item.reset();
            }
        }
        // The new item is added and the old one subtracted, both under the same lock test.
        // Applying an unchanged cell again therefore nets to nothing: a count of 2 goes to 3 and
        // back to 2.
        if (item && !ItemExtensions::IsLocked(item.get())) {
            AdjustAvailableCount(item->Id(), 1, false);
        }
        if (cell && !ItemExtensions::IsLocked(cell.get())) {
            AdjustAvailableCount(cell->Id(), -1, false);
        }
        cell = std::move(item);
    }
    // Saving waits until the loop is over, so a board with many new ids costs one write and one
    // without new ids costs none.
    TrySaveFoundItems();
    _areFreeCellsChanged = true;
    RebuildFreeCellsIfStale();
}

void MergeModel::SetFieldCell(std::int32_t index, std::shared_ptr<ItemState> item, bool notifyCountUpdate) {
    if (!_field || !_fieldState) {
        throw InvalidOperationException("No board to place an item on");
    }
    if (index < 0 || index >= static_cast<std::int32_t>(_field->size())) {
        throw ArgumentOutOfRangeException("index", fmt::format("Cell {} is not on the board.", index));
    }
    auto& cell = (*_field)[static_cast<std::size_t>(index)];
    // Compares the objects, not their contents. An item changed in place, for instance from locked
    // to plain, is not counted anew by placing it again; a copy placed on the cell is.
    if (item == cell) {
        return;
    }
    if (item) {
        // May throw for an unknown id, so it comes before the counts, the map and the cell are
        // touched.
        InitItem(*item);
    }
    // Has to run while the cell still holds the old item, whose id and lock state decide what is
    // subtracted. With notification on, the count event is thus raised before the cell changes.
    if (cell && !ItemExtensions::IsLocked(cell.get())) {
        AdjustAvailableCount(cell->Id(), -1, notifyCountUpdate);
    }
    if (!item) {
        _areFreeCellsChanged = true;
        cell.reset();
        _fieldState->erase(index);
        // Raised once the cell, the map entry and the count are all gone. The event carries no
        // index.
        CellCleared.Raise();
        return;
    }
    // Replacing one item by another leaves the set of free cells as it was, so the list goes stale
    // only when an empty cell is filled.
    if (!cell) {
        _areFreeCellsChanged = true;
    }
    (*_fieldState)[index] = item;
    TrySetAsFound(item->Id());
    TrySaveFoundItems();
    cell = item;
    if (!ItemExtensions::IsLocked(item.get())) {
        AdjustAvailableCount(item->Id(), 1, notifyCountUpdate);
    }
}

void MergeModel::AdjustAvailableCount(const std::string& id, std::int32_t adjustByValue, bool notify) {
    // Creates the entry at 0 on first use. An entry that drops back to 0 stays in the map, so a
    // listed id is not proof that one is on the board.
    auto [entry, added] = _itemsAvailableCount.try_emplace(id, 0);
    const std::int32_t oldCount = entry->second;
    const std::int32_t sum = Common::WrappingAdd(oldCount, adjustByValue);
    // Taking 1 from a count of 0 gives -1, which is stored as 0. A sum that wraps past 2147483647
    // turns negative and ends at 0 as well.
    const std::int32_t newCount = sum < 0 ? 0 : sum;
    entry->second = newCount;
    if (notify) {
        ItemCountUpdated.Raise(id, oldCount, newCount);
    }
}

void MergeModel::InitItem(ItemState& item) const {
    auto config = item.GetConfig();
    // An entry that is already attached is kept without a lookup, so the catalogue is asked just
    // for items that come without one.
    if (!config) {
        if (!TryGetItemConfig(item.Id(), config)) {
            throw InvalidOperationException("Invalid ItemState, no config found for " + item.Id());
        }
        item.SetConfig(config);
    }
    // Only -1 means unset. With a maximum of 5, -1 becomes 5, while 0 stays 0, so an item that has
    // used up its charges is not refilled by being placed again.
    if (item.ChargesLeft() == -1 && config->ChargesMax() > 0) {
        item.SetChargesLeft(config->ChargesMax());
    }
    // A default DateTime marks a clock that was never started. Items whose entry has no charge
    // time keep that default, and a time already running is not restarted.
    if (item.LastChargeTime() == DateTime() && config->ChargeTime() != 0.f) {
        item.SetLastChargeTime(_clock->Now());
    }
}

std::shared_ptr<ItemState> MergeModel::CopyItem(IItemState& src) const {
    return std::make_shared<ItemState>(src, _clock->Now());
}

std::shared_ptr<ItemState> MergeModel::CopyLoweredBlocker(IItemState& blocker, bool& removed) const {
    // Works on a copy, so the item on the board stays as it is until the caller places the result.
    // A blocker of level 2 comes back at level 1 and one of level 1 at level 0, still a blocker;
    // one of level 0 comes back plain.
    auto lowered = CopyItem(blocker);
    // A level below 1 falls below 0 (written without the subtraction, which could not hold the lowest level).
    removed = lowered->ModifierLevel() < 1;
    if (removed) {
        lowered->SetModifier(ItemModifier::None);
        lowered->SetModifierLevel(0);
    } else {
        lowered->SetModifierLevel(lowered->ModifierLevel() - 1);
    }
    return lowered;
}

std::shared_ptr<const IItemGroup> MergeModel::GetItemGroup(const std::string& itemId) const {
    const auto found = _itemToGroupMap.find(itemId);
    return found == _itemToGroupMap.end() ? nullptr : found->second;
}

bool MergeModel::TryGetMergeRule(const std::string& itemId, std::shared_ptr<MergeRule>& mergeRule) const {
    const auto found = _mergeRulesMap.find(itemId);
    // The output is written on both paths, so a rule left over from an earlier call cannot survive
    // a miss.
    mergeRule = found == _mergeRulesMap.end() ? nullptr : found->second;
    return mergeRule != nullptr;
}

bool MergeModel::CanBeMerged(const IItemState* fromItem, const IItemState* toItem,
                             std::shared_ptr<MergeRule>& mergeRule, bool& notMovable, bool& notMergeable) const {
    mergeRule.reset();
    // Set before the early return, so the caller learns about movability even when the merge fails
    // for another reason.
    notMovable = !ItemExtensions::IsMovable(fromItem);
    if (!ItemExtensions::IsMergeable(fromItem) || !toItem) {
        notMergeable = true;
        return false;
    }
    notMergeable = !ItemExtensions::IsMergeable(toItem);
    // The rule is looked up last, once the other checks have passed, so a rule is handed out only
    // with a true result. Both flags can be false while the answer is no: the ids differ or the id
    // has no rule.
    return !notMovable && !notMergeable && fromItem->Id() == toItem->Id() && TryGetMergeRule(fromItem->Id(), mergeRule);
}

void MergeModel::SetActiveItemGroups(Platform::Core::ReadOnlyList<const IItemGroup> groups) {
    // Replaces the former list as a whole; an empty argument leaves no active group.
    _activeGroups.assign(groups.begin(), groups.end());
}

std::size_t MergeModel::DrawFreeCellPosition(const RandomRange& getRandomRange) const {
    const auto count = static_cast<std::int32_t>(_freeCells.size());
    const std::int32_t drawn = getRandomRange ? getRandomRange(0, count) : Platform::Engine::Random::Range(0, count);
    // The number may come from a caller's function, so it is checked before it is used as an
    // index: with 3 free cells, 0 to 2 pass. Callers have to rule out an empty list first, as no
    // draw from it could pass.
    if (drawn < 0 || drawn >= count) {
        throw ArgumentOutOfRangeException("getRandomRange",
                                          fmt::format("Drew {} from the range [0, {}).", drawn, count));
    }
    return static_cast<std::size_t>(drawn);
}

std::int32_t MergeModel::GetRandomFreeCell(const RandomRange& getRandomRange) {
    RebuildFreeCellsIfStale();
    if (_freeCells.empty()) {
        return -1;
    }
    // The cell stays on the free list, so a second call without a change to the board may return
    // it again.
    return _freeCells[DrawFreeCellPosition(getRandomRange)];
}

std::vector<std::int32_t> MergeModel::GetRandomFreeCells(std::int32_t count, const RandomRange& getRandomRange) {
    RebuildFreeCellsIfStale();
    std::vector<std::int32_t> cells;
    // Stops early when the cells run out, so the result may be shorter than asked; a count of 0 or
    // less gives an empty one.
    for (std::int32_t i = 0; i < count && !_freeCells.empty(); ++i) {
        const auto position = _freeCells.begin() + static_cast<std::ptrdiff_t>(DrawFreeCellPosition(getRandomRange));
        cells.push_back(*position);
        // Erasing keeps the drawn cells distinct: from free cells 1, 4, 7, a draw of 1 takes cell
        // 4, and the next draw is from 1, 7. The stale flag is not set here, so taken cells stay
        // off the list, and out of FreeCellsCount, until a board change forces a rebuild.
        _freeCells.erase(position);
    }
    return cells;
}

std::shared_ptr<ItemState> MergeModel::GetRandomItem() const {
    if (_items.empty()) {
        return nullptr;
    }
    const auto index = Platform::Engine::Random::Range(0, static_cast<std::int32_t>(_items.size()));
    return std::make_shared<ItemState>(_items[static_cast<std::size_t>(index)]);
}

const ItemDropVariantList* MergeModel::GetBubbleDrop(const std::string& itemId) const {
    // The search goes from the narrowest list to the widest, and a missing list at one step falls
    // through to the next. A list that is present ends the search even if it is empty. The pointer
    // leads into the configuration's data, so it should not outlive that configuration.
    if (const auto found = _itemToGroupMap.find(itemId); found != _itemToGroupMap.end()) {
        const ItemGroup& group = *found->second;
        if (const auto& byId = group.BubbleDropVariants()) {
            if (const auto list = byId->find(itemId); list != byId->end()) {
                return &list->second;
            }
        }
        if (const auto& groupDefault = group.DefaultBubbleDropVariants()) {
            return &*groupDefault;
        }
    }
    if (_mergeConfig && _mergeConfig->DefaultBubbleDropVariants()) {
        return &*_mergeConfig->DefaultBubbleDropVariants();
    }
    return nullptr;
}

std::shared_ptr<ItemState> MergeModel::GetBubbleDrop(const std::string& itemId,
                                                     const RandomRange& getRandomRange) const {
    const ItemDropVariantList* variants = GetBubbleDrop(itemId);
    if (!variants) {
        return nullptr;
    }
    const auto picked = Common::WeightedExtensions::GetWeightedRandom(*variants, getRandomRange);
    // The cast is unchecked, so every drop state in a variant list has to be an ItemState.
    return picked ? std::static_pointer_cast<ItemState>(picked->DropState()) : nullptr;
}

// Like the other Notify methods, this leaves the board untouched. Make the SetFieldCell calls
// first, so that handlers read the finished cells.
void MergeModel::NotifyCellUpdated(std::int32_t cellIndex) {
    _log.Info(fmt::format("NotifyCellUpdated: cellIndex={}", cellIndex));
    CellUpdated.Raise(cellIndex);
}

void MergeModel::NotifyUnlocked(std::int32_t cellIndex) {
    _log.Info(fmt::format("NotifyUnlocked: cellIndex={}", cellIndex));
    Unlocked.Raise(cellIndex);
}

void MergeModel::NotifyActivated(std::int32_t cellIndex) {
    _log.Info(fmt::format("NotifyActivated: cellIndex={}", cellIndex));
    Activated.Raise(cellIndex);
}

void MergeModel::NotifySpawnedFromCell(std::int32_t fromCellIndex, std::int32_t toCellIndex) {
    // Wraps the single cell in a list, so listeners handle one event shape for one or many
    // targets.
    NotifySpawnedFromCell(fromCellIndex, CellList{toCellIndex});
}

void MergeModel::NotifySpawnedFromCell(std::int32_t fromCellIndex, const CellList& toCellIndexes) {
    _log.Info(fmt::format("NotifySpawnedFromCell: fromCellIndex={}, toCellIndexes={}", fromCellIndex,
                          CellsText(toCellIndexes)));
    SpawnedFromCell.Raise(fromCellIndex, toCellIndexes);
}

void MergeModel::NotifySpawnedFromScreen(Platform::Engine::Vector3 fromScreen, std::int32_t toCellIndex) {
    // The line carries just the target cell; the screen position goes to the event alone.
    _log.Info(fmt::format("NotifySpawnedFromScreen: toCellIndex={}", toCellIndex));
    SpawnedFromScreen.Raise(fromScreen, toCellIndex);
}

void MergeModel::NotifyReturnedToCell(std::int32_t from, std::int32_t to) {
    _log.Info(fmt::format("NotifyReturnedToCell: from={}, to={}", from, to));
    ReturnedToCell.Raise(from, to);
}

void MergeModel::NotifyMoved(std::int32_t from, std::int32_t to, std::int32_t displacedTo) {
    _log.Info(fmt::format("NotifyMoved: from={}, to={}, displacedTo={}", from, to, displacedTo));
    Moved.Raise(from, to, displacedTo);
}

void MergeModel::NotifyMerged(std::int32_t from, std::int32_t to, const CellList& activated,
                              const std::optional<CellList>& extraDrop) {
    // An extra drop that is absent is logged as null and an empty one as an empty array, and the
    // event passes on the same difference.
    _log.Info(fmt::format("NotifyMerged: from={}, to={}, activated={}, extraDrop={}", from, to, CellsText(activated),
                          CellsText(extraDrop)));
    Merged.Raise(from, to, activated, extraDrop);
}

void MergeModel::NotifyBoosterApplied(std::int32_t from, std::int32_t to) {
    _log.Info(fmt::format("NotifyBoosterApplied: from={}, to={}", from, to));
    BoosterApplied.Raise(from, to);
}

void MergeModel::NotifyItemsUpdated(const CellList& itemIndexes) {
    _log.Info(fmt::format("NotifyItemsUpdated: itemIndexes={}", CellsText(itemIndexes)));
    ItemsUpdated.Raise(itemIndexes);
}

void MergeModel::NotifyFieldUpdated() {
    _log.Info("NotifyFieldUpdated");
    FieldUpdated.Raise();
}

// Treats a missing board, an index off it and an empty cell alike, as null. The pointer does not
// own the item, so use it before the cell is changed.
const IItemState* MergeModel::ItemAt(std::int32_t index) const {
    if (!_field || index < 0 || index >= static_cast<std::int32_t>(_field->size())) {
        return nullptr;
    }
    return (*_field)[static_cast<std::size_t>(index)].get();
}

// Const readers such as FreeCellsCount call this, which is why the list and its flag are mutable.
// Code that fills or empties a cell must set the flag, or the readers go on with the old list.
void MergeModel::RebuildFreeCellsIfStale() const {
    if (!_areFreeCellsChanged) {
        return;
    }
    _freeCells.clear();
    if (_field) {
        // Walks the cells in ascending order, so a board of four with an item on cell 1 gives 0,
        // 2, 3, and the same draw on the same fresh list picks the same cell.
        for (std::size_t i = 0; i < _field->size(); ++i) {
            if (!(*_field)[i]) {
                _freeCells.push_back(static_cast<std::int32_t>(i));
            }
        }
    }
    _areFreeCellsChanged = false;
}

void MergeModel::TrySetAsFound(const std::string& id) {
    // The set turns away known ids, so the ordered list holds no duplicates and the file is not
    // marked for writing without a new id.
    if (!_foundItemsSet.insert(id).second) {
        return;
    }
    if (!_foundItems) {
        _foundItems.emplace();
    }
    _foundItems->push_back(id);
    _foundItemsModified = true;
}

void MergeModel::TrySaveFoundItems() {
    if (!_foundItemsModified) {
        return;
    }
    _foundItemsModified = false;
    // The list is present whenever the flag was set, because TrySetAsFound creates it before
    // raising the flag. The whole list is written, not just the new ids.
    _localStorage->StoreToFile(FoundItemsFileKey, *_foundItems);
}

} // namespace Quillmoor::Fablegrove::Merge
