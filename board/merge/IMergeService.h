#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/ItemModifier.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

// The board's actions that features around the board call; the board's MergeService implements it.
class IMergeService {
public:
    virtual ~IMergeService() = default;

    // Creates a fresh item of `itemId` with `modifier` on a free cell, flying in from the screen point
    // `fromScreen`. `cellIndex` is -1 unless the item was placed, then its cell. False when the id has no
    // item configuration or no cell is free.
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
