/*
 * Instantiates the JSON bindings for the purchase records: products, the bare product list that
 * the catalogue request answers, its wrapper, and the purchase request and response.
 */
#include "economy/purchase/Product.h"
#include "economy/purchase/PurchaseRecords.h"
#include "platform/json/JsonBinding.h"

#include <memory>
#include <vector>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Purchase::Product);
FG_JSON_INSTANTIATE(std::vector<std::shared_ptr<Quillmoor::Fablegrove::Purchase::Product>>);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Purchase::GetProductsResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Purchase::ProcessVirtualPurchaseRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Purchase::ProcessVirtualPurchaseResponse);
