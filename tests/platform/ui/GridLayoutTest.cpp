// The grid layout: cells in rows from the top left, rows centred as full rows or by their own cells.
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Platform::Testing {
namespace {

class GridLayoutTest : public EngineTest {
protected:
    // A 400 wide grid of 100 x 50 cells, three to a row, 20 apart, with `children` cells (the second
    // switched off when asked).
    Ui::GridLayoutGroup& Grid(int children, bool secondOff = false) {
        auto& object = Engine::GameObject::Create<Engine::RectTransform>("Grid");
        object.GetRectTransform()->SetSizeDelta({400.f, 200.f});
        auto& grid = object.AddComponent<Ui::GridLayoutGroup>();
        grid.CellSize = {100.f, 50.f};
        grid.Spacing = {20.f, 10.f};
        grid.ConstraintCount = 3;
        for (int i = 0; i < children; ++i) {
            auto& child = Engine::GameObject::Create<Engine::RectTransform>("Cell", object);
            child.SetActive(!(secondOff && i == 1));
            cells.push_back(child.GetRectTransform());
        }
        return grid;
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (auto* cell : cells) {
            if (cell->GetGameObject().ActiveSelf()) {
                xs.push_back(cell->AnchoredPosition().x);
            }
        }
        return xs;
    }

    std::vector<Engine::RectTransform*> cells;
};

TEST_F(GridLayoutTest, RowsStartLeftOrCentredAsFullRowsOrByTheirOwnCells) {
    auto& grid = Grid(4);
    grid.SetLayoutNow();
    EXPECT_EQ(Xs(), (std::vector<float>{50.f, 170.f, 290.f, 50.f}));
    EXPECT_EQ(cells[3]->AnchoredPosition().y, -(50.f + 10.f + 25.f)) << "the second row";

    grid.CenterRows = true;
    grid.SetLayoutNow();
    EXPECT_EQ(Xs(), (std::vector<float>{80.f, 200.f, 320.f, 80.f})) << "a short row sits where a full one starts";

    grid.CenterShortRows = true;
    grid.SetLayoutNow();
    EXPECT_EQ(Xs(), (std::vector<float>{80.f, 200.f, 320.f, 200.f})) << "the lone cell in the middle";
}

TEST_F(GridLayoutTest, ACentredShortRowCountsOnlyTheCellsShown) {
    auto& grid = Grid(3, true);
    grid.CenterRows = true;
    grid.CenterShortRows = true;
    grid.SetLayoutNow();
    EXPECT_EQ(Xs(), (std::vector<float>{140.f, 260.f}));
}

} // namespace
} // namespace Platform::Testing
