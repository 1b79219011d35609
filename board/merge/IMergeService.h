#pragma once

#include "board/merge/ItemModifier.h"
#include "platform/engine/Math.h"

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
};

} // namespace Quillmoor::Fablegrove::Merge
