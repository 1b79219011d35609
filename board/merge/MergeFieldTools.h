#pragma once

#include <cstdint>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// Board geometry. Cells are numbered row by row from 0: cell i is in row i / width and column i % width.
class MergeFieldTools {
public:
    // The up to eight neighbours of a cell on a board of `fieldSize` cells, `fieldWidth` to a row (the last
    // row may be short), in the order above-left, above, above-right, left, right, below-left, below,
    // below-right. A width of 0 or less is an argument error.
    static std::vector<std::int32_t> GetAroundCells(std::int32_t cellIndex, std::int32_t fieldWidth,
                                                    std::int32_t fieldSize);
};

} // namespace Quillmoor::Fablegrove::Merge
