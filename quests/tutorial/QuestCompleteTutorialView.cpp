/*
 * Keeps the hand pointing from a wanted item on the board to its goal card. Start subscribes to
 * board and quest events and runs the first search; later events either search again or follow the
 * item to its new cell. UpdateState needs both a cell view and a goal card, and hides the step
 * when either is missing.
 */
#include "quests/tutorial/QuestCompleteTutorialView.h"

#include "board/merge/ItemExtensions.h"
#include "quests/tutorial/TutorialBoard.h"

namespace Quillmoor::Fablegrove::Tutorial {

void QuestCompleteTutorialView::Start() {
    ADragAndDropTutorialView::Start();
    _subscriptions.push_back(_mergeModel->ItemCountUpdated.Subscribe(
        [this](const std::string& itemId, std::int32_t fromCount, std::int32_t toCount) {
            if (toCount < fromCount && itemId == _itemId) {
                SearchOnNextFrame();
            }
        }));
    _subscriptions.push_back(_mergeModel->CellUpdated.Subscribe([this](std::int32_t cell) {
        if (cell == _cellIndex) {
            UpdateState(-1);
        }
    }));
    _subscriptions.push_back(_mergeModel->Moved.Subscribe([this](std::int32_t fromCell, std::int32_t toCell,
                                                                 std::int32_t displacedTo) {
        // With the item on 4, a move from 4 to 6 follows it to 6; another item landing on 4 sends
        // the hand to `displacedTo`.
        if (fromCell == _cellIndex) {
            UpdateState(toCell);
        } else if (toCell == _cellIndex) {
            UpdateState(displacedTo);
        }
    }));
    _subscriptions.push_back(_mergeModel->FieldUpdated.Subscribe([this] { UpdateState(-1); }));
    // A quest change can alter which ids are wanted, so the current item is not kept.
    _subscriptions.push_back(_questModel->DataChanged.Subscribe([this] { UpdateState(-1); }));
    UpdateState(-1);
}

void QuestCompleteTutorialView::OnDestroy() {
    _subscriptions.clear();
    ADragAndDropTutorialView::OnDestroy();
}

bool QuestCompleteTutorialView::IsCandidate(const std::string& itemId) const {
    return _mergeModel->GetAvailableCount(itemId) > 0 && _questModel->IsCandidate(itemId);
}

void QuestCompleteTutorialView::UpdateState(std::int32_t cellIndex) {
    if (cellIndex == -1) {
        cellIndex = TutorialBoard::FindCell(*_mergeModel, [this](std::int32_t, const Merge::IItemState& item) {
            // Written for each item tried, so after a hit it names the accepted one, which the
            // card lookup below relies on.
            _itemId = item.Id();
            return !Merge::ItemExtensions::IsLocked(&item) && IsCandidate(_itemId);
        });
    }
    auto* source = cellIndex >= 0 ? TutorialBoard::FindCellView(cellIndex) : nullptr;
    if (!source) {
        HideStep();
        return;
    }
    _cellIndex = cellIndex;
    auto* goal = FindGoalView ? FindGoalView(_itemId) : nullptr;
    if (!goal) {
        HideStep();
        return;
    }
    ShowDragAndDropAnimation(source->GetTransform(), *goal);
}

} // namespace Quillmoor::Fablegrove::Tutorial
