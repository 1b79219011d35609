#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::LogIn {

// Production contexts only: the log-in service under its class, its state service under its interfaces.
class LogInMonoInstaller final
    : public Platform::Engine::ComponentT<LogInMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::LogIn
