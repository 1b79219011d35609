#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Deeplink {

// Production contexts only: the deeplink service under its interfaces and class, and the purchase and
// reward handles under their interfaces, one each.
class DeeplinkInstaller final
    : public Platform::Engine::ComponentT<DeeplinkInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Deeplink
