/*
 * Decides when the quest step shows, and completes it on quest progress. Screen changes and merges
 * go through CheckCondition, which goes over the ids on the board, while a count update tests just
 * the id it names. Both ways need the merge step completed and no progress yet.
 */
#include "quests/tutorial/QuestCompleteTutorialHandle.h"

namespace Quillmoor::Fablegrove::Tutorial {

void QuestCompleteTutorialHandle::Initialize() {
    ATutorialHandle::Initialize();
    ListenToCountsMergesAndScreens();
    Listen(QuestModel()->QuestProgressed, [this](const std::shared_ptr<const Quest::IQuest>&) { OnQuestProgressed(); });
}

void QuestCompleteTutorialHandle::CheckCondition() {
    if (!IsCompleted(TutorialType::MergeItems) || !HasNoProgress()) {
        return;
    }
    for (const auto& [id, count] : MergeModel()->ItemsAvailableCount()) {
        if (count > 0 && QuestModel()->IsCandidate(id)) {
            TryShowStep();
            return;
        }
    }
}

void QuestCompleteTutorialHandle::OnStateTransitionComplete() {
    if (IsStepCompleted()) {
        return;
    }
    if (IsOnBoardScreen()) {
        CheckCondition();
    } else {
        HideStep();
    }
}

void QuestCompleteTutorialHandle::OnItemCountUpdated(const std::string& itemId, std::int32_t fromCount,
                                                     std::int32_t toCount) {
    // Only an id that was absent counts: 0 to 1 passes, 1 to 2 does not.
    if (!IsStepCompleted() && toCount > 0 && fromCount <= 0 && IsCompleted(TutorialType::MergeItems) &&
        HasNoProgress() && QuestModel()->IsCandidate(itemId)) {
        TryShowStep();
    }
}

void QuestCompleteTutorialHandle::OnMerged() {
    if (!IsStepCompleted()) {
        // CheckCondition gives up if the merge step is not completed yet, so that step's handle
        // has to hear of the merge first.
        CheckCondition();
    }
}

void QuestCompleteTutorialHandle::OnQuestProgressed() {
    if (!IsStepCompleted()) {
        CompleteStep();
    }
}

} // namespace Quillmoor::Fablegrove::Tutorial
