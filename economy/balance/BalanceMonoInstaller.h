#pragma once

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Balance {

// The balance model and service, one each under their interfaces and classes, and the shortage dialog.
// Bound in every project context, production or not.
class BalanceMonoInstaller final
    : public Platform::Engine::ComponentT<BalanceMonoInstaller, Platform::Di::MonoInstaller> {
public:
    void InstallBindings() override;
    static void Install(Platform::Di::DiContainer& container);
};

} // namespace Quillmoor::Fablegrove::Balance
