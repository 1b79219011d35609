#pragma once

#include "board/merge/ItemValue.h"
#include "platform/json/Json.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory {

// The bag as the server sends it: with every reply that carries a new balance and inventory, and as the
// offline twin's state.
struct InventoryState {
    std::vector<std::shared_ptr<Merge::ItemValue>> Items;

    FG_JSON_FIELDS(InventoryState, FG_FIELD_NAMED(Items, "items"))
};

} // namespace Quillmoor::Fablegrove::Inventory
