#pragma once

#include "board/merge/IItemConfig.h"
#include "platform/core/ReadOnlyList.h"

namespace Quillmoor::Fablegrove::Merge {

// The board configuration as other features read it: the item catalogue.
class IMergeConfig {
public:
    virtual ~IMergeConfig() = default;

    virtual Platform::Core::ReadOnlyList<const IItemConfig> Items() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
