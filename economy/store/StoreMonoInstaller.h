#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Store {

// The store's resource, model and service and the store dialog at "StoreDialog", in production contexts
// only.
class StoreMonoInstaller final
    : public Platform::Engine::ComponentT<StoreMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Store
