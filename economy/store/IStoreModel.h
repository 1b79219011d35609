#pragma once

#include "economy/store/StoreRecords.h"
#include "platform/core/ReadOnlyList.h"

namespace Quillmoor::Fablegrove::Store {

class IStoreModel {
public:
    virtual ~IStoreModel() = default;

    // The categories of the last loaded configuration with their entries; empty before the first.
    virtual Platform::Core::ReadOnlyList<const IStoreCategory> Categories() const = 0;
};

} // namespace Quillmoor::Fablegrove::Store
