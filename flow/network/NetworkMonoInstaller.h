#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Network {

// Plain HTTP everywhere (the consent step needs it before any log-in); the game-server client only in
// production contexts, since it needs the state machine's restart.
class NetworkMonoInstaller final
    : public Platform::Engine::ComponentT<NetworkMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallCommonBindings() override;
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Network
