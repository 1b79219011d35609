#pragma once

#include "economy/purchase/Product.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Purchase {

// The product catalogue by id; empty until the first catalogue arrives.
class PurchaseModel final : public Common::AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;

    PurchaseModel();

    // Replaces the catalogue. Two products with one id (or a missing product) are an argument error that
    // leaves the catalogue as it was.
    void SetData(const std::vector<std::shared_ptr<Product>>& products);
    // The product of the id; null, with the error "Failed to get product: <id>", when there is none.
    std::shared_ptr<Product> TryGetProduct(const std::string& id) const;

private:
    Log _log;
    std::map<std::string, std::shared_ptr<Product>> _mapProducts;
};

} // namespace Quillmoor::Fablegrove::Purchase
