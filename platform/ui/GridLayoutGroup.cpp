/*
 * Places the children that take part into a grid of fixed cells and can then fit the container's
 * height to the rows. It settles the column count, counts the children so that a short last row is
 * known in advance, and positions them in a second pass. Everything is worked out afresh on each
 * call.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

void GridLayoutGroup::SetLayoutNow() {
    auto* rect = GetGameObject().GetRectTransform();
    if (!rect) {
        return;
    }
    const float width = rect->GetRect().width;
    int columns = ConstraintCount;
    if (columns <= 0) {
        // The added spacing makes up for the last cell having none after it: width 320, cells of
        // 100 and spacing 10 give 330 / 110 = 3 columns. At least one column is kept, as the count
        // divides below.
        columns = std::max(1, static_cast<int>(std::floor((width - PaddingLeft + Spacing.x) / (CellSize.x + Spacing.x))));
    }
    auto& transform = GetTransform();
    const auto laidOut = [&transform](std::size_t i) -> Engine::RectTransform* {
        auto& child = transform.GetChild(i).GetGameObject();
        auto* childRect = child.GetRectTransform();
        return childRect && child.ActiveSelf() && !child.IsDestroyed() ? childRect : nullptr;
    };
    int count = 0;
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        count += laidOut(i) ? 1 : 0;
    }
    // The left edge of a row of `cells`.
    const auto leftOf = [&](int cells) {
        if (!CenterRows) {
            return PaddingLeft;
        }
        const float rowWidth = static_cast<float>(cells) * CellSize.x + static_cast<float>(cells - 1) * Spacing.x;
        return (width - rowWidth) / 2.f;
    };
    int placed = 0;
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        auto* childRect = laidOut(i);
        if (!childRect) {
            continue;
        }
        const int column = placed % columns;
        const int row = placed / columns;
        // With 7 children in 3 columns, row 2 holds min(3, 7 - 6) = 1 cell.
        const int inRow = CenterShortRows ? std::min(columns, count - row * columns) : columns;
        const float left = leftOf(inRow);
        // Anchored to the top left with a centred pivot, a child is placed by its cell's centre,
        // with y going down as negative: without padding, the first cell of 100 by 100 sits at
        // (50, -50).
        childRect->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        childRect->SetPivot({0.5f, 0.5f});
        childRect->SetSizeDelta(CellSize);
        childRect->SetAnchoredPosition(
            {left + static_cast<float>(column) * (CellSize.x + Spacing.x) + CellSize.x / 2.f,
             -(PaddingTop + static_cast<float>(row) * (CellSize.y + Spacing.y) + CellSize.y / 2.f)});
        // Counts placed children only, so skipped ones leave no gap.
        ++placed;
    }
    if (FitHeight) {
        // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows. With no children the height is
        // just twice PaddingTop.
        const int rows = (placed + columns - 1) / columns;
        const float height =
            PaddingTop * 2.f + static_cast<float>(rows) * CellSize.y + static_cast<float>(std::max(0, rows - 1)) * Spacing.y;
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
    }
}

} // namespace Platform::Ui
