#pragma once

#include "board/merge/ItemDropVariant.h"
#include "platform/json/Json.h"

#include <memory>

namespace Quillmoor::Fablegrove::Books {

// What an active book hands the drop machine: its settings (none: the machine's defaults) and the
// variants it drops, whose items' chains become the board's active chains. The drop machine stands behind
// it; without one the book's drop settings go nowhere.
class IDropMachineBookSettings {
public:
    virtual ~IDropMachineBookSettings() = default;

    virtual void SetDropMachineConfig(std::shared_ptr<const Platform::Json::JsonValue> config) = 0;
    virtual void SetDropVariants(const Merge::ItemDropVariantList& dropVariants) = 0;
};

// What an active book hands the field keeper: its rules (none: no reweighting). The field keeper stands
// behind it; without one the rules go nowhere.
class IFieldKeeperBookSettings {
public:
    virtual ~IFieldKeeperBookSettings() = default;

    virtual void SetFieldKeeperConfig(std::shared_ptr<const Platform::Json::JsonValue> config) = 0;
};

} // namespace Quillmoor::Fablegrove::Books
