#pragma once

#include "board/merge/IItemDropVariant.h"
#include "board/merge/IItemState.h"
#include "platform/core/ReadOnlyList.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

// Two items of the recipe id merge into the result, with a weighted chance of an extra drop.
class IMergeRule {
public:
    virtual ~IMergeRule() = default;

    virtual const std::string& Recipe() const = 0;
    // The template of the merged item; null in a rule the catalogue skips.
    virtual std::shared_ptr<IItemState> Result() const = 0;
    virtual Platform::Core::ReadOnlyList<const IItemDropVariant> ExtraDropVariants() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
