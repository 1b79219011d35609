#pragma once

#include "board/merge/IItemState.h"
#include "board/merge/IMergeModel.h"
#include "board/merge/MergeCellView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Tutorial {

// What the board's steps read of the board and its screen.
class TutorialBoard {
public:
    // The item on the cell; null for an empty cell, a cell off the board or no board.
    static std::shared_ptr<Merge::IItemState> ItemAt(const Merge::IMergeModel& mergeModel, std::int32_t cell);
    // The first occupied cell, in ascending order, whose item `accept` takes; -1 for none.
    static std::int32_t FindCell(const Merge::IMergeModel& mergeModel,
                                 const std::function<bool(std::int32_t, const Merge::IItemState&)>& accept);
    // The number of cells holding a mergeable item of the id.
    static std::int32_t MergeableCopies(const Merge::IMergeModel& mergeModel, const std::string& itemId);
    // The board screen's view of the cell; null when the screen shows no such cell.
    static Merge::MergeCellView* FindCellView(std::int32_t cell);
};

} // namespace Quillmoor::Fablegrove::Tutorial
