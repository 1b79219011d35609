#pragma once

#include "economy/purchase/Product.h"
#include "economy/reward/ARewardResult.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Purchase {

// The catalogue: "purchases/products" answers the list itself, which the network service wraps.
struct GetProductsResponse {
    std::vector<std::shared_ptr<Product>> Products;

    FG_JSON_FIELDS(GetProductsResponse, FG_FIELD_NAMED(Products, "products"))
};

// The body of PATCH "purchases".
struct ProcessVirtualPurchaseRequest {
    std::string ProductId;

    FG_JSON_FIELDS(ProcessVirtualPurchaseRequest, FG_FIELD_NAMED(ProductId, "productId"))
};

// The player's balance and bag after the purchase; the server answers neither ({}) when it refused it.
struct ProcessVirtualPurchaseResponse : Reward::ARewardResult {
    FG_JSON_FIELDS_WITH_BASE(ProcessVirtualPurchaseResponse, Reward::ARewardResult)
};

} // namespace Quillmoor::Fablegrove::Purchase
