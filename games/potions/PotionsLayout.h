#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions {

// Where the flasks of a level stand: in rows of at most MaxFlasksPerRow, the first row on top, every row
// centred, and the whole field scaled so that the widest row (or the last row with the flasks that may
// still be added to it) fills the width of MaxFlasksPerRow flasks.
struct PotionsLayout {
    static constexpr std::int32_t MinEffectiveCountForScale = 4;
    static constexpr std::int32_t MaxFlasksPerRow = 8;
    static constexpr std::int32_t BreakRowCount = 4;

    // The number of flasks in each row, top row first: up to BreakRowCount flasks make one row; up to 16 two
    // rows of ceil(n / 2) and floor(n / 2); from 17 on the first rows hold MaxFlasksPerRow and the rest is
    // split again (17 gives 8, 5, 4). No rows for fewer than one flask.
    static std::vector<std::int32_t> FlasksInRows(std::int32_t count);

    // The root's uniform scale: MaxFlasksPerRow over the widest of the last row with the flasks still to
    // be added (at most MaxFlasksPerRow), the widest row and MinEffectiveCountForScale. A field without
    // flasks is scaled for MinEffectiveCountForScale (or the flasks still to be added).
    static float RootScale(const std::vector<std::int32_t>& rows, std::int32_t addFlaskUsesPerLevel,
                           std::int32_t addedFlasks);

    // The row of the flask at `index` and its place in that row; row -1 for an index outside the rows.
    struct Place {
        std::int32_t Row = -1;
        std::int32_t Column = -1;
    };
    static Place PlaceOf(const std::vector<std::int32_t>& rows, std::int32_t index);

    // The flask's position under the root: rows `verticalSpacing` apart, flasks `horizontalSpacing`.
    static Platform::Engine::Vector3 PositionOf(const std::vector<std::int32_t>& rows, std::int32_t index,
                                                float horizontalSpacing, float verticalSpacing);

    // A pour goes to the right when the target stands in the right half of its row.
    static bool PoursRight(const std::vector<std::int32_t>& rows, std::int32_t targetIndex);
};

} // namespace Quillmoor::Fablegrove::Games::Potions
