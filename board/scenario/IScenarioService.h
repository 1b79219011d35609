#pragma once

#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Scenario {

// The board's operation log as the log-in and the lobby use it.
class IScenarioService {
public:
    virtual ~IScenarioService() = default;

    // Raised after a failed send of the operation buffer that does not restart the game, so that the active
    // book is fetched again; its handlers are started together and awaited together.
    Platform::Tasks::AsyncEvent<> BookReloadedAsync;

    // The board seed of the log-in: stored, and operation ids start again at 1.
    virtual void SetSeed(std::int32_t seed) = 0;
    // Waits for a send in progress, then sends what the buffer holds and waits for that send. Only a
    // cancellation reaches the caller as a failure.
    virtual Platform::Tasks::Task<> ForceFlushAllAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Starts a send of the buffer and returns at once; with `restartOnFail` a failed send restarts the game.
    virtual void Flush(bool restartOnFail) = 0;
};

} // namespace Quillmoor::Fablegrove::Scenario
