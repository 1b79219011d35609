#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Bootstrap {

// Production contexts only: the bootstrap's state service under its interfaces.
class BootstrapMonoInstaller final
    : public Platform::Engine::ComponentT<BootstrapMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Bootstrap
