#pragma once

#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Merge {

// What sits on a board item besides its id.
enum class ItemModifier : std::int32_t {
    // A plain item.
    None = 0,
    // Merges with its plain twin dropped onto it, cannot be moved, opens for the item's unlock price.
    Locked = 1,
    // Moves but does not merge; opens when its timer runs out or for the item's unlock price.
    Bubble = 2,
    // Neither moves nor merges; loses a level for every merge next to it and is a plain item below level 0.
    Blocker = 3,
};
FG_JSON_ENUM(ItemModifier, None, Locked, Bubble, Blocker)

} // namespace Quillmoor::Fablegrove::Merge
