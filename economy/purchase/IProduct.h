#pragma once

#include "economy/reward/IRewardData.h"
#include "platform/json/Json.h"

#include <string>

namespace Quillmoor::Fablegrove::Purchase {

// How a product is paid: in real money through the app store, or in a game currency through the server.
enum class ProductPriceType { Real = 0, Virtual = 1 };
FG_JSON_ENUM(ProductPriceType, Real, Virtual)

// A product of the catalogue as the store and its views read it.
class IProduct {
public:
    virtual ~IProduct() = default;

    virtual const std::string& Id() const = 0;
    // The product's id in the app store the game is installed from.
    virtual const std::string& StoreSpecificId() const = 0;
    virtual ProductPriceType PriceType() const = 0;
    virtual double PriceValue() const = 0;
    // What the product gives; null for nothing.
    virtual const Reward::IRewardData* Reward() const = 0;
    // Whether it can be bought in this game: only products priced in a game currency can.
    virtual bool IsAvailable() const = 0;
};

} // namespace Quillmoor::Fablegrove::Purchase
