#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engagement/EngagementSdk.h"
#include "platform/engine/Component.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Swrve {

// Production contexts only: the engagement library, its analytics sink and service (under their interfaces
// and classes), and the currency handles, made at start. It sits with the economy because the handles
// listen to the balance.
class SwrveMonoInstaller final
    : public Platform::Engine::ComponentT<SwrveMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // Makes the library; set where the project context is built (app/GameSetup.cpp).
    std::function<std::shared_ptr<Platform::Engagement::IEngagementSdk>()> SdkTemplate;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Swrve
