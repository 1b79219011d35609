#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/IMergeModel.h"
#include "board/merge/ItemConfig.h"
#include "board/merge/ItemDropVariant.h"
#include "board/merge/ItemGroup.h"
#include "board/merge/ItemState.h"
#include "board/merge/MergeConfig.h"
#include "board/merge/MergeRule.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// The board: the item on every cell, the catalogue lookups of the applied configuration, the number of
// plain items of every id, the ids the player ever had on the board (kept in the storage file
// "FoundItems") and the free cells. Only the board's own services write it; everyone else reads it
// through IMergeModel.
//
// The cell map FieldState() is the very map object of the active book's board, so every change made here
// is a change of the book's board as well.
class MergeModel final : public Common::AService, public IMergeModel {
public:
    using Interfaces = Platform::Di::Types<IMergeModel, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Common::ILocalStorage, CustomTime::API::IGameClock>;
    // An integer in [min, max), as the seeded board random or the engine's random gives it.
    using RandomRange = std::function<std::int32_t(std::int32_t, std::int32_t)>;

    static constexpr const char* FoundItemsFileKey = "FoundItems";
    // A board from the server beyond this many cells (or this wide) is refused, not allocated.
    static constexpr std::int32_t MaxFieldSize = 4096;

    MergeModel(std::shared_ptr<Common::ILocalStorage> localStorage, std::shared_ptr<CustomTime::API::IGameClock> clock);

    // Loads the found ids.
    void Initialize() override;

    std::optional<Platform::Core::ReadOnlyList<IItemState>> Field() const override;
    std::int32_t FieldWidth() const override { return _fieldWidth; }
    Platform::Core::ReadOnlyList<const IItemGroup> ActiveGroups() const override { return _activeGroups; }
    std::int32_t FreeCellsCount() const override;
    const Platform::Core::OrderedMap<std::string, std::int32_t>& ItemsAvailableCount() const override {
        return _itemsAvailableCount;
    }
    std::int32_t GetAvailableCount(const std::string& itemId) const override;
    bool CanBeMerged(std::int32_t from, std::int32_t to) const override;
    bool HaveEnoughItems(Platform::Core::ReadOnlyList<const IItemValue> itemPrice) const override;
    bool TryGetItemConfig(const std::string& itemId, std::shared_ptr<const IItemConfig>& itemConfig) const override;
    bool IsItemFound(const std::string& itemId) const override { return _foundItemsSet.contains(itemId); }
    const Balance::ICurrencyValue* GetUnlockPriceForBlocker(std::int32_t level) const override;
    double BubbleTimeToActivate(const IItemState& item) const override;

    // The catalogue in configuration order, the first entry of every id.
    const ItemConfigList& Items() const { return _items; }
    std::int32_t FieldSize() const { return _fieldSize; }
    // Both refuse a size or width that is not positive or above MaxFieldSize with an argument error.
    void SetFieldSize(std::int32_t fieldSize);
    void SetFieldWidth(std::int32_t fieldWidth);
    std::int32_t FieldHeight() const { return _fieldWidth > 0 ? _fieldSize / _fieldWidth : 0; }
    float DefaultBubbleTimeToActivate() const;
    // Null until the first board.
    const std::shared_ptr<FieldStateMap>& FieldState() const { return _fieldState; }
    // The found ids in the order they were found; none while the player has found nothing.
    const std::optional<std::vector<std::string>>& FoundItems() const { return _foundItems; }

    // Applies a board configuration: the rule, chain and catalogue lookups (bad entries are skipped with an
    // "Invalid config, ..." error, the first of duplicates wins), then drops the board and the counts until
    // the next board, and raises ItemConfigsUpdated. A configuration without items or chains, with an empty
    // entry in either, or with a chain without rules is an invalid-operation error and changes nothing.
    void UpdateConfig(std::shared_ptr<MergeConfig> config);
    // Takes `map` itself as the board's cell map, with its size and width, and applies it. Raises nothing.
    // A size or width that is not positive or above MaxFieldSize, or no map, is an argument error that
    // leaves the board as it was.
    void UpdateState(std::shared_ptr<FieldStateMap> map, std::int32_t fieldSize, std::int32_t fieldWidth);
    // Puts the cells of FieldState() on the board: an entry past the board is dropped from the map (a
    // negative one stays but is never placed); an entry whose id the catalogue lacks is logged and leaves
    // its cell empty while staying in the map. Raises nothing; the caller raises FieldUpdated.
    void ApplyMergeState();

