#pragma once

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform::Ui {

// Lays out the active children of its rectangle (those with a RectTransform) in rows of equal cells, in
// sibling order from the top left; rows are centred across the rectangle when asked, as full rows or each by
// the cells it holds. It lays out when it is enabled, after every frame's updates and whenever the canvases
// are forced up to date, so children added, moved or switched on take their place.
class GridLayoutGroup final : public Engine::ComponentT<GridLayoutGroup, Engine::LayoutController> {
public:
    Engine::Vector2 CellSize{100.f, 100.f};
    Engine::Vector2 Spacing;
    float PaddingLeft = 0.f;
    float PaddingTop = 0.f;
    // Cells in a row; 0 or less fits as many as the rectangle's width holds.
    int ConstraintCount = 0;
    // The cells of every row (a full row's width) centred across the rectangle.
    bool CenterRows = false;
    // With CenterRows, a row that is not full (the last, or the only one) is centred by its own cells.
    bool CenterShortRows = false;
    // Sets the rectangle's height to what its rows take (a scrolled content).
    bool FitHeight = false;

    void SetLayoutNow() override;

protected:
    void OnEnable() override { SetLayoutNow(); }
    void LateUpdate() override { SetLayoutNow(); }
};

} // namespace Platform::Ui
