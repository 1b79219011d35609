#pragma once

#include "framework/common/storage/KeptJson.h"

namespace Quillmoor::Fablegrove::Merge {

// The board configuration of the log-in reply ("mergeConfig": items, item groups, merge rules), kept as
// the server sent it until the board reads it.
struct MergeConfig : Common::KeptJson {};

} // namespace Quillmoor::Fablegrove::Merge
