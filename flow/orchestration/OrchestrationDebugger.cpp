/*
 * Registers a debug action that restarts the game through the orchestration service, or does
 * nothing without one.
 */
#include "flow/orchestration/OrchestrationDebugger.h"

namespace Quillmoor::Fablegrove::Orchestration {

void OrchestrationDebugger::Start() {
    AServiceMonoDebugger::Start();
    FG_DEBUG_ACTION(&OrchestrationDebugger::Restart);
}

void OrchestrationDebugger::Restart() {
    if (Service()) {
        Service()->Restart();
    }
}

} // namespace Quillmoor::Fablegrove::Orchestration
