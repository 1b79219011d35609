#pragma once

#include "platform/tasks/CancellationToken.h"

namespace Quillmoor::Fablegrove::Orchestration {

// What game-server access needs of the orchestration: the token a restart cancels, and the restart itself.
class IRestartService {
public:
    virtual ~IRestartService() = default;
    // Every game-server request links to it; cancelled and renewed by every Restart.
    virtual Platform::Tasks::CancellationToken CancelOnRestart() const = 0;
    // Back to the start, the way the Restart trigger goes.
    virtual void Restart() = 0;
};

} // namespace Quillmoor::Fablegrove::Orchestration
