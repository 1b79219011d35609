#pragma once

#include "board/merge/IItemState.h"
#include "framework/common/extensions/IWeighted.h"

#include <memory>

namespace Quillmoor::Fablegrove::Merge {

// One weighted outcome of a drop: the template of the item that drops.
class IItemDropVariant : public Common::IWeighted {
public:
    // Null for a variant that drops nothing.
    virtual std::shared_ptr<IItemState> DropState() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
