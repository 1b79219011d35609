/*
 * Finds the neighbours of a cell by index arithmetic alone. Eight candidate indices are computed
 * first, then each is tested against the board's bounds and against the row it should lie in, so
 * that a step left or right does not wrap into another row.
 */
#include "board/merge/MergeFieldTools.h"

#include "framework/common/extensions/WrappingArithmetic.h"
#include "platform/core/Exceptions.h"

namespace Quillmoor::Fablegrove::Merge {

using Common::WrappingAdd;
using Common::WrappingSubtract;

std::vector<std::int32_t> MergeFieldTools::GetAroundCells(std::int32_t cellIndex, std::int32_t fieldWidth,
                                                          std::int32_t fieldSize) {
    // The width is the divisor of the row calculation, so zero has to be refused before it.
    if (fieldWidth <= 0) {
        throw Platform::Core::ArgumentOutOfRangeException("fieldWidth", "The board width must be positive.");
    }
    const auto row = [fieldWidth](std::int32_t index) { return index / fieldWidth; };
    const std::int32_t above = WrappingSubtract(cellIndex, fieldWidth);
    const std::int32_t below = WrappingAdd(cellIndex, fieldWidth);
    const std::int32_t aboveLeft = WrappingSubtract(above, 1);
    const std::int32_t aboveRight = WrappingAdd(above, 1);
    const std::int32_t left = WrappingSubtract(cellIndex, 1);
    const std::int32_t right = WrappingAdd(cellIndex, 1);
    const std::int32_t belowLeft = WrappingSubtract(below, 1);
    const std::int32_t belowRight = WrappingAdd(below, 1);

    std::vector<std::int32_t> cells;
    cells.reserve(8);
    // The sign is tested besides the row because division rounds towards zero: with width 5 and
    // cell 5, above is 0 and aboveLeft is -1, and -1 / 5 also gives row 0.
    if (above >= 0 && aboveLeft >= 0 && row(aboveLeft) == row(above)) {
        cells.push_back(aboveLeft);
    }
    if (above >= 0) {
        cells.push_back(above);
    }
    if (above >= 0 && row(aboveRight) == row(above)) {
        cells.push_back(aboveRight);
    }
    if (left >= 0 && row(left) == row(cellIndex)) {
        cells.push_back(left);
    }
    if (right < fieldSize && row(right) == row(cellIndex)) {
        cells.push_back(right);
    }
    // Tested on its own, as a short last row may hold this cell but not the one below: with width
    // 5, size 12 and cell 7, 11 is kept while 12 and 13 are dropped.
    if (belowLeft < fieldSize && row(belowLeft) == row(below)) {
        cells.push_back(belowLeft);
    }
    if (below < fieldSize) {
        cells.push_back(below);
    }
    if (belowRight < fieldSize && row(belowRight) == row(below)) {
        cells.push_back(belowRight);
    }
    return cells;
}

} // namespace Quillmoor::Fablegrove::Merge
