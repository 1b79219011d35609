/*
 * Flies one reward item from its icon to the bag. Init supplies the services and the camera;
 * CollectAsync runs FlyAsync in the view's scope, which works out both screen positions, sends one
 * trail and waits for its outcome.
 */
#include "economy/reward/ItemRewardView.h"

#include "framework/common/extensions/TransformExtensions.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Reward {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void ItemRewardView::Init(std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
                          std::shared_ptr<Trails::ITrailService> trailService,
                          Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _screenLocationService = std::move(screenLocationService);
    _trailService = std::move(trailService);
    _camera = camera.value.get();
}

Task<> ItemRewardView::CollectAsync(CancellationToken cancellationToken) {
    return Scope().Start(&ItemRewardView::FlyAsync, this, std::move(cancellationToken));
}

Task<> ItemRewardView::FlyAsync(CancellationToken cancellationToken) {
    const auto& item = Item();
    // Without an item or a trail service there is nothing to fly, so the collection ends as
    // completed.
    if (!item || !_trailService) {
        co_return;
    }
    // The view's own transform stands in as the starting point when no icon is set.
    const auto* icon = Icon.Get();
    const auto from =
        Common::TransformExtensions::ScreenPosition(icon ? icon->GetTransform() : GetTransform(), _camera.Get());
    // Without a location service the trail heads for a default-constructed vector.
    const auto to = _screenLocationService
                        ? _screenLocationService->GetLocation(ScreenLocation::ScreenLocationService::RewardPanel)
                        : Platform::Engine::Vector3();
    auto trail = _trailService->SendTrail(Trails::SpritePtr(Sprite()), item->Count(), from, to, cancellationToken, {},
                                          {}, 0.f, nullptr, nullptr, 0.f, true);
    const auto flown = co_await Platform::Tasks::Outcome(std::move(trail));
    // Only a fault is logged. A canceled trail passes this check and FlyAsync ends normally, so
    // the caller sees no cancellation.
    if (flown.IsFaulted()) {
        GetLog().Exception(flown.Error());
    }
}

} // namespace Quillmoor::Fablegrove::Reward
