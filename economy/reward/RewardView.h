#pragma once

#include "economy/hud/IHudService.h"
#include "economy/reward/ARewardView.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <memory>

namespace Quillmoor::Fablegrove::Reward {

// Flies a reward's currencies into the HUD counters: one grant per entry of the currency list, in list
// order, one after another, each starting at the trail start.
class RewardView : public Platform::Engine::ComponentT<RewardView, ARewardView> {
public:
    // The camera is none on a screen-space overlay.
    void Init(std::shared_ptr<Hud::IHudService> hudService, Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Methods<&RewardView::Init>;

    // Set by whoever builds the dialog; the view's own transform when absent.
    Platform::Engine::Ref<Platform::Engine::Transform> TrailStart;

    const std::shared_ptr<Hud::IHudService>& HudService() const { return _hudService; }

    virtual Platform::Tasks::Task<> ClaimAsync(Platform::Engine::Vector3 fromScreen,
                                               Platform::Tasks::CancellationToken cancellationToken);

protected:
    Platform::Tasks::Task<> OnCollectAsync(Platform::Tasks::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<Hud::IHudService> _hudService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
};

} // namespace Quillmoor::Fablegrove::Reward
