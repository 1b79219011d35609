/*
 * Shows one quest as a card, takes clicks and dropped board items, and plays the card's completion
 * and reward animations. Data comes in through SetData and the model's events; clicks and drops go
 * out through the callbacks in _runtime. The handlers of the service's two async events return
 * tasks, so a delivery waits until this card's animation has ended. CompleteCoreAsync and
 * RewardCoreAsync log a failure and end normally, while ParentProgressCoreAsync and FlyRewardAsync
 * clean up and rethrow to them.
 */
#include "quests/quest/QuestView.h"

#include "board/merge/BoardSpace.h"
#include "board/merge/IItemState.h"
#include "board/merge/MergeItemView.h"
#include "economy/balance/BalanceExtensions.h"
#include "framework/balance/CurrencyType.h"
#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"

#include <span>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Quest {

using Common::SkeletonAnimationExtensions;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;
using Platform::Tween::TweenCancelBehaviour;
using Platform::Tween::Tweens;

namespace {

Task<> WaitForTrigger(Platform::Anim::Animator* animator, const char* trigger, CancellationToken token) {
    // A card without this animator has nothing to wait for, so the caller goes straight on to its
    // next step.
    if (!animator) {
        return Platform::Tasks::CompletedTask();
    }
    return Common::AnimatorExtensions::WaitForAnimation(*animator, trigger, std::move(token));
}

// A flight of `duration` along the points from where the transform is, jumped to its end on cancellation.
Task<> FlyAlong(Platform::Engine::Transform& transform, std::vector<Vector3> points, float duration,
                Platform::Tween::PathOptions options, CancellationToken token) {
    auto tween = Tweens::MovePath(transform, std::move(points), duration, options)
                     ->SetEase(Platform::Tween::Ease::InOutQuad)
                     ->SetAutoKill(true);
    return Platform::Tween::AwaitCompletion(std::move(tween), std::move(token), TweenCancelBehaviour::Complete);
}

// An animation of a card never fails whoever awaits it: a cancellation ends it quietly, anything else is
// logged.
void LogFailure(const std::exception_ptr& failure) {
    if (failure && !Platform::Core::IsCancellation(failure)) {
        Common::AView::GetLog().Exception(failure);
    }
}

} // namespace

void QuestView::Init(std::shared_ptr<IQuestModel> questModel, std::shared_ptr<IQuestService> questService,
                     std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
                     Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _questModel = std::move(questModel);
    _questService = std::move(questService);
    _screenLocationService = std::move(screenLocationService);
    _camera = camera.value.get();
}

void QuestView::Awake() {
    if (auto* button = Button.Get()) {
        // The scale at rest, taken before a hint has changed it. PlayHintAnimationAsync passes on
        // this value rather than the current scale, so an interrupted punch is not carried into
        // the next one.
        _runtime.initialScale = button->GetTransform().LocalScale();
    }
}

void QuestView::Start() {
    AView::Start();
    auto& subscriptions = _runtime.subscriptions;
    if (auto* button = Button.Get()) {
        subscriptions.push_back(button->OnClick.Subscribe([this] { OnButtonClick(); }));
    }
    if (_questModel) {
        subscriptions.push_back(_questModel->QuestProgressed.Subscribe(
            [this](const std::shared_ptr<const IQuest>& quest) { OnQuestProgressed(quest); }));
    }
    if (_questService) {
        // A card that shows another quest answers these events with a finished task, so only the
        // matching card holds up the delivery.
        subscriptions.push_back(_questService->QuestCompletedAsync.Subscribe(
            [this](std::shared_ptr<const IQuest> quest, CancellationToken token) {
                return OnQuestCompletedAsync(std::move(quest), std::move(token));
            }));
        subscriptions.push_back(_questService->QuestRewardedAsync.Subscribe(
            [this](std::shared_ptr<const IQuest> quest, CancellationToken token) {
                return OnQuestRewardedAsync(std::move(quest), std::move(token));
            }));
    }
}

void QuestView::OnDisable() {
    if (auto* button = Button.Get()) {
        Tweens::Kill(&button->GetTransform());
    }
}

void QuestView::OnDestroy() {
    AView::OnDestroy();
    _runtime.subscriptions.clear();
}

void QuestView::SetData(std::shared_ptr<const IQuest> quest) {
    // A null quest leaves the last drawing in place, but the card then ignores quest events and
    // clicks and turns drops away.
    _runtime.quest = std::move(quest);
    UpdateState();
}

