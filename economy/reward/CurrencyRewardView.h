#pragma once

#include "economy/hud/IHudModel.h"
#include "economy/reward/RewardView.h"
#include "framework/balance/CurrencyType.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Reward {

// One currency of a reward: its icon and the sum of the reward's amounts of that currency, flown into the
// HUD as one grant. A reward without that currency hides the view.
class CurrencyRewardView final : public Platform::Engine::ComponentT<CurrencyRewardView, RewardView> {
public:
    void Init(std::shared_ptr<Hud::IHudModel> hudModel) { _hudModel = std::move(hudModel); }
    using InjectMethods = Platform::Di::Extend<RewardView::InjectMethods, &CurrencyRewardView::Init>;

    // Set by whoever builds the dialog; the icon targets and the text may be absent.
    Balance::CurrencyType CurrencyType = Balance::CurrencyType::Energy;
    Platform::Engine::Ref<Platform::Render::Image> IconImage;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> IconSpriteRenderer;
    Platform::Engine::Ref<Platform::Render::Text> AmountText;
    // The grant ends only when every icon has landed, not when the last one has left.
    bool WaitForAllItemsLanded = false;

    std::int64_t Amount() const { return _amount; }

    void SetReward(std::shared_ptr<const IRewardData> rewardData) override;
    Platform::Tasks::Task<> ClaimAsync(Platform::Engine::Vector3 fromScreen,
                                       Platform::Tasks::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<Hud::IHudModel> _hudModel;
    std::int64_t _amount = 0;
};

} // namespace Quillmoor::Fablegrove::Reward
