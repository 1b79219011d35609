/*
 * Shows the model's quests on cards and turns taps, drops and hints into dialogs, deliveries and
 * animations. Start subscribes to the model and the optional hint service and then fills the
 * cards, and each new quest list fills them again. Deliveries and hints run as tasks in the view's
 * scope, with their failures logged. The running hint's cancellation source is the state that
 * hints share, and a newer hint takes it over from the older one.
 */
#include "quests/quest/QuestPanelView.h"

#include "economy/merge/ItemGroupViews.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"

#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Quest {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

void QuestPanelView::Init(std::shared_ptr<IQuestModel> questModel, std::shared_ptr<IQuestService> questService,
                          std::shared_ptr<Dialogs::IDialogService> dialogService,
                          Platform::Di::Optional<IQuestHintService> questHintService) {
    _questModel = std::move(questModel);
    _questService = std::move(questService);
    _dialogService = std::move(dialogService);
    _questHintService = questHintService.value;
}

void QuestPanelView::Start() {
    AView::Start();
    _runtime.subscriptions.push_back(_questModel->DataChanged.Subscribe([this] { UpdateState(); }));
    if (_questHintService) {
        _runtime.subscriptions.push_back(_questHintService->QuestHinted.Subscribe(
            [this](std::int32_t questIndex, std::int32_t goalIndex, CancellationToken token) {
                OnQuestHinted(questIndex, goalIndex, std::move(token));
            }));
    }
    // A list set before the subscription raised its event unheard, so the cards are filled once by
    // hand.
    UpdateState();
}

void QuestPanelView::OnDestroy() {
    AView::OnDestroy();
    // The handlers capture this view, so they must not outlive it.
    _runtime.subscriptions.clear();
}

void QuestPanelView::UpdateState() {
    const auto quests = _questModel->Quests();
    const auto count = quests ? static_cast<int>(quests->size()) : 0;
    ValidateViewsCount<QuestView>(QuestViews, count);
    // Bounded by both sizes: with 3 quests but 2 cards, the third quest is skipped rather than
    // read past the end.
    for (int i = 0; i < count && i < static_cast<int>(QuestViews.size()); ++i) {
        auto* card = QuestViews[static_cast<std::size_t>(i)].Get();
        if (!card) {
            continue;
        }
        card->SetData((*quests)[static_cast<std::size_t>(i)]);
        card->SetQuestClicked([this](std::shared_ptr<const IQuest> quest) { OnQuestClicked(quest); });
        card->SetQuestGoalDropped([this](QuestView& questView, std::string itemId, std::int32_t cellIndex) {
            OnQuestGoalDropped(questView, std::move(itemId), cellIndex);
        });
    }
}

GoalView* QuestPanelView::FirstGoalView(const GoalFilter& filter) const {
    for (const auto& card : QuestViews) {
        if (!card || !card->GetGameObject().ActiveSelf()) {
            continue;
        }
        for (const auto& goal : card->GoalViews) {
            // Whether the goal is shown is checked before the filter, so a filter is never asked
            // about a hidden goal view.
            if (goal && goal->GetGameObject().ActiveSelf() && (!filter || filter(*goal.Get()))) {
                return goal.Get();
            }
        }
    }
    return nullptr;
}

GoalView* QuestPanelView::FindFirstGoalView(const GoalFilter& filter) {
    for (auto* panel : Platform::Engine::FindObjectsOfType<QuestPanelView>()) {
        if (auto* goal = panel->FirstGoalView(filter)) {
            return goal;
        }
    }
    return nullptr;
}

void QuestPanelView::OnQuestClicked(const std::shared_ptr<const IQuest>& quest) {
    if (!quest || !_dialogService) {
        return;
    }
    Merge::ItemGroupDialogData data{Merge::ItemGroupDialogMode::GoalInfo, {}};
    for (const auto& goal : quest->Goals()) {
        // Met goals are passed over: with the first of three goals complete, the dialog opens for
        // the second one's item.
        if (goal && !goal->IsCompleted()) {
            data.ItemId = goal->Id();
            break;
        }
    }
    _dialogService->ShowDialog<Merge::ItemGroupDialogView>(std::move(data));
}

void QuestPanelView::OnQuestGoalDropped(QuestView& questView, std::string itemId, std::int32_t cellIndex) {
    const auto& quest = questView.Quest();
    if (!quest) {
        return;
    }
    // The id is taken now, so the delivery stays with the quest the card showed at the drop even
    // if the card is given another one meanwhile.
    Scope().Start(&QuestPanelView::DeliverAsync, this, quest->Id(), std::move(itemId), cellIndex).Forget(GetLog());
}

Task<> QuestPanelView::DeliverAsync(std::int32_t questId, std::string itemId, std::int32_t cellIndex) {
    if (_questHintService) {
        _questHintService->CancelHint();
    }
    auto delivery = Platform::Tasks::Try(&IQuestService::ProgressQuestAsync, _questService.get(), questId, cellIndex,
                                         std::move(itemId), CancelOnDestroy());
    // Awaiting the outcome instead of the task itself keeps a failure from being thrown here,
    // which would skip scheduling the next hint below.
    const auto delivered = co_await Outcome(delivery);
    if (_questHintService) {
        _questHintService->ScheduleHint();
    }
    if (delivered.IsFaulted()) {
        GetLog().Exception(delivered.Error());
    }
}

void QuestPanelView::OnQuestHinted(std::int32_t questIndex, std::int32_t goalIndex, CancellationToken cancellationToken) {
    if (questIndex < 0) {
        return;
    }
    Scope().Start(&QuestPanelView::HintAsync, this, questIndex, goalIndex, std::move(cancellationToken)).Forget(GetLog());
}

Task<> QuestPanelView::HintAsync(std::int32_t questIndex, std::int32_t goalIndex, CancellationToken cancellationToken) {
    // Linked to both tokens, so the animation ends when the view is destroyed or when the hint
    // itself is cancelled, whichever comes first.
    auto source = std::make_shared<CancellationTokenSource>(
        CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy(), cancellationToken));
    // The new source is stored before the old one is cancelled. If the cancelled hint resumes
    // right away, it already finds a source that is not its own and leaves it alone.
    if (auto previous = std::exchange(_runtime.hintCancellation, source)) {
        previous->Cancel();
    }
    std::exception_ptr failure;
    // The cast relies on OnQuestHinted having turned negative indexes away. An index past the last
    // card, or one of a hidden card, becomes a logged failure instead of an animation.
    const auto index = static_cast<std::size_t>(questIndex);
    if (index >= QuestViews.size() || !QuestViews[index] || !QuestViews[index]->GetGameObject().ActiveSelf()) {
        std::string message = "No quest card to hint for quest ";
        message += std::to_string(questIndex);
        message += " of ";
        message += std::to_string(QuestViews.size());
        failure = std::make_exception_ptr(Platform::Core::ArgumentOutOfRangeException("questIndex", message));
    } else {
        auto played = QuestViews[index]->PlayHintAnimationAsync(goalIndex, source->Token());
        failure = (co_await Outcome(played)).Error();
    }
    // Cancellation is the normal way for a hint to stop and is not logged as an error.
    if (failure && !Platform::Core::IsCancellation(failure)) {
        GetLog().Exception(failure);
    }
    // Only the hint that still owns the slot clears it. When hint B has replaced hint A, the end
    // of A must leave B's source in place, or IsHintPlaying would answer false while B still runs.
    if (_runtime.hintCancellation == source) {
        _runtime.hintCancellation.reset();
    }
    source->Dispose();
}

} // namespace Quillmoor::Fablegrove::Quest
