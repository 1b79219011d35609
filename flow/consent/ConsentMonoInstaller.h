#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/assets/AssetReference.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Consent {

// Bound in production contexts only, like the log-in it comes before.
class ConsentMonoInstaller final
    : public Platform::Engine::ComponentT<ConsentMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // The consent dialog's template, set where the project context is built (app/GameSetup.cpp).
    Platform::Assets::AssetReference ConsentDialogReference;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Consent
