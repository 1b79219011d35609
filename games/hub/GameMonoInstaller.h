#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Games {

// The hub, in production contexts only: the game state's service, the games on the server, the model,
// the hub and its three dialogs. Outside production nothing of the hub is bound; a game's scene started
// by itself brings its own container (Common::MockGameMonoInstaller).
class GameMonoInstaller final
    : public Platform::Engine::ComponentT<GameMonoInstaller, Fablegrove::Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Games
