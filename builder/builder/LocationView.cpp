/*
 * Runs the view of one location: it activates the current milestone, takes purchases, plays
 * completions and repeats a hint while the player has stars. A click goes through
 * OnCompleteClicked to the builder service. The completion arrives separately through
 * PlayBlockCompletionAsync, which at its end refreshes the view and then checks the tutorial, the
 * reward dialog and the next hint. Two optional cancellation sources in the runtime record mark a
 * completion or a hint as running; disabling the view cancels both.
 */
#include "builder/builder/LocationView.h"

#include "builder/builder/ILocation.h"
#include "builder/builder/LocationCompleteDialogView.h"
#include "builder/builder/ScreenLocations.h"
#include "framework/balance/CurrencyType.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/Waits.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Builder {

using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;
using Tutorial::TutorialType;

void LocationView::Init(std::shared_ptr<IBuilderModel> builderModel, std::shared_ptr<IBuilderService> builderService,
                        std::shared_ptr<Balance::IBalanceModel> balanceModel,
                        std::shared_ptr<Dialogs::IDialogService> dialogService,
                        std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
                        std::shared_ptr<Swrve::ISwrveService> swrveService,
                        std::shared_ptr<Tutorial::ITutorialService> tutorialService,
                        std::shared_ptr<User::IUserModel> userModel) {
    _builderModel = std::move(builderModel);
    _builderService = std::move(builderService);
    _balanceModel = std::move(balanceModel);
    _dialogService = std::move(dialogService);
    _screenLocationService = std::move(screenLocationService);
    _swrveService = std::move(swrveService);
    _tutorialService = std::move(tutorialService);
    _userModel = std::move(userModel);
}

void LocationView::Start() {
    AView::Start();
    UpdateState();
    CheckStartedLocations();
    ShowRewardDialogIfNeeded();
}

void LocationView::OnEnable() {
    ShowHintIfNeeded();
}

void LocationView::OnDisable() {
    CancelHint();
    CancelAnimation();
    // A step still visible when the view is disabled is counted as done.
    if (_tutorialService && _tutorialService->IsStepVisible(TutorialType::BuilderPlay)) {
        _tutorialService->CompleteStep(TutorialType::BuilderPlay);
    }
}

bool LocationView::HasStars() const {
    return _balanceModel->GetCurrencyValue(Balance::CurrencyType::Star) > 0;
}

bool LocationView::TryGetMilestoneView(const std::string& id, MilestoneView*& view) {
    // The map is filled on the first lookup only, so views added to MilestoneViews later are not
    // found. emplace keeps the first view when two share an id.
    if (!_runtime.mapped) {
        for (const auto& milestone : MilestoneViews) {
            if (milestone) {
                _runtime.milestoneViews.emplace(milestone->Id(), milestone);
            }
        }
        _runtime.mapped = true;
    }
    const auto found = _runtime.milestoneViews.find(id);
    view = found == _runtime.milestoneViews.end() ? nullptr : found->second.Get();
    // Tested after Get, so an id that is mapped to an empty Ref counts as missing too.
    if (!view) {
        std::string message = "Failed to get milestone view: ";
        message += id;
        GetLog().Error(message);
        return false;
    }
    return true;
}

// Switches off the views of the location's other milestones and remembers the current one for
// purchases, completions and hints. Without a current milestone, the views found are all switched
// off and none is remembered.
void LocationView::UpdateState() {
    const auto location = _builderModel->CurrentLocation();
    const auto current = location ? location->CurrentMilestone() : nullptr;
    _runtime.milestoneView = nullptr;
    if (location) {
        for (const auto& milestone : location->Milestones()) {
            MilestoneView* view = nullptr;
            if (!TryGetMilestoneView(milestone->Id(), view)) {
                continue;
            }
            // Compares pointers, not ids, so it relies on Milestones and CurrentMilestone handing
            // out the same object.
            const bool isCurrent = milestone == current;
            if (isCurrent) {
                _runtime.milestoneView = view;
            }
            view->GetGameObject().SetActive(isCurrent);
        }
    }
    auto* view = _runtime.milestoneView.Get();
    if (!view) {
        return;
    }
    view->SetData(current);
    view->CompleteClicked = [this](BlockView& clicked) { OnCompleteClicked(clicked); };
    // The outer HintShown is looked up at each hint, so the screen may set or replace it after
    // this has run.
    view->HintShown = [this](int direction) {
        if (HintShown) {
            HintShown(direction);
        }
    };
}

