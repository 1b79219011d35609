/*
 * Checks the layout arithmetic for the flasks: how a count splits into rows, how large the field
 * is drawn, where a flask stands and which way it pours. Table-driven cases name the failing input
 * in their message.
 */
#include "games/potions/PotionsLayout.h"

#include <gtest/gtest.h>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions::Testing {
namespace {

TEST(PotionsLayoutTest, FlasksStandInRowsOfAtMostEight) {
    // More than 16 flasks give off rows of 8, and the rest is halved with the odd flask in the
    // upper row; four or fewer stay together. So 25 becomes 8, 8 and then 9 as 5 and 4.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, {}},     {1, {1}},        {4, {4}},        {5, {3, 2}},        {6, {3, 3}},
        {7, {4, 3}}, {8, {4, 4}},     {16, {8, 8}},    {17, {8, 5, 4}},    {20, {8, 6, 6}},
        {-1, {}},    {9, {5, 4}},     {24, {8, 8, 8}}, {25, {8, 8, 5, 4}},
    };
    for (const auto& [count, rows] : cases) {
        EXPECT_EQ(PotionsLayout::FlasksInRows(count), rows) << count << " flasks";
    }
}

TEST(PotionsLayoutTest, TheFieldIsScaledForItsWidestRowOrTheLastRowWithTheFlasksStillToCome) {
    struct Case {
        int flasks;
        int addFlaskUsesPerLevel;
        int addedFlasks;
        float scale;
    };
    // The scale is 8 divided by the widest row, the last row plus the flasks to come (capped at
    // 8), or 4, whichever is largest. Two rows of 3 with two to come give 8 / (3 + 2) = 1.6.
    const std::vector<Case> cases = {
        {4, 0, 0, 2.f},   // one row of 4
        {5, 0, 0, 2.f},   // 3 and 2, but never wider than 4
        {8, 0, 0, 2.f},   // 4 and 4
        {6, 2, 0, 1.6f},  // 3 and 3, room for two more in the last row
        {7, 2, 1, 2.f},   // 4 and 3, one more to come
        {8, 2, 2, 2.f},   // 4 and 4, none to come
        {16, 0, 0, 1.f},  // 8 and 8
        {20, 0, 0, 1.f},  // 8, 6 and 6
        {3, 9, 0, 1.f},   // the flasks to come fill a row of 8 at most
        {0, 0, 0, 2.f},   // no flasks
        {0, 6, 0, 8.f / 6.f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(PotionsLayout::RootScale(PotionsLayout::FlasksInRows(c.flasks), c.addFlaskUsesPerLevel,
                                                 c.addedFlasks),
                        c.scale)
            << c.flasks << " flasks, " << c.addFlaskUsesPerLevel << " to add, " << c.addedFlasks << " added";
    }
}

TEST(PotionsLayoutTest, RowsAreCentredTheFirstOnTopAndPoursGoTowardsTheTargetsHalfOfItsRow) {
    const std::vector<int> rows = {4, 3};
    struct Case {
        int index;
        float x;
        float y;
        bool poursRight;
    };
    // With a spacing of 1.2, four flasks start at -1.5 * 1.2 = -1.8. The middle flask of three
    // stands at 0 and counts as the right half.
    const std::vector<Case> cases = {
        {0, -1.8f, 1.5f, false}, {1, -0.6f, 1.5f, false}, {2, 0.6f, 1.5f, true},  {3, 1.8f, 1.5f, true},
        {4, -1.2f, -1.5f, false}, {5, 0.f, -1.5f, true},  {6, 1.2f, -1.5f, true},
    };
    for (const auto& c : cases) {
        const auto position = PotionsLayout::PositionOf(rows, c.index, 1.2f, 3.f);
        EXPECT_FLOAT_EQ(position.x, c.x) << c.index;
        EXPECT_FLOAT_EQ(position.y, c.y) << c.index;
        EXPECT_EQ(PotionsLayout::PoursRight(rows, c.index), c.poursRight) << c.index;
    }
    // Rows of 4 and 3 hold indices 0 to 6, so these are the nearest misses on both sides.
    for (const int outside : {-1, 7}) {
        EXPECT_EQ(PotionsLayout::PlaceOf(rows, outside).Row, -1) << outside;
        EXPECT_FALSE(PotionsLayout::PoursRight(rows, outside)) << outside;
    }
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Potions::Testing
