/*
 * Opens the blocker dialog once the player has a reason to clear a blocker: a movable item next to
 * it that has a mergeable twin. Count changes, moves and finished screen changes all lead to
 * TryShowStep, which checks the conditions afresh and completes the step as soon as the dialog is
 * requested.
 */
#include "quests/tutorial/BlockerTutorialHandle.h"

#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeFieldTools.h"
#include "economy/merge/ItemInfoView.h"
#include "presentation/dialogs/DialogView.h"
#include "quests/tutorial/TutorialBoard.h"

#include <string>

namespace Quillmoor::Fablegrove::Tutorial {

using Merge::ItemExtensions;

void BlockerTutorialHandle::Initialize() {
    ATutorialHandle::Initialize();
    Listen(MergeModel()->ItemCountUpdated, [this](const std::string&, std::int32_t, std::int32_t toCount) {
        // A lone copy has nothing to merge with. A count going from 1 to 2 or from 3 to 2 tries
        // the step, one going from 2 to 1 does not.
        if (toCount > 1) {
            TryShowStep();
        }
    });
    Listen(MergeModel()->Moved, [this](std::int32_t fromCell, std::int32_t toCell, std::int32_t displacedTo) {
        OnMoved(fromCell, toCell, displacedTo);
    });
    Listen(OrchestrationModel()->StateTransitionComplete, [this] { TryShowStep(); });
}

bool BlockerTutorialHandle::TryShowStep() {
    // The scan of the whole field comes last, so it is skipped when a cheaper condition already
    // fails.
    if (!IsOnBoardScreen() || IsStepCompleted() || !IsCompleted(TutorialType::MergeItems) ||
        !IsCompleted(TutorialType::DropMachine) || !HasBlockerToExplain()) {
        return false;
    }
    // The same dialog the item info panel opens for a blocker.
    _dialogService->ShowDialog<Dialogs::DialogView>({}, std::string(Merge::ItemInfoView::BlockerInfoDialogAddress));
    // Completed at once, so the next event stops at IsStepCompleted and the dialog is not opened
    // again.
    CompleteStep();
    return true;
}

bool BlockerTutorialHandle::HasMergeableTwin(std::int32_t cell) const {
    const auto item = TutorialBoard::ItemAt(*MergeModel(), cell);
    // The count has to be above 1 because a single copy would be the item itself.
    return item && ItemExtensions::IsMergeable(item.get()) && MergeModel()->GetAvailableCount(item->Id()) > 1;
}

bool BlockerTutorialHandle::HasBlockerToExplain() const {
    const auto field = MergeModel()->Field();
    // The neighbour lookup below needs a real row width, so a field without one counts as having
    // no blocker.
    if (!field || MergeModel()->FieldWidth() <= 0) {
        return false;
    }
    const auto size = static_cast<std::int32_t>(field->size());
    for (std::int32_t cell = 0; cell < size; ++cell) {
        const auto item = (*field)[static_cast<std::size_t>(cell)];
        if (!item || item->Modifier() != Merge::ItemModifier::Blocker) {
            continue;
        }
        for (const auto around : Merge::MergeFieldTools::GetAroundCells(cell, MergeModel()->FieldWidth(), size)) {
            const auto neighbour = (*field)[static_cast<std::size_t>(around)];
            // One suitable neighbour of one blocker is enough; the twin may lie anywhere, as it is
            // found by count and not by position.
            if (ItemExtensions::IsMovable(neighbour.get()) && HasMergeableTwin(around)) {
                return true;
            }
        }
    }
    return false;
}

void BlockerTutorialHandle::OnMoved(std::int32_t, std::int32_t toCell, std::int32_t displacedTo) {
    // Looks at both items a move can relocate, the moved one and the displaced one. This only
    // filters out moves; whether a blocker lies beside them is settled in TryShowStep.
    if (HasMergeableTwin(toCell) || HasMergeableTwin(displacedTo)) {
        TryShowStep();
    }
}

} // namespace Quillmoor::Fablegrove::Tutorial