void QuestView::UpdateState() {
    const auto& quest = _runtime.quest;
    if (!quest) {
        return;
    }
    const auto goals = quest->Goals();
    ValidateViewsCount<GoalView>(GoalViews, static_cast<int>(goals.size()));
    for (std::size_t i = 0; i < goals.size() && i < GoalViews.size(); ++i) {
        if (auto* view = GoalViews[i].Get()) {
            view->SetGoal(goals[i]);
            // Back to normal size, because a view that last stood alone still has the single-goal
            // scale. With exactly one goal the block below sets that scale again.
            view->GetTransform().SetLocalScale(Vector3::One());
        }
    }
    if (goals.size() == 1 && !GoalViews.empty() && GoalViews[0]) {
        GoalViews[0]->GetTransform().SetLocalScale({SingleGoalScale, SingleGoalScale, 1.f});
    }

    // One currency value; a card reused for a quest that pays none shows none.
    if (auto* rewardView = RewardView.Get()) {
        const auto reward = quest->Reward();
        const bool hasCurrency = reward && reward->HasCurrency();
        if (hasCurrency) {
            // Merged before counting, so two entries of the same currency count as one and log no
            // error. front() needs at least one value, which rests on HasCurrency being true only
            // for a list with entries.
            const auto merged = Balance::BalanceExtensions::MergeDistinct(std::span(*reward->Currency()));
            if (merged.size() > 1) {
                std::string message = "Quest ";
                message += std::to_string(quest->Id());
                message += " pays ";
                message += std::to_string(merged.size());
                message += " currencies; its card shows only the first, ";
                message += Balance::ToString(merged.front().Type());
                GetLog().Error(message);
            }
            rewardView->SetCurrencyValue(merged.front());
        }
        // RewardCoreAsync reads this active state later: with the value hidden, nothing flies.
        rewardView->GetGameObject().SetActive(hasCurrency);
    }

    // A card reused for the next list takes touches again unless its quest is already completed, and shows
    // again after its last quest disappeared.
    UpdateButtonInteractable(!quest->IsCompleted());
    for (auto* animator : {Animator.Get(), AnimatorDisappear.Get()}) {
        if (animator) {
            animator->Rebind();
        }
    }
}

void QuestView::UpdateButtonInteractable(bool interactable) {
    if (auto* button = Button.Get()) {
        button->SetInteractable(interactable);
    }
}

void QuestView::OnButtonClick() {
    if (_runtime.quest && _runtime.questClicked) {
        _runtime.questClicked(_runtime.quest);
    }
}

void QuestView::OnDrop(Platform::Ui::PointerEventData& eventData) {
    auto* dragged = eventData.PointerDrag.Get();
    auto* itemView = dragged ? dragged->GetComponent<Merge::MergeItemView>() : nullptr;
    // Only a board item on its way from a cell is delivered; an item that never left its cell (a locked
    // one) is no drop.
    if (!itemView || !itemView->Item() || !itemView->IsDragged()) {
        return;
    }
    // A copy, so the id stays valid whatever TryDrop does to the item view.
    const std::string itemId = itemView->Item()->Id();
    const auto& quest = _runtime.quest;
    if (!quest || !quest->IsCandidate(itemId)) {
        // An item this quest does not want only has its selection restored; TryDrop and the
        // callback are skipped.
        itemView->RestoreSelection();
        return;
    }
    itemView->TryDrop();
    const auto cellIndex = itemView->CellIndex();
    if (_runtime.questGoalDropped) {
        _runtime.questGoalDropped(*this, itemId, cellIndex);
    }
}

void QuestView::PlayOnce(const Audio::AudioClipPtr& clip) const {
    if (clip && AudioService()) {
        AudioService()->PlayOneShot(clip);
    }
}

bool QuestView::TryGetAnchor(const std::string& location, Vector3& world) const {
    // world is written only on success, so callers may use it only after true. A point of exactly
    // (0, 0, 0) cannot be told from an unset anchor.
    if (!_screenLocationService) {
        return false;
    }
    const auto screen = _screenLocationService->GetLocation(location);
    // The zero point is what an anchor that nobody set (a panel not on the screen) answers.
    if (screen == Vector3()) {
        return false;
    }
    world = Merge::BoardSpace::ScreenToWorld(_camera.Get(), screen);
    return true;
}

Task<> QuestView::PlayHintAnimationAsync(std::int32_t, CancellationToken cancellationToken) {
    auto* button = Button.Get();
    if (!button) {
        return Platform::Tasks::CompletedTask();
    }
    return HintPunch.PlayAsync(button->GetTransform(), _runtime.initialScale, std::move(cancellationToken),
                               TweenCancelBehaviour::Complete);
}

