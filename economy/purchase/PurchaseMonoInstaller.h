#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Purchase {

// The purchases resource, the catalogue and the purchase service, in production contexts only.
class PurchaseMonoInstaller final
    : public Platform::Engine::ComponentT<PurchaseMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Purchase
