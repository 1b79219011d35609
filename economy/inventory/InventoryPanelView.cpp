/*
 * Runs the bag's panel, which opens in two ways: the toggle shows the item list and plays the bag
 * animation, while the service's panel event raises the bag for a reward and animates it without
 * the list. Both link their cancellation to a source that lives from OnEnable to OnDisable, so
 * disabling the panel cancels what is playing. UpdateState fills the entry views from the model,
 * and a tapped entry asks the service to drop its item, then closes the list.
 */
#include "economy/inventory/InventoryPanelView.h"

#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/common/extensions/SceneObjectExtensions.h"
#include "framework/common/extensions/TransformExtensions.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/tasks/Outcome.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Quillmoor::Fablegrove::Inventory {

using Common::SceneObjectExtensions;
using Common::SkeletonAnimationExtensions;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

void InventoryPanelView::Init(std::shared_ptr<IInventoryModel> inventoryModel,
                              std::shared_ptr<IInventoryService> inventoryService,
                              std::shared_ptr<Dialogs::IDialogService> dialogService,
                              std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
                              Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _inventoryModel = std::move(inventoryModel);
    _inventoryService = std::move(inventoryService);
    _dialogService = std::move(dialogService);
    _screenLocationService = std::move(screenLocationService);
    _camera = camera.value.get();
}

void InventoryPanelView::Start() {
    AView::Start();
    if (_inventoryModel) {
        _runtime.dataChanged = _inventoryModel->DataChanged.Subscribe([this] { UpdateState(); });
    }
    if (_inventoryService) {
        _runtime.panelVisibleChanged = _inventoryService->PanelVisibleChangedAsync.Subscribe(
            [this](bool visible, CancellationToken token) { return OnPanelVisibleChangedAsync(visible, token); });
    }
    if (auto* toggle = Toggle.Get()) {
        _runtime.toggleChanged = toggle->OnValueChanged.Subscribe([this](bool isOn) { OnToggleClick(isOn); });
    }
    // The subscriptions report later changes only, so the mask and the entries are brought up to
    // date once by hand.
    SceneObjectExtensions::SafeSetActive(Mask.Get(), Toggle && Toggle->IsOn());
    UpdateState();
}

void InventoryPanelView::OnEnable() {
    if (_runtime.enabled) {
        Platform::Tasks::CancelAndDispose(*_runtime.enabled);
    }
    // Linked to destruction as well, so either event ends the animations that depend on it.
    _runtime.enabled.emplace(CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy()));
    ForceBagClosedAnimation();
}

void InventoryPanelView::OnDisable() {
    if (_runtime.enabled) {
        // Emptied before cancelling, because work resumed by the cancellation may look at this
        // field and must not link to a source that is ending.
        auto enabled = *_runtime.enabled;
        _runtime.enabled.reset();
        Platform::Tasks::CancelAndDispose(enabled);
    }
}

void InventoryPanelView::OnDestroy() {
    _runtime.dataChanged.Dispose();
    _runtime.panelVisibleChanged.Dispose();
    _runtime.toggleChanged.Dispose();
    AView::OnDestroy();
}

void InventoryPanelView::UpdateState() {
    if (!_inventoryModel) {
        return;
    }
    auto* toggleObject = Toggle ? &Toggle->GetGameObject() : nullptr;
    // Until the bag has held something only the toggle is hidden; the content and the hint stay as
    // they are.
    if (!_inventoryModel->WasBoosterSeen()) {
        SceneObjectExtensions::SafeSetActive(toggleObject, false);
        return;
    }
    SceneObjectExtensions::SafeSetActive(toggleObject, true);
    const auto items = _inventoryModel->Items();
    SceneObjectExtensions::SafeSetActive(Content.Get(), !items.empty());
    SceneObjectExtensions::SafeSetActive(EmptyHint.Get(), items.empty());
    if (items.empty()) {
        return;
    }
    ValidateViewsCount(ItemViews, static_cast<int>(items.size()));
    // Bounds the loop by both lists: with 3 views and 5 items the first 3 items are shown.
    const auto shown = std::min(ItemViews.size(), items.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (auto* view = ItemViews[i].Get()) {
            view->SetData(items[i]);
            view->ItemClicked = [this](InventoryItemView& clicked) { OnItemClicked(clicked); };
        }
    }
}