void QuestView::OnQuestProgressed(const std::shared_ptr<const IQuest>& quest) {
    // Quests are compared by pointer, not by id: a quest object from a newer list does not match
    // until SetData puts it on this card.
    if (!quest || quest != _runtime.quest) {
        return;
    }
    UpdateState();
    PlayOnce(SfxProgress);
}

Task<> QuestView::OnQuestCompletedAsync(std::shared_ptr<const IQuest> quest, CancellationToken cancellationToken) {
    if (!quest || quest != _runtime.quest) {
        return Platform::Tasks::CompletedTask();
    }
    return Scope().Start(&QuestView::CompleteCoreAsync, this, std::move(cancellationToken));
}

Task<> QuestView::CompleteCoreAsync(CancellationToken cancellationToken) {
    // Ended with the card too, so whoever awaits the animation sees it end rather than vanish.
    auto source = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelOnDestroy());
    const auto token = source.Token();
    // Switched off before the first wait, so the button takes no more clicks while the completion
    // plays.
    UpdateButtonInteractable(false);
    PlayOnce(SfxComplete);
    const auto quest = _runtime.quest;
    // Shared by both branches. With parent progress it runs beside the light and the sphere;
    // without, it is awaited alone, and the disappear animation follows only when it ended without
    // failure or cancellation.
    auto complete = WaitForTrigger(Animator.Get(), CompleteTrigger, token);
    std::exception_ptr failure;
    if (quest && quest->ParentProgress() > 0) {
        std::vector<Task<>> both{complete, PlayParentProgressAnimationAsync(token)};
        auto together = Platform::Tasks::WhenAll(both, Platform::Tasks::WhenAllMode::WaitForAll);
        failure = (co_await Outcome(together)).Error();
    } else {
        failure = (co_await Outcome(complete)).Error();
        if (!failure) {
            auto disappear = WaitForTrigger(AnimatorDisappear.Get(), DisappearTrigger, token);
            failure = (co_await Outcome(disappear)).Error();
        }
    }
    source.Dispose();
    // The failure is not rethrown, so the service sees a success and goes on to its next step even
    // when this animation was cut short.
    LogFailure(failure);
}

Task<> QuestView::PlayParentProgressAnimationAsync(CancellationToken cancellationToken) {
    return Scope().Start(&QuestView::ParentProgressCoreAsync, this, std::move(cancellationToken));
}

Task<> QuestView::ParentProgressCoreAsync(CancellationToken token) {
    std::exception_ptr failure;
    // A local reference that is tested again after the wait, because the light may have been
    // destroyed meanwhile.
    auto light = AnimationLight;
    if (light) {
        light->GetGameObject().SetActive(true);
        auto played = SkeletonAnimationExtensions::WaitForAnimation(light.Get(), LightAnimation, token);
        failure = (co_await Outcome(played)).Error();
        if (light) {
            light->GetGameObject().SetActive(false);
        }
    }
    auto sphere = AnimationSphere;
    Vector3 end;
    // The sphere flies only when the light did not fail and the book panel has an anchor. Without
    // a light there is no wait, and the flight starts from the card itself.
    if (!failure && sphere && TryGetAnchor(ScreenLocation::ScreenLocationService::BookPanel, end)) {
        const auto start = light ? light->GetTransform().Position() : GetTransform().Position();
        // Only x and y come from the anchor: a start of (1, 2, -5) and an anchor of (4, 6, 0) give
        // an end of (4, 6, -5), so the flight keeps its depth.
        end.z = start.z;
        sphere->GetGameObject().SetActive(true);
        sphere->GetTransform().SetPosition(start);
        Platform::Tween::PathOptions options;
        options.Type = Platform::Tween::PathType::Linear;
        options.Resolution = 10;
        auto flight = FlyAlong(sphere->GetTransform(), std::vector<Vector3>{end}, ParentProgressFlightDuration, options,
                               token);
        failure = (co_await Outcome(flight)).Error();
        if (sphere) {
            sphere->GetGameObject().SetActive(false);
        }
    }
    // Rethrown last, when light and sphere are hidden again; CompleteCoreAsync takes it through
    // Outcome.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

Task<> QuestView::OnQuestRewardedAsync(std::shared_ptr<const IQuest> quest, CancellationToken cancellationToken) {
    if (!quest || quest != _runtime.quest) {
        return Platform::Tasks::CompletedTask();
    }
    return Scope().Start(&QuestView::RewardCoreAsync, this, std::move(cancellationToken));
}

Task<> QuestView::RewardCoreAsync(CancellationToken cancellationToken) {
    auto source = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelOnDestroy());
    const auto token = source.Token();
    auto effect = AnimationReward;
    if (effect) {
        effect->GetGameObject().SetActive(true);
        // Started without waiting: in the first branch below it plays beside the flight and is
        // hidden as soon as the flight ends, even if it has not finished.
        SkeletonAnimationExtensions::PlayAnimation(effect.Get(), RewardAnimation, false);
    }
    PlayOnce(SfxReward);
    std::exception_ptr failure;
    auto* rewardView = RewardView.Get();
    Vector3 end;
    // Here end serves only to test that the anchor exists; FlyRewardAsync looks it up again for
    // itself.
    if (rewardView && rewardView->GetGameObject().ActiveSelf() &&
        TryGetAnchor(ScreenLocation::ScreenLocationService::DustPanel, end)) {
        auto flight = Scope().Start(&QuestView::FlyRewardAsync, this, token);
        failure = (co_await Outcome(flight)).Error();
    } else if (effect) {
        // Nothing flies (no currency on the card, or no dust panel on the screen): the effect plays out.
        auto played = SkeletonAnimationExtensions::WaitForAnimation(
            effect.Get(), std::shared_ptr<const Platform::Anim::SkeletalAnimation>(), token);
        failure = (co_await Outcome(played)).Error();
    }
    if (effect) {
        effect->GetGameObject().SetActive(false);
    }
    source.Dispose();
    LogFailure(failure);
}

