#pragma once

#include "economy/purchase/IProduct.h"
#include "economy/reward/RewardData.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/ICurrencyValue.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Purchase {

// A product of the catalogue: {"id", "_storeSpecificIds", "priceType", "priceValue", "currencyType",
// "reward"}. As a currency value it is its price: the currency of a Virtual price and the price rounded up
// (12.2 Hard costs 13).
class Product final : public IProduct, public Balance::ICurrencyValue {
public:
    // The key of this build's app store in "_storeSpecificIds".
    static constexpr const char* AppStoreName = "google";

    const std::string& Id() const override { return _id; }
    void SetId(std::string id);
    // The entry of this build's app store, or the id when there is none; worked out once.
    const std::string& StoreSpecificId() const override;
    void SetStoreSpecificIds(std::optional<std::map<std::string, std::string>> storeSpecificIds);
    ProductPriceType PriceType() const override { return _priceType; }
    void SetPriceType(ProductPriceType priceType) { _priceType = priceType; }
    double PriceValue() const override { return _priceValue; }
    void SetPriceValue(double priceValue) { _priceValue = priceValue; }
    Balance::CurrencyType CurrencyType() const { return _currencyType; }
    void SetCurrencyType(Balance::CurrencyType currencyType) { _currencyType = currencyType; }
    const Reward::IRewardData* Reward() const override { return _reward.get(); }
    const std::shared_ptr<Reward::RewardData>& RewardRecord() const { return _reward; }
    void SetReward(std::shared_ptr<Reward::RewardData> reward) { _reward = std::move(reward); }
    bool IsAvailable() const override { return _priceType == ProductPriceType::Virtual; }

    Balance::CurrencyType Type() const override { return _currencyType; }
    // The price rounded up to a whole amount; a price beyond the 64-bit range is that range's end.
    std::int64_t Value() const override;

    // `price` rounded up, kept within the 64-bit range (a price that is no number costs 0).
    static std::int64_t RoundUpPrice(double price);

private:
    std::string _id;
    std::optional<std::map<std::string, std::string>> _storeSpecificIds;
    ProductPriceType _priceType = ProductPriceType::Real;
    double _priceValue = 0;
    Balance::CurrencyType _currencyType = Balance::CurrencyType::Energy;
    std::shared_ptr<Reward::RewardData> _reward;
    mutable std::string _storeSpecificId;

    FG_JSON_FIELDS(Product, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_storeSpecificIds, "_storeSpecificIds"),
                   FG_FIELD_NAMED(_priceType, "priceType"), FG_FIELD_NAMED(_priceValue, "priceValue"),
                   FG_FIELD_NAMED(_currencyType, "currencyType"), FG_FIELD_NAMED(_reward, "reward"))
};

class ProductExtensions {
public:
    // A product is there and is paid in a game currency.
    static bool IsVirtualCurrency(const IProduct* product) {
        return product && product->PriceType() == ProductPriceType::Virtual;
    }
    // A product is there and is paid in real money.
    static bool IsReal(const IProduct* product) { return product && product->PriceType() == ProductPriceType::Real; }
};

} // namespace Quillmoor::Fablegrove::Purchase
