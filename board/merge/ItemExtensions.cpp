#include "board/merge/ItemExtensions.h"

#include <algorithm>
#include <limits>

namespace Quillmoor::Fablegrove::Merge {

std::int32_t ItemExtensions::AddCounts(std::int32_t a, std::int32_t b) {
    const auto sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace Quillmoor::Fablegrove::Merge
