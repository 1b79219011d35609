#pragma once

#include "board/merge/MergeStateRecords.h"
#include "board/scenario/IMergeScenarioService.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Merge {

// The board actions' one way to the server: their records go to the operation log unchanged, and the
// board reset is its own call.
class IMergeNetworkService : public Scenario::IMergeScenarioService {
public:
    // The board as the server starts it again.
    virtual Platform::Tasks::Task<ResetMergeStateResponse>
    ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
