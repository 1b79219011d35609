#pragma once

#include "board/merge/IItemDropVariant.h"
#include "board/merge/IItemState.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::FieldKeeper {

// Drop variants as the keeper takes and hands them back: the same variants in the same order, each with
// the weight the keeper's rules give it.
using DropVariantList = std::vector<std::shared_ptr<const Merge::IItemDropVariant>>;

// The field keeper as the board actions use it: the rules of the active book reweight a merge's extra
// drops and an opening bubble's drops before the weighted pick. Optional: without it, the variants are
// picked as configured.
class IMergeKeeperService {
public:
    virtual ~IMergeKeeperService() = default;

    // `mergedItem` is the item dragged onto its twin.
    virtual DropVariantList ApplyToMergeExtraDrop(const DropVariantList& dropVariants,
                                                  const Merge::IItemState* mergedItem) = 0;
    virtual DropVariantList ApplyToBubbleActivate(const DropVariantList& dropVariants,
                                                  const Merge::IItemState* bubbleItem) = 0;
};

} // namespace Quillmoor::Fablegrove::FieldKeeper
