/*
 * Runs the dialog's two player actions, opening and collecting, as coroutines on the view's scope.
 * Setting the data stores the reward and hides the slots; the open click then plays the backpack,
 * flies the currencies and after them the items, and reveals a matching slot after each flight.
 * Collecting is separate: it claims through the builder service and then reports to analytics. The
 * opening steps share one token, tied to the view's destruction, so they stop together.
 */
#include "builder/builder/LocationCompleteDialogView.h"

#include "economy/reward/RewardAnalytics.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "platform/audio/AudioClip.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/WhenAll.h"

namespace Quillmoor::Fablegrove::Builder {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

void LocationCompleteDialogView::Init(std::shared_ptr<IBuilderService> builderService) {
    _builderService = std::move(builderService);
}

void LocationCompleteDialogView::Start() {
    ARewardDialogView::Start();
    if (auto* button = OpenButton.Get()) {
        _runtime.openClicked = button->OnClick.Subscribe([this] { OnButtonOpenClick(); });
    }
}

void LocationCompleteDialogView::OnDestroy() {
    _runtime.openClicked.Dispose();
    ARewardDialogView::OnDestroy();
}

// The pointer is copied to the base, not moved, because the reward is read from it right after. A
// null location sets a null reward, and the slots are hidden all the same.
void LocationCompleteDialogView::SetDialogData(std::shared_ptr<const ILocation> location) {
    ARewardDialogView::SetDialogData(location);
    SetReward(location ? location->Reward() : nullptr);
    // The opening shows them one by one.
    for (const auto& view : RewardViews) {
        if (view) {
            view->GetGameObject().SetActive(false);
        }
    }
    for (const auto& view : ItemRewardViews) {
        if (view) {
            view->GetGameObject().SetActive(false);
        }
    }
}

void LocationCompleteDialogView::PlaySfxBackpackAppear() {
    if (SfxBackpackAppear && AudioService()) {
        AudioService()->PlayOneShot(SfxBackpackAppear);
    }
}

// The flag goes up before the coroutine starts, so a second click returns at once, and no method
// here lowers it again. Nobody awaits the task, so Forget is given the log.
void LocationCompleteDialogView::OnButtonOpenClick() {
    if (_runtime.opening) {
        return;
    }
    _runtime.opening = true;
    Scope().Start(&LocationCompleteDialogView::OpeningSequenceAsync, this).Forget(GetLog());
}

Task<> LocationCompleteDialogView::OpeningSequenceAsync() {
    SetInputActive(false);
    const auto token = CancelOnDestroy();
    if (AudioService()) {
        if (SfxBackpackUnzip) {
            AudioService()->PlayOneShot(SfxBackpackUnzip);
        }
        if (SfxBackpackGlow) {
            // The glow is passed the unzip clip's length so that it follows that sound: 1.5 for a
            // clip of 1.5 seconds, 0 without a clip.
            AudioService()->PlaySound(SfxBackpackGlow, true, SfxBackpackUnzip ? SfxBackpackUnzip->Length() : 0.f, token);
        }
    }
    // Outcome gives the end of the steps as a value instead of an exception: a fault is logged
    // here, a cancellation passes both checks silently, and only a success reaches the last
    // switch.
    const auto opened = co_await Outcome(Scope().Start(&LocationCompleteDialogView::OpeningStepsAsync, this, token));
    if (opened.IsFaulted()) {
        GetLog().Exception(opened.Error());
        co_return;
    }
    if (opened.IsSucceeded()) {
        SetInputActive(true);
    }
}

Task<> LocationCompleteDialogView::OpeningStepsAsync(CancellationToken token) {
    // Both tasks are listed before either is awaited, so the trigger and the backpack play side by
    // side. The yellow loop waits for the longer one: with 1 and 2 seconds it starts after 2.
    std::vector<Task<>> opening;
    if (auto* animator = AnimatorCollect.Get()) {
        opening.push_back(Common::AnimatorExtensions::WaitForAnimation(*animator, OpenToCollectTrigger, token));
    }
    opening.push_back(PlayBackpackAsync(OpeningAnimation, token));
    auto together = Platform::Tasks::WhenAll(opening, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await together;
    LoopBackpack(IdleYellowAnimation);

    const auto& reward = RewardData();
    if (reward && reward->HasCurrency()) {
        // Each flight is awaited inside the loop, so two currencies and one item make three
        // flights in a row. All currencies share one flying view, and flights side by side would
        // overwrite each other's value.
        for (const auto& value : *reward->Currency()) {
            Platform::Engine::Ref<Platform::Engine::GameObject> piece;
            if (auto* view = CurrencyRewardView.Get()) {
                view->SetCurrencyValue(value);
                piece = &view->GetGameObject();
            }
            auto flown = FlyPieceAsync(piece, AnimatorCurrencyReward, token);
            co_await flown;
            // Only the first slot of this currency is revealed; a currency without a slot still
            // flies.
            for (const auto& slot : RewardViews) {
                if (slot && slot->CurrencyType == value.Type()) {
                    slot->GetGameObject().SetActive(true);
                    break;
                }
            }
        }
    }
    if (reward && reward->HasItems()) {
        for (const auto& item : *reward->Items()) {
            Platform::Engine::Ref<Platform::Engine::GameObject> piece;
            if (auto* view = ItemRewardView.Get()) {
                view->SetData(item);
                piece = &view->GetGameObject();
            }
            auto flown = FlyPieceAsync(piece, AnimatorItemReward, token);
            co_await flown;
            for (const auto& slot : ItemRewardViews) {
                // Items are matched by id, not by pointer, and a slot that holds no item is passed
                // over.
                if (slot && slot->Item() && item && slot->Item()->Id() == item->Id()) {
                    slot->GetGameObject().SetActive(true);
                    break;
                }
            }
        }
    }
    auto grey = PlayBackpackAsync(YellowToGreyAnimation, token);
    co_await grey;
    LoopBackpack(IdleGreyAnimation);
}

// The parameters are copies because the coroutine lives on across frames. Without a piece the
// sound and the animator still play; without an animator the piece is shown and hidden with no
// wait between.
Task<> LocationCompleteDialogView::FlyPieceAsync(Platform::Engine::Ref<Platform::Engine::GameObject> piece,
                                                 Platform::Engine::Ref<Platform::Anim::Animator> animator,
                                                 CancellationToken token) {
    if (piece) {
        piece->SetActive(true);
    }
    if (SfxItemFly && AudioService()) {
        AudioService()->PlayOneShot(SfxItemFly);
    }
    if (animator) {
        auto flight = Common::AnimatorExtensions::WaitForAnimation(*animator, ItemFlyTrigger, token);
        co_await flight;
    }
    if (piece) {
        piece->SetActive(false);
    }
}

// Empty layers are skipped, and the task ends with the slowest of the others, so no layer is cut
// short by the next animation.
Task<> LocationCompleteDialogView::PlayBackpackAsync(const char* animation, CancellationToken token) {
    std::vector<Task<>> layers;
    for (const auto& layer : AnimationBackpack) {
        if (auto* skeleton = layer.Get()) {
            layers.push_back(Common::SkeletonAnimationExtensions::WaitForAnimation(skeleton, animation, token));
        }
    }
    return Platform::Tasks::WhenAll(layers, Platform::Tasks::WhenAllMode::WaitForAll);
}

void LocationCompleteDialogView::LoopBackpack(const char* animation) {
    for (const auto& layer : AnimationBackpack) {
        Common::SkeletonAnimationExtensions::PlayAnimation(layer.Get(), animation, true);
    }
}

Task<> LocationCompleteDialogView::OnCollectRewardAsync() {
    return Scope().Start(&LocationCompleteDialogView::CollectCoreAsync, this);
}

Task<> LocationCompleteDialogView::CollectCoreAsync() {
    // A copy of the shared pointer, which keeps the location alive across the await for the
    // analytics below.
    const auto location = DialogData();
    if (!location || !_builderService) {
        co_return;
    }
    // A failed claim throws out of this await, so the event below is sent only after a successful
    // one.
    auto collected = _builderService->CollectLocationRewardsAsync(location->Id(), CancelOnDestroy());
    co_await collected;
    Analytics::AnalyticsProperties properties;
    properties.insert_or_assign(Analytics::AnalyticsDataKeys::Location, location->Id());
    Reward::RewardAnalytics::AddToAnalytics(properties, location->Reward().get());
    if (AnalyticsService()) {
        AnalyticsService()->SendEvent(Analytics::AnalyticsEventNames::LocationCompleted, properties);
    }
}

} // namespace Quillmoor::Fablegrove::Builder