// Registers a location once: if its id is already in the player's list, nothing is sent or stored.
// Otherwise the id is added, even when there is no service to send the event to, so the next Start
// stops at the search.
void LocationView::CheckStartedLocations() {
    const auto location = _builderModel->CurrentLocation();
    if (!location || !_userModel) {
        return;
    }
    auto& user = _userModel->User();
    auto started = user.GetAttribute<std::vector<std::string>>(StartedLocationsKey);
    if (std::find(started.begin(), started.end(), location->Id()) != started.end()) {
        return;
    }
    if (_swrveService) {
        _swrveService->SendCustomEvent(LocationStartEvent, std::nullopt);
    }
    started.push_back(location->Id());
    user.SetAttribute(StartedLocationsKey, std::move(started));
}

void LocationView::ShowRewardDialogIfNeeded() {
    const auto location = _builderModel->CurrentLocation();
    // The test lets this be called at Start and after each completion: the dialog opens only while
    // a finished location still has its reward to collect.
    if (!location || !location->IsCompleted() || location->IsRewardCollected()) {
        return;
    }
    _builderService->SetMode(BuilderMode::Default);
    _dialogService->ShowDialog<LocationCompleteDialogView>(location);
}

void LocationView::OnCompleteClicked(BlockView& blockView) {
    const auto& block = blockView.Block();
    // Checked before anything changes, so a click without enough currency leaves the mode and the
    // buttons alone.
    if (!block || !_balanceModel->HaveEnoughCurrency(block->BuildPrice())) {
        return;
    }
    Scope().Start(&LocationView::CompleteBlockAsync, this, Platform::Engine::Ref<BlockView>(&blockView)).Forget(GetLog());
}

Task<> LocationView::CompleteBlockAsync(Platform::Engine::Ref<BlockView> blockView) {
    const auto location = _builderModel->CurrentLocation();
    auto* milestoneView = _runtime.milestoneView.Get();
    const auto milestone = milestoneView ? milestoneView->Milestone() : nullptr;
    const auto block = blockView->Block();
    if (!location || !milestone || !block) {
        co_return;
    }
    _builderService->SetMode(BuilderMode::Reveal);
    milestoneView->UpdateButtonInteractable(false);
    // Has to be stored before the purchase: the completion event starts the panel's star, and that
    // flight reads its starting point from this entry.
    _screenLocationService->SetLocation(ScreenLocations::Block, blockView->StarLocation());
    // The reply raises BlockCompleted on the way, which starts the completion.
    auto purchase = _builderService->CompleteBlockAsync(location->Id(), milestone->Id(), block->Id(), CancelOnDestroy());
    co_await purchase;
    // The milestone shown may have moved on meanwhile; its buttons are the ones to give back.
    if (auto* shown = _runtime.milestoneView.Get()) {
        shown->UpdateButtonInteractable(true);
    }
}

Task<> LocationView::PlayBlockCompletionAsync(std::shared_ptr<const IBlock> block) {
    return Scope().Start(&LocationView::BlockCompletionAsync, this, std::move(block));
}

