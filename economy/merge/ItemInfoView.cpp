/*
 * Shows the selected board item and the actions that apply to it. The board view hands an item to
 * SetData, which sets up the displays, remembers the item and, for a bubble, subscribes to the
 * one-second tick that rewrites the remaining time. The click handlers and the tick work on that
 * remembered item, not on one passed to them. Unlock, sell and speed-up clicks are only raised as
 * events, while the info click opens a dialog here. Init has to come before the first item, as the
 * model and the clock are used without a check.
 */
#include "economy/merge/ItemInfoView.h"

#include "board/merge/IItemConfig.h"
#include "board/merge/IMergeBooster.h"
#include "board/merge/ItemExtensions.h"
#include "economy/balance/BalanceExtensions.h"
#include "economy/merge/ItemGroupViews.h"
#include "framework/customtime/TimedExecution.h"
#include "platform/core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

using Balance::BalanceExtensions;

void ItemInfoView::Init(std::shared_ptr<Dialogs::IDialogService> dialogService, std::shared_ptr<IMergeModel> mergeModel,
                        std::shared_ptr<IMergeService> mergeService,
                        std::shared_ptr<CustomTime::API::IGameClock> clock) {
    _dialogService = std::move(dialogService);
    _mergeModel = std::move(mergeModel);
    _mergeService = std::move(mergeService);
    _clock = std::move(clock);
}

void ItemInfoView::Start() {
    AView::Start();
    // Pairs each button with its handler so that one loop can subscribe them all; a button that
    // was not set is skipped.
    const std::pair<Platform::Ui::Button*, void (ItemInfoView::*)()> buttons[] = {
        {ButtonInfo.Get(), &ItemInfoView::OnButtonInfoClick},
        {ButtonUnlock.Get(), &ItemInfoView::OnButtonUnlockClick},
        {ButtonSell.Get(), &ItemInfoView::OnButtonSellClick},
        {ButtonSpeedUp.Get(), &ItemInfoView::OnButtonSpeedUpClick}};
    for (const auto& [button, action] : buttons) {
        if (button) {
            // The handler pointer is copied into the lambda, because the table it comes from is
            // gone once Start returns.
            _runtime.buttons.push_back(button->OnClick.Subscribe([this, action = action] { (this->*action)(); }));
        }
    }
}

void ItemInfoView::OnDestroy() {
    // Both kinds of subscription call back into this view, so they are dropped before the base
    // class tears it down.
    _runtime.oneSecondTicked.reset();
    _runtime.buttons.clear();
    AView::OnDestroy();
}

void ItemInfoView::SetShown(const Platform::Engine::Component* display, bool shown) {
    if (display) {
        display->GetGameObject().SetActive(shown);
    }
}

