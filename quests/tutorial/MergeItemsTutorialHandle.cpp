/*
 * Decides when the merge step shows, hides and completes, from the base class's screen, count and
 * merge callbacks. A screen change checks the whole board for a pair, while a count update checks
 * just the id it names.
 */
#include "quests/tutorial/MergeItemsTutorialHandle.h"

namespace Quillmoor::Fablegrove::Tutorial {

void MergeItemsTutorialHandle::Initialize() {
    ATutorialHandle::Initialize();
    ListenToCountsMergesAndScreens();
}

void MergeItemsTutorialHandle::OnStateTransitionComplete() {
    if (IsStepCompleted()) {
        return;
    }
    if (!IsOnBoardScreen()) {
        HideStep();
        return;
    }
    if (HasNoProgress() && HasPairToMerge()) {
        TryShowStep();
    }
}

void MergeItemsTutorialHandle::OnItemCountUpdated(const std::string& itemId, std::int32_t fromCount,
                                                  std::int32_t toCount) {
    // A fall is ignored; a rise from 1 to 2 shows the step if both copies are mergeable.
    if (fromCount < toCount && !IsStepCompleted() && HasNoProgress() && MergeableCopies(itemId) > 1) {
        TryShowStep();
    }
}

void MergeItemsTutorialHandle::OnMerged() {
    if (!IsStepCompleted()) {
        CompleteStep();
    }
}

bool MergeItemsTutorialHandle::HasPairToMerge() const {
    for (const auto& [id, count] : MergeModel()->ItemsAvailableCount()) {
        if (count > 0 && MergeableCopies(id) > 1) {
            return true;
        }
    }
    return false;
}

} // namespace Quillmoor::Fablegrove::Tutorial