Task<> QuestView::FlyRewardAsync(CancellationToken token) {
    Vector3 end;
    auto rewardView = RewardView;
    if (!rewardView || !TryGetAnchor(ScreenLocation::ScreenLocationService::DustPanel, end)) {
        co_return;
    }
    const auto start = rewardView->GetTransform().Position();
    end.z = start.z;
    std::vector<Vector3> points;
    // Empty waypoints are left out and the panel is added last, so two waypoints of which one is
    // null give a path of two points. With none, the panel is the only point.
    for (const auto& waypoint : RewardPath) {
        if (waypoint) {
            points.push_back(waypoint->Position());
        }
    }
    points.push_back(end);

    // A copy flies while the card's own value waits hidden; both are put right however it ends.
    Platform::Engine::Ref<Hud::CurrencyValueView> copy(
        Platform::Engine::Templates::Instantiate(*rewardView, &GetTransform()));
    // Placed on the card's value before that is hidden, so the copy takes over at the same spot.
    copy->GetTransform().SetPosition(start);
    rewardView->GetGameObject().SetActive(false);
    std::exception_ptr failure;
    // Held as a Ref because the copy can be destroyed during a wait; it is tested before each use.
    // Without an animator the scale and fold steps are skipped and the flight starts at once.
    Platform::Engine::Ref<Platform::Anim::Animator> animator(copy->GetComponent<Platform::Anim::Animator>());
    if (animator) {
        auto scaled = Common::AnimatorExtensions::WaitForAnimation(*animator, RewardScaleTrigger, token);
        failure = (co_await Outcome(scaled)).Error();
    }
    if (!failure && copy) {
        Platform::Tween::PathOptions options;
        options.Type = Platform::Tween::PathType::CatmullRom;
        options.Mode = Platform::Tween::PathMode::TopDown2D;
        options.Resolution = 10;
        std::vector<Task<>> parts;
        parts.push_back(FlyAlong(copy->GetTransform(), points, RewardFlightDuration, options, token));
        if (animator) {
            parts.push_back(Common::AnimatorExtensions::WaitForAnimation(*animator, RewardFoldTrigger, token));
        }
        // Flight and fold run together, and both are waited for even if one fails, so the copy is
        // not destroyed here under a running animation.
        auto flight = Platform::Tasks::WhenAll(parts, Platform::Tasks::WhenAllMode::WaitForAll);
        failure = (co_await Outcome(flight)).Error();
    }
    // Reached on success and failure alike. Both references are tested, since the card may have
    // been destroyed during the waits.
    if (copy) {
        Platform::Engine::Destroy(copy->GetGameObject());
    }
    if (rewardView) {
        rewardView->GetGameObject().SetActive(true);
    }
    if (failure) {
        // RewardCoreAsync takes this through Outcome and still hides its effect.
        std::rethrow_exception(failure);
    }
}

} // namespace Quillmoor::Fablegrove::Quest
