#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/di/Forward.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Merge {

// The board's services on the project context, each a single instance: the board model (under its
// interfaces and its class), the board actions (MergeService, likewise), the five boosters, the drop
// machine's model and service, and the field keeper, which every context gets.
//
// Production contexts add the operation log (the seeded random and the recorders, ScenarioMonoInstaller's
// bindings) and the board's network service, which forwards the records to it. Contexts without the
// production flag have no server: they take the offline board MockMergeNetworkService (which records
// nothing, for the board actions and the drop machine alike) and the engine's random in place of the
// seeded one.
class MergeMonoInstaller final
    : public Platform::Engine::ComponentT<MergeMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // The services every context gets on its board model, whatever random source and network service it
    // has: the actions, the boosters and the drop machine (the field keeper comes from its own installer).
    static void BindBoard(Platform::Di::DiContainer& container);

protected:
    void InstallCommonBindings() override;
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Merge