    // Places `item` on the cell (attaching its catalogue entry first), or empties it for null, and keeps
    // the cell map, the counts, the found ids and the free cells with it. The object already on the cell
    // changes nothing. An item the catalogue lacks is an invalid-operation error raised before anything
    // changes; a cell off the board is an argument error.
    void SetFieldCell(std::int32_t index, std::shared_ptr<ItemState> item, bool notifyCountUpdate);
    // Adds to the count of plain items of the id (wrapping round as a 32-bit sum, then never below 0);
    // with `notify` raises ItemCountUpdated even when the count stays.
    void AdjustAvailableCount(const std::string& id, std::int32_t adjustByValue, bool notify);
    // Attaches the catalogue entry when the item has none (an invalid-operation error "Invalid ItemState,
    // no config found for " with the id when the catalogue lacks it), fills unset charges to the entry's
    // ChargesMax and starts an unset charge time at the clock's Now().
    void InitItem(ItemState& item) const;
    // The board's copy of `src` at the clock's Now() (ItemState(src, now)), to be placed on a cell.
    std::shared_ptr<ItemState> CopyItem(IItemState& src) const;
    // A copy of the blocker one level lower; below level 0 a plain item (level 0), and `removed` is set.
    std::shared_ptr<ItemState> CopyLoweredBlocker(IItemState& blocker, bool& removed) const;

    // The chain whose merge sequence holds the id; null for none.
    std::shared_ptr<const IItemGroup> GetItemGroup(const std::string& itemId) const;
    // The rule whose recipe is the id.
    bool TryGetMergeRule(const std::string& itemId, std::shared_ptr<MergeRule>& mergeRule) const;
    // Whether `fromItem` dragged onto `toItem` merges: both mergeable with the same id, a rule for it, and
    // `fromItem` movable. `notMovable` and `notMergeable` say which of the item checks failed.
    bool CanBeMerged(const IItemState* fromItem, const IItemState* toItem, std::shared_ptr<MergeRule>& mergeRule,
                     bool& notMovable, bool& notMergeable) const;

    void SetActiveItemGroups(Platform::Core::ReadOnlyList<const IItemGroup> groups);

    // A free cell drawn with `getRandomRange(0, free cells)` (the engine's random without one); -1 without a
    // draw when the board is full.
    std::int32_t GetRandomFreeCell(const RandomRange& getRandomRange = {});
    // Up to `count` free cells, each drawn from those left and taken off the free list.
    std::vector<std::int32_t> GetRandomFreeCells(std::int32_t count, const RandomRange& getRandomRange = {});
    // A fresh item of a catalogue entry picked by the engine's random; null for an empty catalogue.
    std::shared_ptr<ItemState> GetRandomItem() const;
    // What a bubble of the id turns into: its chain's list for that id, else its chain's default, else the
    // configuration's default; null when none says.
    const ItemDropVariantList* GetBubbleDrop(const std::string& itemId) const;
    // The drop template of a weighted pick from that list; null when nothing is picked.
    std::shared_ptr<ItemState> GetBubbleDrop(const std::string& itemId, const RandomRange& getRandomRange) const;

    // Each writes its Info line, then raises its event.
    void NotifyCellUpdated(std::int32_t cellIndex);
    void NotifyUnlocked(std::int32_t cellIndex);
    void NotifyActivated(std::int32_t cellIndex);
    void NotifySpawnedFromCell(std::int32_t fromCellIndex, std::int32_t toCellIndex);
    void NotifySpawnedFromCell(std::int32_t fromCellIndex, const CellList& toCellIndexes);
    void NotifySpawnedFromScreen(Platform::Engine::Vector3 fromScreen, std::int32_t toCellIndex);
    void NotifyReturnedToCell(std::int32_t from, std::int32_t to);
    void NotifyMoved(std::int32_t from, std::int32_t to, std::int32_t displacedTo);
    void NotifyMerged(std::int32_t from, std::int32_t to, const CellList& activated,
                      const std::optional<CellList>& extraDrop);
    void NotifyBoosterApplied(std::int32_t from, std::int32_t to);
    void NotifyItemsUpdated(const CellList& itemIndexes);
    void NotifyFieldUpdated();

private:
    static void CheckFieldSize(std::int32_t fieldSize, std::int32_t fieldWidth);
    const IItemState* ItemAt(std::int32_t index) const;
    void RebuildFreeCellsIfStale() const;
    void TrySetAsFound(const std::string& id);
    void TrySaveFoundItems();
    // A position in the free list; a draw outside it is an argument error.
    std::size_t DrawFreeCellPosition(const RandomRange& getRandomRange) const;

    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    Log _log;

    std::vector<std::shared_ptr<const IItemGroup>> _activeGroups;
    std::int32_t _fieldSize = 0;
    std::int32_t _fieldWidth = 0;
    std::shared_ptr<FieldStateMap> _fieldState;
    std::optional<std::vector<std::string>> _foundItems;

    std::unordered_map<std::string, std::shared_ptr<MergeRule>> _mergeRulesMap;
    std::unordered_map<std::string, std::shared_ptr<ItemConfig>> _itemsMap;
    std::unordered_map<std::string, std::shared_ptr<ItemGroup>> _itemToGroupMap;
    std::shared_ptr<MergeConfig> _mergeConfig;

    std::optional<std::vector<std::shared_ptr<ItemState>>> _field;
    ItemConfigList _items;
    Platform::Core::OrderedMap<std::string, std::int32_t> _itemsAvailableCount;
    mutable bool _areFreeCellsChanged = true;
    mutable std::vector<std::int32_t> _freeCells;
    std::unordered_set<std::string> _foundItemsSet;
    bool _foundItemsModified = false;
};

} // namespace Quillmoor::Fablegrove::Merge
