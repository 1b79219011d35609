#pragma once

#include "board/merge/FieldState.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Books {

// The offline board's saved cells, which the offline books put into the active book they make up. The
// board's offline twin stands behind it.
class IOfflineBoardSource {
public:
    virtual ~IOfflineBoardSource() = default;

    // An empty board when nothing was saved.
    virtual Platform::Tasks::Task<std::shared_ptr<Merge::FieldStateMap>> GetMergeStateAsync() = 0;
};

} // namespace Quillmoor::Fablegrove::Books
