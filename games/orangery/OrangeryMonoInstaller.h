#pragma once

#include "platform/assets/AssetTypes.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Orangery {

// The orangery scene's installer: the rules source over the rules text set here, the model and the service,
// each one instance of the scene's own container. The game container comes from elsewhere: the hub of the
// application-wide container, or the stand-alone one of a scene started by itself.
class OrangeryMonoInstaller final
    : public Platform::Engine::ComponentT<OrangeryMonoInstaller, Platform::Di::MonoInstaller> {
public:
    // The rules (assets/games/orangery.json in the shipped scene).
    std::shared_ptr<const Platform::Assets::TextAsset> OrangeryConfig;

    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
