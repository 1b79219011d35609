/*
 * Stateless lookups over the merge model's field and the cell views in the scene. A cell number is
 * an index into the field and is compared with a view's Index, which ties the model to the screen.
 * Without a field the lookups give null, -1 or 0.
 */
#include "quests/tutorial/TutorialBoard.h"

#include "board/merge/ItemExtensions.h"
#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Tutorial {

std::shared_ptr<Merge::IItemState> TutorialBoard::ItemAt(const Merge::IMergeModel& mergeModel, std::int32_t cell) {
    const auto field = mergeModel.Field();
    // A field of 5 cells takes 0 to 4; -1 and 5 give null.
    if (!field || cell < 0 || static_cast<std::size_t>(cell) >= field->size()) {
        return nullptr;
    }
    return (*field)[static_cast<std::size_t>(cell)];
}

std::int32_t TutorialBoard::FindCell(const Merge::IMergeModel& mergeModel,
                                     const std::function<bool(std::int32_t, const Merge::IItemState&)>& accept) {
    if (const auto field = mergeModel.Field()) {
        for (std::size_t cell = 0; cell < field->size(); ++cell) {
            const auto item = (*field)[cell];
            // `accept` is not called again after a hit, so a caller may record the item inside it.
            if (item && accept(static_cast<std::int32_t>(cell), *item)) {
                return static_cast<std::int32_t>(cell);
            }
        }
    }
    return -1;
}

std::int32_t TutorialBoard::MergeableCopies(const Merge::IMergeModel& mergeModel, const std::string& itemId) {
    std::int32_t copies = 0;
    if (const auto field = mergeModel.Field()) {
        for (const auto& item : *field) {
            if (item && item->Id() == itemId && Merge::ItemExtensions::IsMergeable(item.get())) {
                ++copies;
            }
        }
    }
    return copies;
}

Merge::MergeCellView* TutorialBoard::FindCellView(std::int32_t cell) {
    // Goes over the scene's cell views on each call and keeps no pointer between calls.
    for (auto* view : Platform::Engine::FindObjectsOfType<Merge::MergeCellView>()) {
        if (view->Index == cell) {
            return view;
        }
    }
    return nullptr;
}

} // namespace Quillmoor::Fablegrove::Tutorial
