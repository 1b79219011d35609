#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/IMergeBooster.h"
#include "board/merge/ItemModifier.h"
#include "platform/engine/Math.h"
#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// The board's actions that the board views and the features around the board call; the board's
// MergeService implements it. Every action changes the board model, records itself in the operation log
// and then raises the model's event.
class IMergeService {
public:
    using CellList = std::vector<std::int32_t>;
    using ScreenPath = std::vector<Platform::Engine::Vector3>;

    virtual ~IMergeService() = default;

    // New items fly in along the screen path into these cells; the board view animates them.
    Platform::Tasks::AsyncEvent<ScreenPath, CellList, Platform::Tasks::CancellationToken> SpawnedFromScreenAsync;
    // Items of these cells fly to the screen point; the landing callback runs as each lands.
    Platform::Tasks::AsyncEvent<Platform::Engine::Vector3, CellList, std::function<void()>,
                                Platform::Tasks::CancellationToken>
        PaidByItemsToScreenAsync;

    // The item on `fromCellIndex` dropped on `toCellIndex`: a merge, else a booster, else a move or swap.
    virtual void DragItem(std::int32_t fromCellIndex, std::int32_t toCellIndex) = 0;
    // A tap on a usable item (a consumable, a bonus level).
    virtual void UseItem(std::int32_t cellIndex) = 0;
    virtual void SellItem(std::int32_t cellIndex) = 0;
    virtual void UnlockItem(std::int32_t cellIndex) = 0;
    virtual void SpeedUpItem(std::int32_t cellIndex) = 0;
    // A random catalogue item for one energy, on a cell the engine's random picks; nothing is recorded.
    virtual void SpawnRandomItem() = 0;
    // Logs "Not implemented booster type: " and the id, and answers false, for an id without a booster.
    virtual bool TryGetBooster(const std::string& id, std::shared_ptr<const IReadOnlyMergeBooster>& booster) const = 0;

    // Creates a fresh item of `itemId` with `modifier` on a free cell, flying in from the screen point
    // `fromScreen`. `cellIndex` is -1 unless the item was placed, then its cell. False when the id has no
    // item configuration or no cell is free. Nothing is recorded: the caller records its drop.
    virtual bool TrySpawnItem(const std::string& itemId, int& cellIndex, ItemModifier modifier,
                              Platform::Engine::Vector3 fromScreen) = 0;
    // Takes a plain item (no modifier) off the cell as a payment, raising CellUpdated; false, with nothing
    // changed, for an empty cell or an item with a modifier. Nothing is recorded: the payer records it.
    virtual bool TryPayWithItem(std::int32_t cellIndex) = 0;
    // The debug panels' spawn: TrySpawnItem, recorded as a debug drop when the item was placed.
    virtual void SpawnItem(const std::string& itemId, ItemModifier modifier, Platform::Engine::Vector3 fromScreen) = 0;
    // Replaces the whole board with `mergeState` itself (the active book's cells), raises FieldUpdated and
    // opens the bubbles already due.
    virtual void UpdateState(std::shared_ptr<FieldStateMap> mergeState, std::int32_t fieldSize,
                             std::int32_t fieldWidth) = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
