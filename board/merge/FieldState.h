#pragma once

#include "board/merge/ItemState.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Quillmoor::Fablegrove::Merge {

// A board's cells by index, as the server and the books keep them; an empty cell has no entry.
using FieldStateMap = std::map<std::int32_t, std::shared_ptr<ItemState>>;

} // namespace Quillmoor::Fablegrove::Merge
