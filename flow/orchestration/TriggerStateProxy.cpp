/*
 * Passes button calls on to the orchestration service and drops them silently while there is none,
 * so a button pressed before Init has run does nothing.
 */
#include "flow/orchestration/TriggerStateProxy.h"

#include <utility>

namespace Quillmoor::Fablegrove::Orchestration {

// Takes a share in the service, which keeps it alive as long as this component holds it. A null
// pointer is accepted and turns the operations into no-ops.
void TriggerStateProxy::Init(std::shared_ptr<IOrchestrationService> orchestrationService) {
    _orchestrationService = std::move(orchestrationService);
}

void TriggerStateProxy::PlayMergeField() {
    if (_orchestrationService) {
        _orchestrationService->PlayMergeField();
    }
}

void TriggerStateProxy::PlayBuilder() {
    if (_orchestrationService) {
        _orchestrationService->PlayBuilder();
    }
}

void TriggerStateProxy::ShowGames() {
    if (_orchestrationService) {
        _orchestrationService->ShowGames();
    }
}

void TriggerStateProxy::LoadGame() {
    if (_orchestrationService) {
        _orchestrationService->LoadGame();
    }
}

void TriggerStateProxy::LoadMeta() {
    if (_orchestrationService) {
        _orchestrationService->LoadMeta();
    }
}

void TriggerStateProxy::ShowSettings() {
    if (_orchestrationService) {
        _orchestrationService->ShowSettings();
    }
}

} // namespace Quillmoor::Fablegrove::Orchestration
