#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Orchestration {

// The state machine exists only in production contexts; test scenes bind the offline twin
// (MockOrchestrationMonoInstaller) instead.
class OrchestrationMonoInstaller final
    : public Platform::Engine::ComponentT<OrchestrationMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    // The object carrying it is the project context wherever it was placed.
    void Awake() override;
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Orchestration
