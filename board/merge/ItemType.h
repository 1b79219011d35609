#pragma once

#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Merge {

// What a catalogue entry is.
enum class ItemType : std::int32_t {
    Item = 0,
    Lootbox = 1,
    Booster = 2,
    Consumable = 3,
    GameBonusLevel = 4,
};
FG_JSON_ENUM(ItemType, Item, Lootbox, Booster, Consumable, GameBonusLevel)

} // namespace Quillmoor::Fablegrove::Merge
