/*
 * Instantiates the JSON bindings of the store's records and derives a category's availability from
 * its entries: one non-null entry with a linked product is enough, and an empty category is
 * unavailable.
 */
#include "economy/store/StoreRecords.h"

#include "platform/json/JsonBinding.h"

#include <algorithm>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Store::StoreItem);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Store::StoreCategory);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Store::GetStoreDataResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Store::StoreConfig);

namespace Quillmoor::Fablegrove::Store {

bool StoreCategory::IsAvailable() const {
    return std::ranges::any_of(_items, [](const auto& item) { return item && item->IsAvailable(); });
}

} // namespace Quillmoor::Fablegrove::Store
