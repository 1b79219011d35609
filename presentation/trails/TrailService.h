#pragma once

#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "presentation/trails/ITrailService.h"
#include "presentation/trails/TrailHandle.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Trails {

// The trails of the whole game. Each SendTrail makes a handle, flies it, and keeps it among the active
// trails until its last token is done.
class TrailService final : public Common::AService, public ITrailService {
public:
    // Set where the trail installer is configured (app/GameSetup.cpp for the game).
    struct Config {
        // Converts screen points to world points. None (a screen-space overlay, whose world units are
        // pixels): a screen point is taken as the world point itself.
        Platform::Engine::Ref<Platform::Engine::Camera> Camera;
        float SpeedUpTimeScale = 1.f;
        TrailConfig DefaultTrailConfig;
    };

    using Interfaces = Platform::Di::Types<ITrailService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<Config>, TrailHandle::Factory>;

    TrailService(Config config, std::shared_ptr<TrailHandle::Factory> trailHandleFactory);

    const TrailConfig& DefaultTrailConfig() const override { return _config.DefaultTrailConfig; }

    Platform::Tasks::Task<>
    SendTrail(TrailLook look, std::int32_t amount, Platform::Engine::Vector3 fromScreen,
              Platform::Engine::Vector3 toScreen, Platform::Tasks::CancellationToken cancellationToken,
              ItemLandedCallback doOnItemLanded = {}, AllItemsLandedCallback doOnAllItemsLanded = {},
              float duration = 0.f, Platform::Engine::Transform* underTransform = nullptr,
              ObjectTemplate landingAnimationTemplate = nullptr, float landingAnimationDuration = 0.f,
              bool waitForAllItemsLanded = false) override;
    Platform::Tasks::Task<>
    SendTrail(TrailLook look, std::int32_t amount, Platform::Engine::Vector3 fromScreen,
              Platform::Engine::Vector3 toScreen, TrailConfig config,
              Platform::Tasks::CancellationToken cancellationToken, ItemLandedCallback doOnItemLandedAsync = {},
              AllItemsLandedCallback doOnAllItemsLanded = {}, Platform::Engine::Transform* underTransform = nullptr,
              ObjectTemplate landingAnimationTemplate = nullptr, float landingAnimationDuration = 0.f,
              bool waitForAllItemsLanded = false) override;

    void SpeedUp() override;

    // Trails whose last token is not done yet.
    const std::vector<std::shared_ptr<TrailHandle>>& ActiveTrails() const noexcept { return _activeTrails; }

    // The world points of two screen points, through the camera of `underTransform` when it has one, else
    // through the configured camera.
    void ConvertScreenToWorldPoints(Platform::Engine::Vector3 fromScreen, Platform::Engine::Vector3 toScreen,
                                    Platform::Engine::Transform* underTransform, Platform::Engine::Vector3& from,
                                    Platform::Engine::Vector3& to) const;

private:
    Platform::Tasks::Task<> SendTrailCoreAsync(
        TrailLook look, std::int32_t amount, Platform::Engine::Vector3 fromScreen, Platform::Engine::Vector3 toScreen,
        TrailConfig config, Platform::Tasks::CancellationToken cancellationToken, ItemLandedCallback doOnItemLanded,
        AllItemsLandedCallback doOnAllItemsLanded, Platform::Engine::Ref<Platform::Engine::Transform> underTransform,
        ObjectTemplate landingAnimationTemplate, float landingAnimationDuration, bool waitForAllItemsLanded);
    TrailConfig DefaultWithDuration(float duration) const;
    std::shared_ptr<TrailHandle> CreateTrailHandle(const TrailConfig& config, TrailArgs args,
                                                   Platform::Tasks::CancellationToken token);

    Log _log;
    Config _config;
    std::shared_ptr<TrailHandle::Factory> _trailHandleFactory;
    std::vector<std::shared_ptr<TrailHandle>> _activeTrails;
};

} // namespace Quillmoor::Fablegrove::Trails
