#pragma once

#include "economy/store/StoreRecords.h"

namespace Quillmoor::Fablegrove::Store {

class IStoreService {
public:
    virtual ~IStoreService() = default;

    // Opens the store dialog on the category, unless purchases are not ready or the store is open already.
    virtual void Open(StoreCategoryType category) = 0;
    // Closes the open store dialog.
    virtual void Close() = 0;
};

} // namespace Quillmoor::Fablegrove::Store