void InventoryPanelView::OnItemClicked(InventoryItemView& itemView) {
    const auto& item = itemView.Item();
    if (!item || !_inventoryService) {
        return;
    }
    // Id and position are taken before the drop, which may remove the item from the bag and so
    // make UpdateState give this view another one.
    const std::string itemId = item->Id();
    const auto fromScreen = Common::TransformExtensions::ScreenPosition(itemView.GetTransform(), _camera.Get());
    bool dropped = false;
    try {
        dropped = _inventoryService->TryDropItem(itemId, fromScreen);
    } catch (...) {
        // The bag has put the item back; the player sees the drop fail like any other.
        GetLog().Exception(std::current_exception());
    }
    // A refused drop and one that threw both leave the flag false and show the same dialog.
    if (!dropped && _dialogService) {
        _dialogService->ShowErrorDialog(std::nullopt, std::string(FieldIsFullText), std::nullopt, {.IsOverlay = true});
    }
    // Closes the list whether or not the drop worked; the change of value runs OnToggleClick,
    // which plays the closing animation.
    if (auto* toggle = Toggle.Get()) {
        toggle->SetIsOn(false);
    }
}

void InventoryPanelView::OnToggleClick(bool isOn) {
    if (_runtime.bagAnimation) {
        // Out first: the animation that ends here must not find itself still running.
        auto previous = *_runtime.bagAnimation;
        _runtime.bagAnimation.reset();
        Platform::Tasks::CancelAndDispose(previous);
    }
    // The empty token adds no cancellation of its own: the run ends early only by disabling,
    // destruction or the next toggle.
    auto source = LinkWithEnabled(CancellationToken());
    // Stored before the start, so a run that finishes at once can find and clear its own entry.
    _runtime.bagAnimation = source;
    SetListShown(isOn);
    Scope().Start(&InventoryPanelView::ToggleAnimationAsync, this, isOn, source).Forget(GetLog());
}

Task<> InventoryPanelView::ToggleAnimationAsync(bool isOn, CancellationTokenSource source) {
    // Cancellation is the normal end when the player toggles again quickly, so only real faults
    // are logged.
    const auto played = co_await Outcome(PlayBagAnimationAsync(isOn, source.Token()));
    if (played.IsFaulted()) {
        GetLog().Exception(played.Error());
    }
    source.Dispose();
    // A newer toggle may have stored its own source by now. If opening is cut short by closing,
    // the opening run finds the closing run's token here and leaves it alone.
    if (_runtime.bagAnimation && _runtime.bagAnimation->Token() == source.Token()) {
        _runtime.bagAnimation.reset();
    }
}

void InventoryPanelView::ForceBagClosedAnimation() {
    if (auto* toggle = Toggle.Get()) {
        // Set silently, since a notification would start the closing animation through
        // OnToggleClick; the list is therefore hidden by hand.
        toggle->SetIsOnWithoutNotify(false);
    }
    SetListShown(false);
    SkeletonAnimationExtensions::PlayAnimation(Bag(), IdleCloseAnimation, true);
}

Task<> InventoryPanelView::OnPanelVisibleChangedAsync(bool visible, CancellationToken cancellationToken) {
    return visible ? Scope().Start(&InventoryPanelView::ShowForRewardAsync, this, std::move(cancellationToken))
                   : Scope().Start(&InventoryPanelView::HideAfterRewardAsync, this, std::move(cancellationToken));
}