void ItemInfoView::SetData(std::shared_ptr<IItemState> item) {
    if (item) {
        if (auto* icon = ItemIcon.Get()) {
            icon->SetData(item->Id());
            icon->GetGameObject().SetActive(true);
        }
        if (auto* shown = MergeItem.Get()) {
            shown->GetGameObject().SetActive(true);
            shown->SetItem(item, false);
        }
        if (auto* none = NoItemSelected.Get()) {
            none->SetActive(false);
        }
        const auto config = item->GetConfig();
        const bool locked = ItemExtensions::IsLocked(item.get());
        // A blocker's price depends on its level and comes from the model; other items have theirs
        // in their config. Either way the price may be absent, and it is dereferenced below only
        // once canUnlock holds.
        const auto* unlock = item->Modifier() == ItemModifier::Blocker
                                 ? _mergeModel->GetUnlockPriceForBlocker(item->ModifierLevel())
                                 : (config ? config->UnlockPrice() : nullptr);
        const bool canUnlock = locked && BalanceExtensions::IsValid(unlock);
        if (canUnlock && UnlockValue) {
            UnlockValue->SetCurrencyValue(*unlock);
        }
        SetShown(UnlockValue.Get(), canUnlock);
        const auto* sell = config ? config->SellPrice() : nullptr;
        // A valid price is not enough: a locked item must be unlocked first, and a consumable is
        // not sold at all.
        const bool canSell = BalanceExtensions::IsValid(sell) && !locked && !ItemExtensions::IsConsumable(config.get());
        if (canSell && SellValue) {
            SellValue->SetCurrencyValue(*sell);
        }
        SetShown(SellValue.Get(), canSell);
        if (!canSell) {
            if (auto* zero = ZeroSellValue.Get()) {
                zero->SetActive(false);
            }
        }
        const auto* speedUp = config ? config->SpeedUpPrice() : nullptr;
        // The charges are counted at the moment of this call. A lootbox that refills or runs out
        // later keeps its present button until SetData is called again.
        const bool canSpeedUp = !locked && ItemExtensions::IsLootbox(config.get()) &&
                                item->GetChargeState(_clock->Now()).ChargesLeft == 0;
        if (canSpeedUp && SpeedUp && speedUp) {
            SpeedUp->SetCurrencyValue(*speedUp);
        }
        SetShown(SpeedUp.Get(), canSpeedUp);
    } else {
        if (auto* none = NoItemSelected.Get()) {
            none->SetActive(true);
        }
        if (auto* icon = ItemIcon.Get()) {
            icon->SetData(std::string());
            icon->GetGameObject().SetActive(false);
        }
        if (auto* shown = MergeItem.Get()) {
            shown->SetItem(nullptr, false);
            shown->GetGameObject().SetActive(false);
        }
        SetShown(UnlockValue.Get(), false);
        SetShown(SellValue.Get(), false);
        if (auto* zero = ZeroSellValue.Get()) {
            zero->SetActive(false);
        }
        SetShown(SpeedUp.Get(), false);
    }
    // Stored before the countdown starts, because OnOneSecondTicked reads the item from here and
    // would otherwise show the previous bubble's time.
    _runtime.item = item;
    if (item && item->Modifier() == ItemModifier::Bubble) {
        // Writes the time at once, so the text is right before the first tick comes.
        OnOneSecondTicked();
        // Going from one bubble to another keeps the running subscription: the tick reads the
        // remembered item, so it follows the new bubble by itself.
        if (!_runtime.oneSecondTicked) {
            if (auto* text = TimeToActivate.Get()) {
                text->GetGameObject().SetActive(true);
            }
            _runtime.oneSecondTicked =
                CustomTime::TimedExecution::OneSecondTicked().Subscribe([this] { OnOneSecondTicked(); });
        }
    } else {
        // Something other than a bubble, or nothing, is selected now; IsCountingDown() turns false
        // with this.
        _runtime.oneSecondTicked.reset();
        if (auto* text = TimeToActivate.Get()) {
            text->GetGameObject().SetActive(false);
        }
    }
    if (auto* button = ButtonInfo.Get()) {
        button->GetGameObject().SetActive(item && ItemExtensions::HasInfo(item.get()));
    }
}

void ItemInfoView::OnOneSecondTicked() {
    const auto& item = _runtime.item;
    auto* text = TimeToActivate.Get();
    if (!item || !text) {
        return;
    }
    // Before the clock's first tick there is no tick time yet: count from now.
    auto now = _clock->OneSecondTickNow();
    if (now == Platform::Core::DateTime::MinValue) {
        now = _clock->Now();
    }
    const double elapsed = (now - item->ActivationTime()).TotalSeconds();
    // Rounding up keeps 0 for the moment the time has really run out. With 60 seconds to wait and
    // 12.4 elapsed, 47.6 is left and 48 is shown; at 61 elapsed the -1 is raised to 0.
    const double left = std::max(0.0, std::ceil(_mergeModel->BubbleTimeToActivate(*item) - elapsed));
    text->Value = std::to_string(static_cast<long long>(left));
}

void ItemInfoView::OnButtonInfoClick() {
    const auto& item = _runtime.item;
    if (!item || !_dialogService) {
        return;
    }
    // Asked before the config: an item under a blocker opens the blocker's dialog, whatever kind
    // of item it is.
    if (item->Modifier() == ItemModifier::Blocker) {
        _dialogService->ShowDialog<Dialogs::DialogView>({}, std::string(BlockerInfoDialogAddress));
        return;
    }
    const auto config = item->GetConfig();
    if (!ItemExtensions::IsBooster(config)) {
        _dialogService->ShowDialog<ItemGroupDialogView>(ItemGroupDialogData{ItemGroupDialogMode::ItemInfo, item->Id()});
        return;
    }
    // A booster names its own dialog. If the service does not know the booster, the click does
    // nothing.
    std::shared_ptr<const IReadOnlyMergeBooster> booster;
    if (_mergeService->TryGetBooster(item->Id(), booster) && booster) {
        _dialogService->ShowDialog<Dialogs::DialogView>({}, booster->InfoDialog());
    }
}

} // namespace Quillmoor::Fablegrove::Merge
