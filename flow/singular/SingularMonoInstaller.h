#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/engine/Component.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Singular {

// Production contexts only: makes the attribution library and binds the sink with it.
class SingularMonoInstaller final
    : public Platform::Engine::ComponentT<SingularMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // Makes the library; set where the project context is built (app/GameSetup.cpp). Without it, or when it
    // makes none, the sink only logs.
    std::function<std::shared_ptr<Platform::Attribution::IAttributionSdk>()> SdkTemplate;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Singular
