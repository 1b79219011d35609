/*
 * Turns a goal's delivered count and the board's unlocked count into the card's counter, checkmark
 * and icon, and plays the goal's hint. SetGoal and the board's count event both lead to
 * UpdateState, which redraws from the current goal and remembers in _runtime what the next redraw
 * must not repeat. The hint path touches only the hint objects and the icon's scale, and puts both
 * back before it reports how it ended.
 */
#include "quests/quest/GoalView.h"

#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void GoalView::Awake() {
    SetHintShown(false);
}

void GoalView::Start() {
    ItemView::Start();
    if (const auto& model = MergeModel()) {
        // The handler captures this, so OnDestroy must dispose the subscription before the view
        // goes away.
        _runtime.itemCountUpdated = model->ItemCountUpdated.Subscribe(
            [this](const std::string& itemId, std::int32_t, std::int32_t) { OnItemCountUpdated(itemId); });
    }
}

void GoalView::OnDestroy() {
    ItemView::OnDestroy();
    _runtime.shownItemId.clear();
    _runtime.itemCountUpdated.Dispose();
}

void GoalView::SetGoal(std::shared_ptr<const IGoal> goal) {
    _runtime.goal = std::move(goal);
    UpdateState();
}

void GoalView::OnItemCountUpdated(const std::string& itemId) {
    if (_runtime.goal && _runtime.goal->Id() == itemId) {
        UpdateState();
    }
}

void GoalView::UpdateState() {
    const auto& goal = _runtime.goal;
    if (!goal) {
        return;
    }
    const auto progress = goal->Progress();
    const auto count = goal->Count();
    const auto& model = MergeModel();
    // With a count of 3, one delivered and one on the board make 2, so the goal is missing items
    // and "1/3" shows; a second one on the board makes 3 and brings the checkmark. Without a model
    // only deliveries count. The sum is taken in 64 bits so that it cannot overflow.
    const std::int64_t available = model ? model->GetAvailableCount(goal->Id()) : 0;
    // What is delivered and what stands unlocked on the board together fall short of the count.
    const bool missing = static_cast<std::int64_t>(progress) + available < count;
    if (auto* text = TextCount.Get()) {
        std::string shown = std::to_string(progress);
        shown += '/';
        shown += std::to_string(count);
        text->Value = shown;
        text->GetGameObject().SetActive(missing && count > 1);
    }
    if (auto* checkmark = LayerCheckmark.Get()) {
        checkmark->SetActive(!missing);
        // Compares with the previous update, so isReached may be overwritten only after this
        // block; otherwise the animation would never start.
        if (!missing && !_runtime.isReached) {
            Common::SkeletonAnimationExtensions::PlayAnimation(checkmark->GetComponent<Platform::Anim::SkeletonGraphic>(),
                                                               CheckmarkAnimation, false);
        }
    }
    _runtime.isReached = !missing;
    if (_runtime.shownItemId != goal->Id()) {
        _runtime.shownItemId = goal->Id();
        ItemView::SetData(goal->Id());
    }
    if (auto* icon = Icon.Get()) {
        icon->Material = goal->IsCompleted() ? std::string() : MaterialIncomplete;
    }
}

void GoalView::SetHintShown(bool shown) {
    if (auto* animation = HintAnimation.Get()) {
        animation->GetGameObject().SetActive(shown);
    }
    if (auto* layer = HintAnimationLayer.Get()) {
        layer->SetActive(shown);
    }
}

Task<> GoalView::PlayHintAnimationAsync(bool punch, CancellationToken cancellationToken) {
    return Scope().Start(&GoalView::HintCoreAsync, this, punch, std::move(cancellationToken));
}

Task<> GoalView::HintCoreAsync(bool punch, CancellationToken token) {
    SetHintShown(true);
    const auto icon = Icon;
    const auto scale = icon ? icon->GetTransform().LocalScale() : Platform::Engine::Vector3::One();
    std::vector<Task<>> parts;
    parts.push_back(Common::SkeletonAnimationExtensions::WaitForAnimation(
        HintAnimation.Get(), std::shared_ptr<const Platform::Anim::SkeletalAnimation>(), token));
    if (punch && icon) {
        parts.push_back(HintPunch.PlayAsync(icon->GetTransform(), scale, token, Platform::Tween::TweenCancelBehaviour::Kill));
    }
    auto played = Platform::Tasks::WhenAll(parts, Platform::Tasks::WhenAllMode::WaitForAll);
    // Outcome holds a failure instead of throwing it here, so the scale and the hint layer are
    // restored first and ThrowIfFailed passes it on last.
    const auto outcome = co_await Platform::Tasks::Outcome(played);
    // The icon may have been destroyed during the wait.
    if (auto* live = icon.Get()) {
        live->GetTransform().SetLocalScale(scale);
    }
    SetHintShown(false);
    outcome.ThrowIfFailed();
}

} // namespace Quillmoor::Fablegrove::Quest
