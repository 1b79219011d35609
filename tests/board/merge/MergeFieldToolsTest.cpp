#include "board/merge/MergeFieldTools.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {
namespace {

using Cells = std::vector<std::int32_t>;

TEST(MergeFieldToolsTest, NeighboursInOrderWithinTheBoardAndTheirRows) {
    struct Case {
        std::int32_t cell;
        std::int32_t width;
        std::int32_t size;
        Cells expected;
    };
    const std::vector<Case> cases = {
        // A full 6 x 6 board: corners, edges and the middle.
        {0, 6, 36, {1, 6, 7}},
        {5, 6, 36, {4, 10, 11}},
        {14, 6, 36, {7, 8, 9, 13, 15, 19, 20, 21}},
        {30, 6, 36, {24, 25, 31}},
        {35, 6, 36, {28, 29, 34}},
        {6, 6, 36, {0, 1, 7, 12, 13}},
        {11, 6, 36, {4, 5, 10, 16, 17}},
        // 34 cells: the last row holds four.
        {28, 6, 34, {21, 22, 23, 27, 29, 33}},
        {27, 6, 34, {20, 21, 22, 26, 28, 32, 33}},
        {33, 6, 34, {26, 27, 28, 32}},
        {23, 6, 34, {16, 17, 22, 28, 29}},
        // One column, and a single cell.
        {2, 1, 5, {1, 3}},
        {0, 1, 1, {}},
        // A cell off the board keeps the same rules (-1 lies in row 0).
        {-1, 6, 36, {0, 4, 5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MergeFieldTools::GetAroundCells(c.cell, c.width, c.size), c.expected)
            << "cell " << c.cell << " of " << c.size << " by " << c.width;
    }
}

TEST(MergeFieldToolsTest, ExtremeIndexesWrapAsThirtyTwoBitSumsAndWidthMustBePositive) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // The sums wrap round past either end, as the server's 32-bit arithmetic does, and the rules then hold
    // for the cells they wrapped to.
    EXPECT_EQ(MergeFieldTools::GetAroundCells(Max, 6, 36),
              (Cells{Max - 7, Max - 6, Max - 5, Max - 1, Min + 4, Min + 5, Min + 6}));
    EXPECT_EQ(MergeFieldTools::GetAroundCells(Min, 6, 36),
              (Cells{Max - 6, Max - 5, Max - 4, Min + 1, Min + 5, Min + 6, Min + 7}));
    EXPECT_THROW(MergeFieldTools::GetAroundCells(0, 0, 36), Platform::Core::ArgumentOutOfRangeException);
    EXPECT_THROW(MergeFieldTools::GetAroundCells(0, -6, 36), Platform::Core::ArgumentOutOfRangeException);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge
