/*
 * Declares three replies of the same shape but of distinct types, so one templated handler can
 * await any of them and read Items. The field is bound without an explicit name, whereas
 * InventoryState names its list "items".
 */
#pragma once

#include "board/merge/ItemValue.h"
#include "platform/json/Json.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory {

// Replies of the "inventory" resource: each carries the whole bag.

struct GetInventoryDataResponse {
    std::vector<std::shared_ptr<Merge::ItemValue>> Items;

    FG_JSON_FIELDS(GetInventoryDataResponse, FG_FIELD(Items))
};

struct ResetInventoryStateResponse {
    std::vector<std::shared_ptr<Merge::ItemValue>> Items;

    FG_JSON_FIELDS(ResetInventoryStateResponse, FG_FIELD(Items))
};

struct AddInventoryItemResponse {
    std::vector<std::shared_ptr<Merge::ItemValue>> Items;

    FG_JSON_FIELDS(AddInventoryItemResponse, FG_FIELD(Items))
};

} // namespace Quillmoor::Fablegrove::Inventory
