/*
 * Shows and grants the total of one currency out of a reward. SetReward works out _amount, and
 * ClaimAsync later passes that stored total to the HUD service, so SetReward has to run first;
 * until then the amount is 0 and a claim does nothing.
 */
#include "economy/reward/CurrencyRewardView.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "framework/common/extensions/ImageExtensions.h"
#include "framework/common/extensions/NumericFormatExtensions.h"
#include "framework/common/extensions/SpriteRendererExtensions.h"
#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Reward {

using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void CurrencyRewardView::SetReward(std::shared_ptr<const IRewardData> rewardData) {
    RewardView::SetReward(rewardData);
    // Cleared first so that a second reward doesn't add to the first. With CurrencyType Energy,
    // entries of Energy 5, Hard 3 and Energy 10 give 15.
    _amount = 0;
    if (rewardData && rewardData->Currency()) {
        for (const auto& currency : *rewardData->Currency()) {
            if (currency.Type() == CurrencyType) {
                _amount = Balance::CurrencyArithmetic::Add(_amount, currency.Value());
            }
        }
    }
    // A negative total hides the view just as zero does, and the icon and text keep their old
    // content.
    if (_amount <= 0) {
        GetGameObject().SetActive(false);
        return;
    }
    const auto icon = _hudModel ? _hudModel->GetCurrencyIcon(CurrencyType) : nullptr;
    Common::ImageExtensions::SetSpriteSafe(IconImage.Get(), icon, true);
    Common::SpriteRendererExtensions::SetSpriteSafe(IconSpriteRenderer.Get(), icon);
    if (auto* text = AmountText.Get()) {
        text->Value = Common::NumericFormatExtensions::InGameCurrencyFormat(_amount);
    }
}

Task<> CurrencyRewardView::ClaimAsync(Vector3 fromScreen, CancellationToken cancellationToken) {
    // A hidden view can still be asked to claim; it then completes at once.
    if (_amount <= 0 || !HudService()) {
        return Platform::Tasks::CompletedTask();
    }
    return HudService()->GrantCurrencyAsync(CurrencyType, _amount, fromScreen, std::move(cancellationToken),
                                            WaitForAllItemsLanded);
}

} // namespace Quillmoor::Fablegrove::Reward
