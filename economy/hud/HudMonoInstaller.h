#pragma once

#include "economy/hud/HudService.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Hud {

// The HUD's configuration source, model and service, in production contexts only; test scenes bind the
// stand-alone model (MockHudMonoInstaller) instead.
class HudMonoInstaller final
    : public Platform::Engine::ComponentT<HudMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // Set where the project context is built (app/GameSetup.cpp), before the context installs.
    HudService::Config HudServiceConfig;
    // The HUD configuration document.
    std::shared_ptr<const Platform::Assets::TextAsset> HudConfigJson;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Hud
