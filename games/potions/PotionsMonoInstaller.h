#pragma once

#include "platform/assets/AssetTypes.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Potions {

// The potions scene's own bindings: the rules source over the rules text asset set here, the model and
// the service, each a single instance of the scene's container.
class PotionsMonoInstaller final
    : public Platform::Engine::ComponentT<PotionsMonoInstaller, Platform::Di::MonoInstaller> {
public:
    // The potions rules; without them the rules source logs that they are missing and no level loads.
    std::shared_ptr<const Platform::Assets::TextAsset> PotionsConfig;

    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
