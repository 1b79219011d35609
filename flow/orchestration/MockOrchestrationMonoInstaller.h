#pragma once

#include "flow/orchestration/State.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Orchestration {

// For test scenes: binds the offline twin, fixed in the configured state. Components that need the class
// OrchestrationService cannot be built in such a scene.
class MockOrchestrationMonoInstaller final
    : public Platform::Engine::ComponentT<MockOrchestrationMonoInstaller, Platform::Di::MonoInstaller> {
public:
    Orchestration::State State = Orchestration::State::Bootstrap;

    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Orchestration
