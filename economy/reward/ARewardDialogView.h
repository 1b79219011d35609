#pragma once

#include "economy/inventory/IInventoryService.h"
#include "economy/reward/ARewardView.h"
#include "economy/reward/IRewardData.h"
#include "economy/reward/ItemRewardView.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/WhenAll.h"
#include "platform/ui/Button.h"
#include "presentation/dialogs/DialogView.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Reward {

namespace Detail {
// What a reward dialog learns while it runs; a copy starts without it.
struct RewardDialogRuntime {
    std::shared_ptr<const IRewardData> rewardData;
    Platform::Core::Subscription collectClicked;
    bool isCollecting = false;
};
} // namespace Detail

// The base of every reward dialog: shows a reward and, when the player collects it, flies the currencies
// into the HUD and the items into the bag, and closes whatever happened on the way. Dialogs derive through
// Platform::Engine::ComponentT<MyDialogView, ARewardDialogView<MyData>>.
template <class T>
class ARewardDialogView : public Dialogs::DialogViewT<T> {
public:
    void Init(std::shared_ptr<Inventory::IInventoryService> inventoryService) {
        _inventoryService = std::move(inventoryService);
    }
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &ARewardDialogView::Init>;

    // Set by whoever builds the dialog: the view that shows and flies the currencies, the item views (the
    // first is copied for more), and the button that collects (absent when the owner calls Collect).
    Platform::Engine::Ref<ARewardView> RewardView;
    std::vector<Platform::Engine::Ref<ItemRewardView>> ItemRewardViews;
    Platform::Engine::Ref<Platform::Ui::Button> CollectButton;

    const std::shared_ptr<const IRewardData>& RewardData() const { return _runtime.rewardData; }

    // Shows the reward: the reward view gets it, and one item view per reward item.
    void SetReward(std::shared_ptr<const IRewardData> rewardData) {
        _runtime.rewardData = rewardData;
        if (auto* view = RewardView.Get()) {
            view->SetReward(rewardData);
        }
        const auto count = rewardData ? rewardData->ItemsCount() : 0;
        this->ValidateViewsCount(ItemRewardViews, count);
        if (!rewardData || !rewardData->HasItems()) {
            return;
        }
        const auto& items = *rewardData->Items();
        const auto shown = std::min(ItemRewardViews.size(), items.size());
        for (std::size_t i = 0; i < shown; ++i) {
            if (auto* view = ItemRewardViews[i].Get()) {
                view->SetData(items[i]);
            }
        }
    }

    // Input off, then together the currency flights, the dialog's own part and the item flights, then the
    // dialog's ending; a failure is logged and the dialog always closes. A second call while collecting
    // does nothing.
    virtual void Collect() {
        if (_runtime.isCollecting) {
            return;
        }
        _runtime.isCollecting = true;
        this->Scope().Start(&ARewardDialogView::CollectSequenceAsync, this).Forget(this->GetLog());
    }

protected:
    // A dialog's own part of collecting, run together with the flights.
    virtual Platform::Tasks::Task<> OnCollectRewardAsync() = 0;
    // After everything has landed.
    virtual Platform::Tasks::Task<> OnRewardCollectedAsync() { return Platform::Tasks::CompletedTask(); }

    void Start() override {
        Dialogs::DialogViewT<T>::Start();
        if (auto* button = CollectButton.Get()) {
            _runtime.collectClicked = button->OnClick.Subscribe([this] { Collect(); });
        }
    }

    void OnDestroy() override {
        _runtime.collectClicked.Dispose();
        Dialogs::DialogViewT<T>::OnDestroy();
    }

private:
    Platform::Tasks::Task<> CollectSequenceAsync() {
        this->SetInputActive(false);
        const auto token = this->CancelOnDestroy();
        std::vector<Platform::Tasks::Task<>> steps;
        if (auto* view = RewardView.Get()) {
            steps.push_back(view->CollectAsync(token));
        }
        steps.push_back(Platform::Tasks::Try(&ARewardDialogView::OnCollectRewardAsync, this));
        const auto& reward = _runtime.rewardData;
        if (reward && reward->HasItems()) {
            steps.push_back(
                this->Scope().Start(&ARewardDialogView::CollectItemsAsync, this, token, reward->ItemsCount()));
        }
        auto together = Platform::Tasks::WhenAll(steps, Platform::Tasks::WhenAllMode::WaitForAll);
        const auto collected = co_await Platform::Tasks::Outcome(std::move(together));
        auto failure = collected.Error();
        if (collected.IsSucceeded()) {
            const auto ended = co_await Platform::Tasks::Outcome(
                Platform::Tasks::Try(&ARewardDialogView::OnRewardCollectedAsync, this));
            failure = ended.Error();
        }
        if (failure && !Platform::Core::IsCancellation(failure)) {
            this->GetLog().Exception(failure);
        }
        this->Close();
    }

    // The bag opens, the items fly into it one after another, and the bag closes again, also after a
    // failure or a cancellation, so it never stays open over the board or keeps its landing point.
    Platform::Tasks::Task<> CollectItemsAsync(Platform::Tasks::CancellationToken token, std::int32_t count) {
        const auto inventory = _inventoryService;
        if (!inventory) {
            co_return;
        }
        const auto opened = co_await Platform::Tasks::Outcome(inventory->UpdatePanelVisibleAsync(true, token));
        if (opened.IsSucceeded()) {
            // A copy: the views take turns across frames.
            const std::vector<Platform::Engine::Ref<ItemRewardView>> views = ItemRewardViews;
            const auto flights = std::min(views.size(), static_cast<std::size_t>(std::max(count, 0)));
            for (std::size_t i = 0; i < flights && !token.IsCancellationRequested(); ++i) {
                if (auto* view = views[i].Get()) {
                    auto flight = view->CollectAsync(token);
                    co_await flight;
                }
            }
        }
        // The panel's own lifetime bounds the closing; the dialog's token may be over already.
        const auto closed = co_await Platform::Tasks::Outcome(
            inventory->UpdatePanelVisibleAsync(false, Platform::Tasks::CancellationToken()));
        opened.ThrowIfFailed();
        token.ThrowIfCancellationRequested();
        closed.ThrowIfFailed();
    }

    std::shared_ptr<Inventory::IInventoryService> _inventoryService;
    Platform::Engine::PerInstance<Detail::RewardDialogRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Reward
