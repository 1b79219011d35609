#pragma once

#include "economy/purchase/IProduct.h"
#include "economy/purchase/Product.h"
#include "platform/core/ReadOnlyList.h"
#include "platform/json/Json.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Store {

// The store's sections; the store opens on one of them.
enum class StoreCategoryType : std::int32_t { Energy = 0, Hard = 1 };
FG_JSON_ENUM(StoreCategoryType, Energy, Hard)

// An entry of the store as its views read it.
class IStoreItem {
public:
    virtual ~IStoreItem() = default;

    virtual const std::string& ProductId() const = 0;
    virtual StoreCategoryType Category() const = 0;
    virtual const std::string& Title() const = 0;
    virtual const std::string& IconAsset() const = 0;
    virtual std::int32_t Priority() const = 0;
    // The catalogue's product, null until linked; also its price as a currency value.
    virtual const Purchase::Product* Product() const = 0;
    // Linked to a product of the catalogue; one paid in real money shows its price and fails when bought.
    virtual bool IsAvailable() const = 0;
};

// A category of the store as its views read it.
class IStoreCategory {
public:
    virtual ~IStoreCategory() = default;

    virtual StoreCategoryType Type() const = 0;
    virtual const std::string& Name() const = 0;
    virtual std::int32_t Priority() const = 0;
    virtual Platform::Core::ReadOnlyList<const IStoreItem> Items() const = 0;
    // At least one entry is available.
    virtual bool IsAvailable() const = 0;
};

// {"productId", "category", "title", "iconAsset", "priority"}; the product is linked after loading.
class StoreItem final : public IStoreItem {
public:
    const std::string& ProductId() const override { return _productId; }
    void SetProductId(std::string productId) { _productId = std::move(productId); }
    StoreCategoryType Category() const override { return _category; }
    void SetCategory(StoreCategoryType category) { _category = category; }
    const std::string& Title() const override { return _title; }
    void SetTitle(std::string title) { _title = std::move(title); }
    const std::string& IconAsset() const override { return _iconAsset; }
    void SetIconAsset(std::string iconAsset) { _iconAsset = std::move(iconAsset); }
    std::int32_t Priority() const override { return _priority; }
    void SetPriority(std::int32_t priority) { _priority = priority; }
    const Purchase::Product* Product() const override { return _product.get(); }
    const std::shared_ptr<const Purchase::Product>& LinkedProduct() const { return _product; }
    void SetProduct(std::shared_ptr<const Purchase::Product> product) { _product = std::move(product); }
    bool IsAvailable() const override { return _product != nullptr; }

private:
    std::string _productId;
    StoreCategoryType _category = StoreCategoryType::Energy;
    std::string _title;
    std::string _iconAsset;
    std::int32_t _priority = 0;
    std::shared_ptr<const Purchase::Product> _product;

    FG_JSON_FIELDS(StoreItem, FG_FIELD_NAMED(_productId, "productId"), FG_FIELD_NAMED(_category, "category"),
                   FG_FIELD_NAMED(_title, "title"), FG_FIELD_NAMED(_iconAsset, "iconAsset"),
                   FG_FIELD_NAMED(_priority, "priority"))
};

// {"type", "name", "priority"}; its entries are filled after loading.
class StoreCategory final : public IStoreCategory {
public:
    StoreCategoryType Type() const override { return _type; }
    void SetType(StoreCategoryType type) { _type = type; }
    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::int32_t Priority() const override { return _priority; }
    void SetPriority(std::int32_t priority) { _priority = priority; }
    Platform::Core::ReadOnlyList<const IStoreItem> Items() const override { return _items; }
    const std::vector<std::shared_ptr<StoreItem>>& ItemRecords() const { return _items; }
    void SetItems(std::vector<std::shared_ptr<StoreItem>> items) { _items = std::move(items); }
    bool IsAvailable() const override;

private:
    StoreCategoryType _type = StoreCategoryType::Energy;
    std::string _name;
    std::int32_t _priority = 0;
    std::vector<std::shared_ptr<StoreItem>> _items;

    FG_JSON_FIELDS(StoreCategory, FG_FIELD_NAMED(_type, "type"), FG_FIELD_NAMED(_name, "name"),
                   FG_FIELD_NAMED(_priority, "priority"))
};

// The reply of "purchases/configs".
struct GetStoreDataResponse {
    std::vector<std::shared_ptr<StoreItem>> Items;
    std::vector<std::shared_ptr<StoreCategory>> Categories;

    FG_JSON_FIELDS(GetStoreDataResponse, FG_FIELD_NAMED(Items, "items"), FG_FIELD_NAMED(Categories, "categories"))
};

// The offline twin's configuration: the same two lists.
struct StoreConfig {
    std::vector<std::shared_ptr<StoreItem>> Items;
    std::vector<std::shared_ptr<StoreCategory>> Categories;

    FG_JSON_FIELDS(StoreConfig, FG_FIELD_NAMED(Items, "items"), FG_FIELD_NAMED(Categories, "categories"))
};

// The available records of a category list or an entry list, by priority ascending, equal priorities in
// their order: what the store shows.
template <class I, class R>
std::vector<std::shared_ptr<const I>> AvailableByPriority(const R& records) {
    std::vector<std::shared_ptr<const I>> shown;
    for (const auto& record : records) {
        if (record && record->IsAvailable()) {
            shown.push_back(record);
        }
    }
    std::ranges::stable_sort(shown, {}, [](const auto& record) { return record->Priority(); });
    return shown;
}

} // namespace Quillmoor::Fablegrove::Store
