#pragma once

#include "economy/purchase/PurchaseModel.h"
#include "economy/store/IStoreModel.h"
#include "economy/store/StoreRecords.h"
#include "framework/common/bases/AService.h"
#include "platform/di/Types.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Store {

// The store's categories with their entries linked to the catalogue's products.
class StoreModel final : public Common::AService, public IStoreModel {
public:
    using Interfaces = Platform::Di::Types<IStoreModel, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Purchase::PurchaseModel>;

    explicit StoreModel(std::shared_ptr<Purchase::PurchaseModel> purchaseModel)
        : _purchaseModel(std::move(purchaseModel)) {}

    Platform::Core::ReadOnlyList<const IStoreCategory> Categories() const override { return _categories; }

    // Links every entry to its product (an entry whose product the catalogue lacks keeps none, and the
    // catalogue logs it), then replaces the categories.
    void SetData(std::vector<std::shared_ptr<StoreCategory>> categories);

private:
    std::shared_ptr<Purchase::PurchaseModel> _purchaseModel;
    std::vector<std::shared_ptr<StoreCategory>> _categories;
};

} // namespace Quillmoor::Fablegrove::Store