Task<> InventoryPanelView::ShowForRewardAsync(CancellationToken cancellationToken) {
    // HudElement is present inside this branch, because IsShownByHudMode answers true without one.
    if (!IsShownByHudMode()) {
        HudElement->GetGameObject().SetActive(true);
    }
    if (auto* elevate = Elevate.Get()) {
        elevate->Elevate();
    }
    // A list the player left open is closed first, so the opening animation starts from the closed
    // bag.
    if (Toggle && Toggle->IsOn()) {
        ForceBagClosedAnimation();
    }
    // Linked only now: showing the panel may have enabled it just above.
    auto source = LinkWithEnabled(cancellationToken);
    // The outcome is captured so that the source is disposed before a failure or cancellation is
    // passed on.
    const auto opened = co_await Outcome(PlayBagAnimationAsync(true, source.Token()));
    source.Dispose();
    opened.ThrowIfFailed();
    // Published only after the bag has opened; a failed or cancelled opening leaves the location
    // unset here.
    if (_screenLocationService) {
        _screenLocationService->SetLocation(ScreenLocation::ScreenLocationService::RewardPanel, Origin.Get());
    }
}

Task<> InventoryPanelView::HideAfterRewardAsync(CancellationToken cancellationToken) {
    // Withdrawn before the bag starts to close, the reverse of the order used for showing.
    if (_screenLocationService) {
        _screenLocationService->SetLocation(ScreenLocation::ScreenLocationService::RewardPanel, nullptr);
    }
    auto source = LinkWithEnabled(cancellationToken);
    const auto closed = co_await Outcome(PlayBagAnimationAsync(false, source.Token()));
    source.Dispose();
    // Grounded and hidden again whatever the animation did, so the bag never stays raised over the screen.
    if (auto* elevate = Elevate.Get()) {
        elevate->Ground();
    }
    // The mode is asked again instead of remembered, so a mode change during the reward decides
    // whether the panel stays.
    if (!IsShownByHudMode()) {
        HudElement->GetGameObject().SetActive(false);
    }
    // Passed on last, so the caller still learns of the failure once the panel has been put back.
    closed.ThrowIfFailed();
}

Task<> InventoryPanelView::PlayBagAnimationAsync(bool open, CancellationToken cancellationToken) {
    return Scope().Start(&InventoryPanelView::PlayBagAnimationCoreAsync, this, open, std::move(cancellationToken));
}

Task<> InventoryPanelView::PlayBagAnimationCoreAsync(bool open, CancellationToken cancellationToken) {
    auto played =
        SkeletonAnimationExtensions::WaitForAnimation(Bag(), open ? OpenAnimation : CloseAnimation, cancellationToken);
    co_await played;
    // Stops a cancelled run from putting its idle animation over the one that replaced it.
    cancellationToken.ThrowIfCancellationRequested();
    SkeletonAnimationExtensions::PlayAnimation(Bag(), open ? IdleOpenAnimation : IdleCloseAnimation, true);
}

CancellationTokenSource InventoryPanelView::LinkWithEnabled(const CancellationToken& token) const {
    // No source exists before the first enabling or after disabling; then the caller's token alone
    // decides.
    if (_runtime.enabled) {
        return CancellationTokenSource::CreateLinkedTokenSource(token, _runtime.enabled->Token());
    }
    return CancellationTokenSource::CreateLinkedTokenSource(token);
}

Platform::Anim::SkeletonGraphic* InventoryPanelView::Bag() const {
    auto* bag = BagGraphic.Get();
    // The panel may be enabled before the bag's own object has woken.
    if (bag && !bag->IsValid()) {
        bag->Initialize();
    }
    return bag;
}

bool InventoryPanelView::IsShownByHudMode() const {
    // A panel without a HUD element counts as shown, which keeps both reward methods from
    // switching an object that is not there.
    return !HudElement || HudElement->IsValidState();
}

void InventoryPanelView::SetListShown(bool shown) {
    SceneObjectExtensions::SafeSetActive(Mask.Get(), shown);
    SceneObjectExtensions::SafeSetActive(ScrollView ? &ScrollView->GetGameObject() : nullptr, shown);
}

} // namespace Quillmoor::Fablegrove::Inventory
