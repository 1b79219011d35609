/*
 * Looks up a product for each entry before the new categories replace the old ones, because an
 * entry without a product counts as unavailable.
 */
#include "economy/store/StoreModel.h"

namespace Quillmoor::Fablegrove::Store {

void StoreModel::SetData(std::vector<std::shared_ptr<StoreCategory>> categories) {
    for (const auto& category : categories) {
        if (!category) {
            continue;
        }
        for (const auto& item : category->ItemRecords()) {
            if (item) {
                item->SetProduct(_purchaseModel->TryGetProduct(item->ProductId()));
            }
        }
    }
    _categories = std::move(categories);
}

} // namespace Quillmoor::Fablegrove::Store
