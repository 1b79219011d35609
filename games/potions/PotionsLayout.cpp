/*
 * Computes the flask field's layout by plain arithmetic, with no stored state. FlasksInRows comes
 * first, and its row sizes feed the scale, position and pour side, so these agree only when given
 * the same rows.
 */
#include "games/potions/PotionsLayout.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Games::Potions {

namespace {
constexpr std::int32_t HalfUp(std::int32_t n) {
    return (n + 1) / 2;
}
} // namespace

std::vector<std::int32_t> PotionsLayout::FlasksInRows(std::int32_t count) {
    std::vector<std::int32_t> rows;
    if (count < 1) {
        return rows;
    }
    // The cap for every row: 9 flasks give 5 and rows 5, 4; 20 give 8 and rows 8, 6, 6.
    const auto width = count <= BreakRowCount ? MaxFlasksPerRow : std::min(HalfUp(count), MaxFlasksPerRow);
    for (auto left = count; left > 0;) {
        auto row = width >= left ? width : std::min(HalfUp(left), width);
        // True when the row is wider than what is left; the last row then takes just the rest.
        if (left / row == 0) {
            row = left;
        }
        rows.push_back(row);
        left -= row;
    }
    return rows;
}

float PotionsLayout::RootScale(const std::vector<std::int32_t>& rows, std::int32_t addFlaskUsesPerLevel,
                               std::int32_t addedFlasks) {
    const auto last = rows.empty() ? 0 : rows.back();
    const auto widest = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
    // Rows 5, 4 with 2 uses and none added reserve 6 places, so the scale is 8 / 6.
    const auto withAdded = std::min(MaxFlasksPerRow, last + addFlaskUsesPerLevel - addedFlasks);
    const auto effective = std::max({withAdded, widest, MinEffectiveCountForScale});
    return static_cast<float>(MaxFlasksPerRow) / static_cast<float>(effective);
}

PotionsLayout::Place PotionsLayout::PlaceOf(const std::vector<std::int32_t>& rows, std::int32_t index) {
    if (index < 0) {
        return {};
    }
    auto first = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // `first` is the index of the row's first flask: in rows 5, 4 index 6 is row 1, column 1.
        if (index < first + rows[row]) {
            return {static_cast<std::int32_t>(row), index - first};
        }
        first += rows[row];
    }
    return {};
}

Platform::Engine::Vector3 PotionsLayout::PositionOf(const std::vector<std::int32_t>& rows, std::int32_t index,
                                                    float horizontalSpacing, float verticalSpacing) {
    const auto place = PlaceOf(rows, index);
    if (place.Row < 0) {
        return {};
    }
    const auto inRow = static_cast<float>(rows[static_cast<std::size_t>(place.Row)]);
    const auto rowCount = static_cast<float>(rows.size());
    // Centres on zero: 3 flasks at spacing 2 stand at -2, 0 and 2. The negative factor puts row 0
    // on top.
    return {horizontalSpacing * (2.f * static_cast<float>(place.Column) - inRow + 1.f) * 0.5f,
            verticalSpacing * (2.f * static_cast<float>(place.Row) - rowCount + 1.f) * -0.5f, 0.f};
}

bool PotionsLayout::PoursRight(const std::vector<std::int32_t>& rows, std::int32_t targetIndex) {
    const auto place = PlaceOf(rows, targetIndex);
    // The middle of an odd row counts as right: in a row of 5, columns 2 to 4.
    return place.Row >= 0 && place.Column >= rows[static_cast<std::size_t>(place.Row)] / 2;
}

} // namespace Quillmoor::Fablegrove::Games::Potions
