#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/TrailArgs.h"
#include "presentation/trails/TrailConfig.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Trails {

// Flies bursts of tokens, in the look of a sprite or of an object template, from one screen point to another: currency
// into a HUD counter, reward items into the bag. Screen points are pixels from the bottom-left with the distance from
// the camera as z. Each SendTrail ends when the last token has left, or, with waitForAllItemsLanded, when every token
// is done. The all-landed callback runs exactly once per trail, also when the trail is cancelled or fails before every
// token has left.
class ITrailService {
public:
    virtual ~ITrailService() = default;

    virtual const TrailConfig& DefaultTrailConfig() const = 0;

    // With the default tuning; a duration above 0 replaces its duration.
    virtual Platform::Tasks::Task<>
    SendTrail(TrailLook look, std::int32_t amount, Platform::Engine::Vector3 fromScreen,
              Platform::Engine::Vector3 toScreen, Platform::Tasks::CancellationToken cancellationToken,
              ItemLandedCallback doOnItemLanded = {}, AllItemsLandedCallback doOnAllItemsLanded = {},
              float duration = 0.f, Platform::Engine::Transform* underTransform = nullptr,
              ObjectTemplate landingAnimationTemplate = nullptr, float landingAnimationDuration = 0.f,
              bool waitForAllItemsLanded = false) = 0;
    // With a tuning of the caller's.
    virtual Platform::Tasks::Task<>
    SendTrail(TrailLook look, std::int32_t amount, Platform::Engine::Vector3 fromScreen,
              Platform::Engine::Vector3 toScreen, TrailConfig config,
              Platform::Tasks::CancellationToken cancellationToken, ItemLandedCallback doOnItemLandedAsync = {},
              AllItemsLandedCallback doOnAllItemsLanded = {}, Platform::Engine::Transform* underTransform = nullptr,
              ObjectTemplate landingAnimationTemplate = nullptr, float landingAnimationDuration = 0.f,
              bool waitForAllItemsLanded = false) = 0;

    // Speeds up every trail now in the air, once each.
    virtual void SpeedUp() = 0;
};

} // namespace Quillmoor::Fablegrove::Trails
