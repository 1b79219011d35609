/*
 * Derives an item's tier by searching its chain's merge sequence for the item's own id.
 */
#include "board/merge/ItemConfig.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Merge {

std::int32_t ItemConfig::Grade() const {
    if (!_group) {
        return -1;
    }
    const auto& sequence = _group->MergeSequence();
    const auto found = std::find(sequence.begin(), sequence.end(), _id);
    // Counted from 0: in the sequence a, b, c the id b gives 1.
    return found == sequence.end() ? -1 : static_cast<std::int32_t>(found - sequence.begin());
}

} // namespace Quillmoor::Fablegrove::Merge
