/*
 * Keeps the catalogue as a map from product id to shared product, replaced as a whole and read by
 * lookup.
 */
#include "economy/purchase/PurchaseModel.h"

#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"

namespace Quillmoor::Fablegrove::Purchase {

PurchaseModel::PurchaseModel() : _log(LogManager::GetLogger(LogChannels::Purchase)) {}

void PurchaseModel::SetData(const std::vector<std::shared_ptr<Product>>& products) {
    // Built aside and moved in after the loop, so a throw halfway leaves the old map in place. An
    // empty list passes and empties the catalogue.
    std::map<std::string, std::shared_ptr<Product>> byId;
    for (const auto& product : products) {
        if (!product) {
            throw Platform::Core::ArgumentException("The catalogue holds an empty entry", "products");
        }
        // emplace keeps the first entry and returns false for a second one with the same id. The
        // key is a copy, so a later SetId on the product does not move it in the map.
        if (!byId.emplace(product->Id(), product).second) {
            std::string message = "Two products have the id ";
            message += product->Id();
            throw Platform::Core::ArgumentException(message, "products");
        }
    }
    _mapProducts = std::move(byId);
}

std::shared_ptr<Product> PurchaseModel::TryGetProduct(const std::string& id) const {
    if (const auto found = _mapProducts.find(id); found != _mapProducts.end()) {
        return found->second;
    }
    std::string message = "Failed to get product: ";
    message += id;
    _log.Error(message);
    return nullptr;
}

} // namespace Quillmoor::Fablegrove::Purchase
