#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Inventory {

// Production contexts only: outside them there is no bag.
class InventoryInstaller final
    : public Platform::Engine::ComponentT<InventoryInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Inventory
