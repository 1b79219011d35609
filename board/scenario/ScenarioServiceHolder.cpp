/*
 * Either flush merely adds to a counter; a forced one whose token is already cancelled returns a
 * cancelled task and is not counted.
 */
#include "board/scenario/ScenarioServiceHolder.h"

#include "platform/tasks/Tasks.h"

namespace Quillmoor::Fablegrove::Scenario {

Platform::Tasks::Task<> ScenarioServiceHolder::ForceFlushAllAsync(Platform::Tasks::CancellationToken cancellationToken) {
    if (cancellationToken.IsCancellationRequested()) {
        return Platform::Tasks::Task<>::FromCanceled();
    }
    ++_flushCount;
    return Platform::Tasks::CompletedTask();
}

void ScenarioServiceHolder::Flush(bool) {
    ++_flushCount;
}

} // namespace Quillmoor::Fablegrove::Scenario
