#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/IItemGroup.h"
#include "board/merge/IItemState.h"
#include "board/merge/IItemValue.h"
#include "framework/balance/ICurrencyValue.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/ReadOnlyList.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// The board as views, quests, hints and tutorials read it. Every event is raised after the board has
// changed and hands out cell indexes; the items themselves are read from Field().
class IMergeModel {
public:
    using CellList = std::vector<std::int32_t>;

    virtual ~IMergeModel() = default;

    // The live board, one entry per cell (null for an empty one); none after a new configuration until the
    // next board arrives.
    virtual std::optional<Platform::Core::ReadOnlyList<IItemState>> Field() const = 0;
    virtual std::int32_t FieldWidth() const = 0;
    // The chains whose items the drop machine can make now; empty until it says.
    virtual Platform::Core::ReadOnlyList<const IItemGroup> ActiveGroups() const = 0;
    virtual std::int32_t FreeCellsCount() const = 0;
    // The number of plain items of each id on the board (locked, bubbled and blocking ones do not count).
    virtual const Platform::Core::OrderedMap<std::string, std::int32_t>& ItemsAvailableCount() const = 0;

    // A cell was emptied.
    Platform::Core::Event<> CellCleared;
    // fromCell, toCell, the cells of the blockers next to the target that lost a level, and the cell of the
    // extra drop (none when nothing dropped).
    Platform::Core::Event<std::int32_t, std::int32_t, const CellList&, const std::optional<CellList>&> Merged;
    // fromCell (the booster's), toCell (the item it acted on).
    Platform::Core::Event<std::int32_t, std::int32_t> BoosterApplied;
    // fromCell, toCell, and where the item that was on toCell went (fromCell).
    Platform::Core::Event<std::int32_t, std::int32_t, std::int32_t> Moved;
    Platform::Core::Event<std::int32_t> Unlocked;
    // A bubble opened, or a blocker lost a level.
    Platform::Core::Event<std::int32_t> Activated;
    // The target of a multiplying or separating booster, and the cells the new items went to.
    Platform::Core::Event<std::int32_t, const CellList&> SpawnedFromCell;
    // The screen point an item flew in from, and its cell.
    Platform::Core::Event<Platform::Engine::Vector3, std::int32_t> SpawnedFromScreen;
    // A refused move: the drop target, and the item's own cell it goes back to.
    Platform::Core::Event<std::int32_t, std::int32_t> ReturnedToCell;
    // A cell changed in a way none of the other events tells.
    Platform::Core::Event<std::int32_t> CellUpdated;
    // The whole board was replaced.
    Platform::Core::Event<> FieldUpdated;
    // A new configuration was applied; the board is gone until the next one arrives.
    Platform::Core::Event<> ItemConfigsUpdated;
    // The drop machine asks the views to redraw these cells.
    Platform::Core::Event<const CellList&> ItemsUpdated;
    // itemId, oldCount, newCount; also raised when an adjustment leaves the count as it was.
    Platform::Core::Event<const std::string&, std::int32_t, std::int32_t> ItemCountUpdated;

    // 0 for an id with no plain item on the board.
    virtual std::int32_t GetAvailableCount(const std::string& itemId) const = 0;
    // Whether the item on `from` merges onto the item on `to`. A cell off the board counts as empty.
    virtual bool CanBeMerged(std::int32_t from, std::int32_t to) const = 0;
    // Whether the board holds, for every id of the price, at least the price's count of plain items of
    // that id (the counts of one id summed). True for an empty price.
    virtual bool HaveEnoughItems(Platform::Core::ReadOnlyList<const IItemValue> itemPrice) const = 0;
    // Logs "Failed to find item config: " and the id, and answers false, when the catalogue lacks the id.
    virtual bool TryGetItemConfig(const std::string& itemId, std::shared_ptr<const IItemConfig>& itemConfig) const = 0;
    // Whether the id was ever on the player's board.
    virtual bool IsItemFound(const std::string& itemId) const = 0;
    // The unlock price of a blocker of that level; null past the configured levels.
    virtual const Balance::ICurrencyValue* GetUnlockPriceForBlocker(std::int32_t level) const = 0;
    // How long a bubble of the item waits, in seconds: its own time, or the board's default when its own is
    // 0 or less.
    virtual double BubbleTimeToActivate(const IItemState& item) const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