Task<> LocationView::BlockCompletionAsync(std::shared_ptr<const IBlock> block) {
    auto* milestoneView = _runtime.milestoneView.Get();
    BlockView* blockView = nullptr;
    if (!block || !milestoneView || !milestoneView->TryGetBlockView(block->Id(), blockView)) {
        co_return;
    }
    CancelHint();
    // The earlier run is cancelled before a new source is stored, so the slot belongs to the
    // latest completion only.
    CancelAnimation();
    _runtime.cancelAnimation.emplace(CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy()));
    // This run's own source: a later completion replaces the stored one.
    const auto token = _runtime.cancelAnimation->Token();
    _builderService->SetMode(BuilderMode::Build);

    // The view may be destroyed while the block's animation plays, so it is tested through this
    // Ref afterwards.
    const Platform::Engine::Ref<MilestoneView> milestoneRef(milestoneView);
    auto played = co_await Outcome(blockView->PlayCompleteAnimationAsync(token));
    // The milestone's own animation follows only the block that finishes it. In a milestone of
    // three blocks the second ends here, while the third goes on to the scroll and the milestone
    // animation.
    if (played.IsSucceeded() && milestoneRef && milestoneRef->Milestone() && milestoneRef->Milestone()->IsCompleted()) {
        auto* parent = GetTransform().Parent();
        if (auto* content = parent ? parent->GetGameObject().GetRectTransform() : nullptr) {
            // Not awaited: the scroll back to x = 0 runs for 0.25 s alongside the milestone's
            // animation and keeps the present y.
            Platform::Tween::Tweens::AnchorPos(*content, {0.f, content->AnchoredPosition().y}, ScrollBackTime)
                ->SetEase(Platform::Tween::Ease::InOutQuad);
        }
        played = co_await Outcome(milestoneRef->PlayCompleteAnimationAsync(token));
    }
    if (played.IsFaulted()) {
        GetLog().Exception(played.Error());
    }
    // A cancelled run stops here, because the mode and the stored source may by now belong to the
    // run that replaced it. A failed run goes on, so the view is still brought up to date.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    _builderService->SetMode(HasStars() ? BuilderMode::Reveal : BuilderMode::Default);
    if (_runtime.cancelAnimation) {
        _runtime.cancelAnimation->Dispose();
        _runtime.cancelAnimation.reset();
    }
    // Comes after the animations, since it may move on to the next milestone and switch off the
    // view they play on.
    UpdateState();
    CheckBuilderPlayButtonTutorial();
    ShowRewardDialogIfNeeded();
    ShowHintIfNeeded();
}

// Shows the step only on the first location, once at least one block is built and no stars are
// left to spend.
void LocationView::CheckBuilderPlayButtonTutorial() {
    const auto location = _builderModel->CurrentLocation();
    if (_tutorialService && location && _builderModel->IsFirstLocation() && location->CompletedBlocks() > 0 &&
        !HasStars()) {
        _tutorialService->TryShowStep(TutorialType::BuilderPlay);
    }
}

void LocationView::ShowHintIfNeeded() {
    // OnEnable calls this as well and may do so before the model is set, so a null model is
    // treated as no location.
    const auto location = _builderModel ? _builderModel->CurrentLocation() : nullptr;
    // A filled cancelHint means a loop is already waiting, so repeated calls do not start a second
    // one.
    if (!location || location->IsCompleted() || !HasStars() || _runtime.cancelHint) {
        return;
    }
    _runtime.cancelHint.emplace(CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy()));
    Scope().Start(&LocationView::HintLoopAsync, this).Forget(GetLog());
}

// One pass of the hint: waits ten seconds, plays the hint on the milestone shown at that moment,
// then frees the slot and lets ShowHintIfNeeded test the conditions again for the next pass.
Task<> LocationView::HintLoopAsync() {
    // Kept as a local because CancelHint may empty the slot during the waits and a later pass may
    // fill it again.
    const auto token = _runtime.cancelHint->Token();
    auto waited = co_await Outcome(Platform::Tasks::Delay(HintDelayMs, token));
    if (waited.IsSucceeded()) {
        if (auto* milestone = _runtime.milestoneView.Get()) {
            waited = co_await Outcome(milestone->PlayHintAnimationAsync(token));
        }
    }
    if (waited.IsFaulted()) {
        GetLog().Exception(waited.Error());
    }
    // After CancelHint the slot is empty or holds a newer pass's source, so this pass must not
    // touch it.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    _runtime.cancelHint->Dispose();
    // Emptied before the call below, which would otherwise take the hint as still running and
    // return, ending the repetition.
    _runtime.cancelHint.reset();
    ShowHintIfNeeded();
}

void LocationView::CancelHint() {
    if (_runtime.cancelHint) {
        // The source is moved out and the slot emptied first, so code resumed by the cancel does
        // not find the old source there.
        auto source = std::move(*_runtime.cancelHint);
        _runtime.cancelHint.reset();
        Platform::Tasks::CancelAndDispose(source);
    }
}

// Works like CancelHint. The sequence notices through its own token and returns without setting
// the mode.
void LocationView::CancelAnimation() {
    if (_runtime.cancelAnimation) {
        auto source = std::move(*_runtime.cancelAnimation);
        _runtime.cancelAnimation.reset();
        Platform::Tasks::CancelAndDispose(source);
    }
}

} // namespace Quillmoor::Fablegrove::Builder
