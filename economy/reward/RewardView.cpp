/*
 * Collecting a reward takes one screen position for the start of the flight, then grants the
 * reward's currencies to the HUD from there. Init must have supplied the HUD service, or
 * ClaimAsync ends without granting.
 */
#include "economy/reward/RewardView.h"

#include "framework/common/extensions/TransformExtensions.h"

#include <vector>

namespace Quillmoor::Fablegrove::Reward {

using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void RewardView::Init(std::shared_ptr<Hud::IHudService> hudService,
                      Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _hudService = std::move(hudService);
    _camera = camera.value.get();
}

Task<> RewardView::OnCollectAsync(CancellationToken cancellationToken) {
    const auto* start = TrailStart.Get();
    // Measured once, so every grant starts at the same point even if the view moves meanwhile.
    const auto fromScreen = Common::TransformExtensions::ScreenPosition(start ? *start : GetTransform(), _camera.Get());
    auto claim = ClaimAsync(fromScreen, std::move(cancellationToken));
    co_await claim;
}

Task<> RewardView::ClaimAsync(Vector3 fromScreen, CancellationToken cancellationToken) {
    const auto reward = RewardData();
    // This local copy keeps the HUD service alive while the grants are awaited.
    const std::shared_ptr<Hud::IHudService> hud = _hudService;
    if (!reward || !reward->Currency() || !hud) {
        co_return;
    }
    // A copy: the grants take turns across frames.
    const std::vector<Balance::CurrencyValue> currencies = *reward->Currency();
    for (const auto& currency : currencies) {
        auto grant = hud->GrantCurrencyAsync(currency.Type(), currency.Value(), fromScreen, cancellationToken, false);
        // Waiting here keeps the order; a grant that throws ends the loop and the remaining
        // currencies are not granted.
        co_await grant;
    }
}

} // namespace Quillmoor::Fablegrove::Reward
