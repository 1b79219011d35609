/*
 * Instantiates the JSON bindings of the bag's state and its three replies; the bound fields are
 * listed in the structs themselves.
 */
#include "economy/inventory/InventoryResponses.h"
#include "economy/inventory/InventoryState.h"
#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Inventory::InventoryState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Inventory::GetInventoryDataResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Inventory::ResetInventoryStateResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Inventory::AddInventoryItemResponse);
