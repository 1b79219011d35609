#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/assets/AssetReference.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Consent {

// Bound in production contexts only, like the log-in it comes before.
class ConsentMonoInstaller final
    : public Platform::Engine::ComponentT<ConsentMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // Editor-set: the consent dialog's template.
    Platform::Assets::AssetReference ConsentDialogReference;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Consent
