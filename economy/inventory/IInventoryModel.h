#pragma once

#include "board/merge/IItemValue.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory {

// The player's bag of boosters, as views read it. Events are raised after the bag has changed.
class IInventoryModel {
public:
    using ItemPtr = std::shared_ptr<const Merge::IItemValue>;

    virtual ~IInventoryModel() = default;

    // The set of item ids changed.
    Platform::Core::Event<> DataChanged;
    // The count of this entry changed; it is the same object that Items() holds.
    Platform::Core::Event<ItemPtr> ItemCountUpdated;

    // Whether the bag has ever held an item (the bag's panel shows only then).
    virtual bool WasBoosterSeen() const = 0;
    // A new list on every call, in bag order.
    virtual std::vector<ItemPtr> Items() const = 0;
};

} // namespace Quillmoor::Fablegrove::Inventory
