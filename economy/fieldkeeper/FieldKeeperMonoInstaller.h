#pragma once

#include "platform/di/Installer.h"

namespace Quillmoor::Fablegrove::FieldKeeper {

// The field keeper in every context, production or not: FieldKeeperService as a single instance made at
// once, under its class, its drop reweighting interfaces and its lifecycle.
class FieldKeeperMonoInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override;
};

} // namespace Quillmoor::Fablegrove::FieldKeeper
