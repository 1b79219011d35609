#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Fablegrove::App {

// Production contexts only: what stands in for the features the log-in, the loading and the lobby hand
// data to but that are not in the game yet: the board's catalogue, actions and operation log, the board's
// side of the bag and of the hub's bonus levels, the books, and the rewards as the builder needs them. Each binding is replaced by the
// feature's own installer once it exists.
class StandInsMonoInstaller final
    : public Platform::Engine::ComponentT<StandInsMonoInstaller, Quillmoor::Fablegrove::Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Fablegrove::App
