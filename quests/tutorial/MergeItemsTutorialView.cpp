/*
 * Keeps the hand pointing from one item to its twin while the board changes. Start subscribes to
 * the model's events and runs a first search; after that an event either searches afresh or passes
 * on where the items went. UpdateState resolves both ends to cell views, then animates between
 * them or hides the step. The id and the two cells are kept as the current pair, against which
 * later events are compared.
 */
#include "quests/tutorial/MergeItemsTutorialView.h"

#include "board/merge/ItemExtensions.h"
#include "board/merge/ItemModifier.h"
#include "quests/tutorial/TutorialBoard.h"

namespace Quillmoor::Fablegrove::Tutorial {

using Merge::ItemExtensions;

void MergeItemsTutorialView::Start() {
    ADragAndDropTutorialView::Start();
    auto& model = *_mergeModel;
    _subscriptions.push_back(model.FieldUpdated.Subscribe([this] { UpdateState(-1, -1); }));
    _subscriptions.push_back(
        model.ItemCountUpdated.Subscribe([this](const std::string& itemId, std::int32_t fromCount, std::int32_t toCount) {
            if (toCount < fromCount && itemId == _itemId) {
                SearchOnNextFrame();
            }
        }));
    _subscriptions.push_back(model.CellUpdated.Subscribe([this](std::int32_t cell) {
        if (cell == _fromCell || cell == _toCell) {
            UpdateState(-1, -1);
        }
    }));
    _subscriptions.push_back(model.Moved.Subscribe(
        [this](std::int32_t fromCell, std::int32_t toCell, std::int32_t displacedTo) { OnMoved(fromCell, toCell, displacedTo); }));
    UpdateState(-1, -1);
}

void MergeItemsTutorialView::OnDestroy() {
    // The handlers capture `this`, so they are dropped before the base class tears down.
    _subscriptions.clear();
    ADragAndDropTutorialView::OnDestroy();
}

bool MergeItemsTutorialView::IsCandidate(const std::string& itemId) const {
    return _mergeModel->GetAvailableCount(itemId) > 0 && TutorialBoard::MergeableCopies(*_mergeModel, itemId) > 1;
}

// A given `fromCell` leaves _itemId as it was, so it must be the cell where the same item now
// stands.
void MergeItemsTutorialView::UpdateState(std::int32_t fromCell, std::int32_t toCell) {
    if (fromCell == -1) {
        // Every item looked at names the id on the way, so without a pair the last one seen is kept.
        fromCell = TutorialBoard::FindCell(*_mergeModel, [this](std::int32_t, const Merge::IItemState& item) {
            _itemId = item.Id();
            return item.Modifier() == Merge::ItemModifier::None && IsCandidate(_itemId);
        });
    }
    auto* source = fromCell >= 0 ? TutorialBoard::FindCellView(fromCell) : nullptr;
    if (!source) {
        HideStep();
        return;
    }
    // Stored before the target search, whose predicate uses it to keep an item from being paired
    // with itself.
    _fromCell = fromCell;
    if (toCell == -1) {
        toCell = TutorialBoard::FindCell(*_mergeModel, [this](std::int32_t cell, const Merge::IItemState& item) {
            return cell != _fromCell && item.Id() == _itemId && ItemExtensions::IsMergeable(&item);
        });
    }
    auto* target = toCell >= 0 ? TutorialBoard::FindCellView(toCell) : nullptr;
    if (!target) {
        HideStep();
        return;
    }
    _toCell = toCell;
    ShowDragAndDropAnimation(source->GetTransform(), target->GetTransform());
}

void MergeItemsTutorialView::OnMoved(std::int32_t fromCell, std::int32_t toCell, std::int32_t displacedTo) {
    // With the pair on 3 and 7, moving 3 to 5 gives (5, 7); an item dropped on 3 that pushes the
    // old one to 4 gives (4, 7).
    if (fromCell == _fromCell) {
        UpdateState(toCell, _toCell);
    } else if (toCell == _fromCell) {
        UpdateState(displacedTo, _toCell);
    } else if (fromCell == _toCell) {
        UpdateState(_fromCell, toCell);
    } else if (toCell == _toCell) {
        UpdateState(_fromCell, displacedTo);
    }
}

} // namespace Quillmoor::Fablegrove::Tutorial
