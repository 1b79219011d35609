#pragma once

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "presentation/trails/TrailItemView.h"
#include "presentation/trails/TrailService.h"

namespace Quillmoor::Fablegrove::Trails {

// The token pool, the trail handle factory and the trail service, in every project context.
class TrailMonoInstaller final : public Platform::Engine::ComponentT<TrailMonoInstaller, Platform::Di::MonoInstaller> {
public:
    static constexpr int InitialPoolSize = 5;

    // Set where the project context is built (app/GameSetup.cpp), before the context installs: the token
    // template (usually inactive, under the context's own object), the object tokens wait under, and the
    // service's tuning.
    Platform::Engine::Ref<TrailItemView> TrailItemTemplate;
    Platform::Engine::Ref<Platform::Engine::Transform> TrailItemPoolRoot;
    TrailService::Config TrailServiceConfig;

    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Trails
