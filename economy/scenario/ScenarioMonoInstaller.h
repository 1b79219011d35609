#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/di/Forward.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Scenario {

// The board's operation log, in production contexts only: ScenarioService under its interfaces and its
// class, and its three drop recorders. Outside production there is no seeded random and no recorder.
class ScenarioMonoInstaller final
    : public Platform::Engine::ComponentT<ScenarioMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // The production bindings, for the board's installer too.
    static void BindScenario(Platform::Di::DiContainer& container);

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Scenario
