// The board view: the board built from the model, the selection, the player's taps and drags handed to the
// board actions, the model's events turned into the cells' updates and flights, the sounds and the hints.
#include "economy/merge/MergeFieldView.h"
#include "tests/economy/merge/BoardScreenTestSupport.h"

#include <gtest/gtest.h>
#include <optional>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// Each test starts from an empty board of six cells, 0 to 5, with its view already made. The tests
// bring the model to a new state by hand and then raise one of its Notify calls, as the view's
// answer to that event is what they check.
class BoardFieldViewTest : public BoardScreenTest {
protected:
    BoardFieldViewTest() {
        Board(3, 2);
        LoadPools();
        view = &BuildFieldView();
        Step();
    }

    // A new board of the model, without its views.
    void Board(int width, int height) {
        // The second argument is the number of cells and the third the width, so Board(3, 2)
        // passes 6 and 3. A test that changes the board later calls NotifyFieldUpdated itself.
        model->UpdateState(std::make_shared<FieldStateMap>(), width * height, width);
        model->ApplyMergeState();
    }
    std::shared_ptr<ItemState> Place(int cell, const std::string& id, ItemModifier modifier = ItemModifier::None,
                                     int level = 0) {
        auto item = std::make_shared<ItemState>();
        item->SetId(id);
        item->SetModifier(modifier);
        item->SetModifierLevel(level);
        model->SetFieldCell(cell, item, false);
        return item;
    }
    // The index must lie on the current board, as the result is dereferenced unchecked. The first
    // test reads the hidden cell 4 through CellViews instead.
    MergeCellView& CellView(int index) const { return *view->Cell(index); }
    // Null for an empty cell, so a test that needs the item asserts on it first.
    MergeItemView* ItemOn(int index) const { return CellView(index).ItemView(); }
    // Takes the cell's world position as the screen point, which holds as long as the two coincide
    // on the fixture's canvas.
    Vector2 ScreenOf(int index) const {
        const auto p = CellView(index).GetTransform().Position();
        return {p.x, p.y};
    }
    // Counts the active cells and not the length of CellViews, because a smaller board hides its
    // spare cells and keeps them in the list.
    int ActiveCells() const {
        int active = 0;
        for (const auto& cell : view->CellViews) {
            active += cell->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return active;
    }
    static bool Shown(const Platform::Engine::Ref<Platform::Engine::GameObject>& layer) { return layer->ActiveSelf(); }

    MergeFieldView* view = nullptr;
};

TEST_F(BoardFieldViewTest, ANewBoardOfAnotherSizeGrowsOrHidesTheCellsAndClearsTheSelection) {
    EXPECT_EQ(ActiveCells(), 6);
    Place(4, "wood_1");
    model->NotifyFieldUpdated();
    input->Click(ScreenOf(4));
    ASSERT_EQ(view->SelectedIndex(), 4);

    // Three cells remain, 0 to 2, so the selected cell 4 is no longer on the board and the
    // selection falls back to -1.
    Board(3, 1);
    model->NotifyFieldUpdated();
    EXPECT_EQ(ActiveCells(), 3);
    EXPECT_EQ(view->SelectedIndex(), -1);
    EXPECT_EQ(view->CellViews[4]->ItemView(), nullptr) << "a hidden cell keeps no item";
    EXPECT_TRUE(Shown(view->ItemInfo->NoItemSelected));
    // Nine cells are more than the six made so far, so the view has to add some; 8 is the last of
    // them.
    Board(3, 3);
    Place(8, "wood_2");
    model->NotifyFieldUpdated();
    EXPECT_EQ(ActiveCells(), 9);
    EXPECT_EQ(view->CellViews[8]->Index, 8);
    ASSERT_NE(ItemOn(8), nullptr);
    EXPECT_EQ(ItemOn(8)->Item()->Id(), "wood_2");
}

TEST_F(BoardFieldViewTest, ThePlayersTapsAndDragsGoToTheBoardActionsWithTheirSoundsAndHints) {
    Place(0, "coffee");
    Place(1, "wood_1");
    model->NotifyFieldUpdated();
    StepFrames(2);
    // Drops whatever was scheduled while the board was set up, so that the list below holds the
    // click's entry alone.
    hints->schedules.clear();
    input->Click(ScreenOf(0));
    EXPECT_EQ(view->SelectedIndex(), 0);
    EXPECT_EQ(hints->schedules, std::vector<std::int32_t>{0}) << "scheduled with the new selection";
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"select"});
    EXPECT_TRUE(Shown(ItemOn(0)->LayerSelected));
    // The first tap on cell 0 selected it; this second one, on the selected cell, uses the item.
    input->Click(ScreenOf(0));
    input->Drag(ScreenOf(1), ScreenOf(2));
    input->Step(2);
    EXPECT_EQ(mergeService->calls, (std::vector<std::string>{"use 0", "drag 1 2"}));
    // The recording service moves nothing in the model, so the dragged item is still on cell 1 and
    // the selection goes there, not to cell 2.
    EXPECT_EQ(view->SelectedIndex(), 1) << "the dragged item is selected";
    EXPECT_GE(hints->cancels, 1) << "a drag ends the hint";
}

TEST_F(BoardFieldViewTest, TheInfoPanelsButtonsActOnTheSelectedCell) {
    Place(3, "wood_2");
    model->NotifyFieldUpdated();
    input->Click(ScreenOf(3));
    // The handlers are called directly. The recording service leaves wood_2 where it is, so cell 3
    // stays selected for all three calls.
    view->ItemInfo->OnButtonSellClick();
    view->ItemInfo->OnButtonUnlockClick();
    view->ItemInfo->OnButtonSpeedUpClick();
    EXPECT_EQ(mergeService->calls, (std::vector<std::string>{"sell 3", "unlock 3", "speed up 3"}));
    // Still the sale's sound after the unlock and the speed-up that followed it.
    EXPECT_EQ(audio->oneShots.back(), "sell");
}

TEST_F(BoardFieldViewTest, AMergeSelectsItsResultSoundsItsTierAndAnimatesTheBlockersNextToIt) {
    Place(0, "wood_1");
    Place(1, "wood_1");
    Place(2, "bramble", ItemModifier::Blocker, 1);
    model->NotifyFieldUpdated();
    // wood_1 + wood_1 on cell 1, the blocker beside it a level lower, nothing dropped.
    model->SetFieldCell(0, nullptr, false);
    // The model gets its state after the merge before the event is raised, because the view reads
    // the items from it: cell 0 is empty, cell 1 holds the result and the blocker on cell 2 goes
    // from level 1 to 0.
    Place(1, "wood_2");
    Place(2, "bramble", ItemModifier::Blocker, 0);
    model->NotifyMerged(0, 1, {2}, std::nullopt);
    EXPECT_EQ(view->SelectedIndex(), 1);
    EXPECT_EQ(ItemOn(0), nullptr);
    EXPECT_EQ(ItemOn(1)->Item()->Id(), "wood_2");
    // The template gives the view two merge clips. wood_2 plays the second, and wood_3 further
    // down finds none.
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"merge tier 1"});
    EXPECT_TRUE(ItemOn(2)->IsAnimating()) << "the blocker's activation plays";
    EXPECT_FALSE(ItemOn(1)->IsAnimating()) << "no extra drop, no flight";

    // A result whose tier has no sound merges in silence; an extra drop flies in from the target.
    audio->oneShots.clear();
    // This merge runs the other way, from cell 1 to cell 0, and names cell 4 as the place of its
    // extra drop.
    model->SetFieldCell(1, nullptr, false);
    Place(0, "wood_3");
    Place(4, "wood_1");
    model->NotifyMerged(1, 0, {}, std::vector<std::int32_t>{4});
    EXPECT_TRUE(audio->oneShots.empty());
    EXPECT_EQ(view->SelectedIndex(), 0);
    EXPECT_TRUE(ItemOn(4)->IsAnimating());
    StepFrames(60);
    EXPECT_FALSE(ItemOn(4)->IsAnimating());
    // The tolerance lets the landed item rest about a unit from the cell's centre.
    EXPECT_LT(Vector3::Distance(ItemOn(4)->GetTransform().Position(), CellView(4).GetTransform().Position()), 1.1f);
}

TEST_F(BoardFieldViewTest, AMoveOntoAnEmptyCellFliesNothingAndASwapFliesTheDisplacedItemBack) {
    Place(0, "wood_1");
    model->NotifyFieldUpdated();
    // The same state object is moved on, not a copy of it. The cast holds because Place puts
    // nothing but ItemState on the board.
    const auto moved = std::static_pointer_cast<ItemState>((*model->Field())[0]);
    model->SetFieldCell(0, nullptr, false);
    model->SetFieldCell(1, moved, false);
    // The third argument is the source cell here and in the swap below. Here that cell is empty
    // when the event comes, so nothing flies and no sound plays; in the swap it holds the
    // displaced item.
    model->NotifyMoved(0, 1, 0);
    EXPECT_TRUE(audio->oneShots.empty());
    EXPECT_EQ(ItemOn(0), nullptr);
    EXPECT_FALSE(ItemOn(1)->IsAnimating());
    EXPECT_EQ(view->SelectedIndex(), 1);

    // A swap: wood_2 from cell 2 onto the wood_1 on cell 1, which goes to cell 2.
    Place(2, "wood_2");
    // The view has to show wood_2 on cell 2 before the swap is announced.
    model->NotifyFieldUpdated();
    const auto dragged = std::static_pointer_cast<ItemState>((*model->Field())[2]);
    const auto displaced = std::static_pointer_cast<ItemState>((*model->Field())[1]);
    model->SetFieldCell(1, dragged, false);
    model->SetFieldCell(2, displaced, false);
    model->NotifyMoved(2, 1, 2);
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"swap"});
    ASSERT_NE(ItemOn(2), nullptr);
    // Compares pointers: the view must show the very state that was displaced, not an equal one.
    EXPECT_EQ(ItemOn(2)->Item(), displaced);
    EXPECT_TRUE(ItemOn(2)->IsAnimating());
    // No frame has passed since the event, so the item must still be well away from its new cell.
    EXPECT_GT(Vector3::Distance(ItemOn(2)->GetTransform().Position(), CellView(2).GetTransform().Position()), 10.f)
        << "it starts from the target cell";
}

TEST_F(BoardFieldViewTest, EmptyingTheSelectedCellClearsTheSelectionAndThePanel) {
    Place(5, "wood_2");
    model->NotifyFieldUpdated();
    input->Click(ScreenOf(5));
    // The panel has to show the item first, or the null check below would prove nothing.
    ASSERT_EQ(view->ItemInfo->Item()->Id(), "wood_2");
    model->SetFieldCell(5, nullptr, false);
    model->NotifyCellUpdated(5);
    EXPECT_EQ(view->SelectedIndex(), -1);
    EXPECT_EQ(view->ItemInfo->Item(), nullptr);
    EXPECT_TRUE(Shown(view->ItemInfo->NoItemSelected));
}

// Each hint marks its own cells for two seconds and takes away only its own marks: an older hint that a
// newer one cancels clears its cells first, and never the newer one's.
TEST_F(BoardFieldViewTest, ANewerHintEndsTheOlderOneWhoseMarksGoFirst) {
    for (int cell = 0; cell < 3; ++cell) {
        Place(cell, "wood_1");
    }
    model->NotifyFieldUpdated();
    const auto hinted = [this](int cell) { return Shown(ItemOn(cell)->LayerHint); };
    // Stands for the older hint's lifetime; cancelling it later must not touch the marks of the
    // newer hint.
    Platform::Tasks::CancellationTokenSource first;
    std::optional<std::vector<std::int32_t>> cells = std::vector<std::int32_t>{0, 1};
    hints->CellsHinted.Raise(cells, first.Token());
    EXPECT_TRUE(hinted(0) && hinted(1));
    *cells = {1, 2};
    // The hints {0, 1} and {1, 2} share cell 1: cell 0 loses its mark, cell 1 has one again and
    // cell 2 gains one.
    hints->CellsHinted.Raise(cells, {});
    EXPECT_FALSE(hinted(0));
    EXPECT_TRUE(hinted(1)) << "the newer hint's mark on the shared cell stays";
    EXPECT_TRUE(hinted(2));
    // The older hint was already replaced, so its late cancellation must leave the mark on cell 1
    // alone.
    first.Cancel();
    EXPECT_TRUE(hinted(1));
    // Enough frames to cover the two seconds of the newer hint, which has no cancellation of its
    // own.
    StepFrames(125);
    EXPECT_FALSE(hinted(1) || hinted(2)) << "gone after the hint's two seconds";
    // An announcement without cells leaves the last ones in place, here {1, 2}.
    hints->CellsHinted.Raise(std::nullopt, {});
    EXPECT_EQ(view->CellsToHint(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(BoardFieldViewTest, ADropFromTheScreenLandsAlongItsPathAndADropWithoutAFlightIsShownAllTheSame) {
    Place(2, "wood_1");
    // The returned task covers the view's flight: it is pending while the item travels and
    // completes once it has landed.
    auto landing = mergeService->SpawnedFromScreenAsync.InvokeAsync(IMergeService::ScreenPath{Vector3{540.f, 200.f, 0.f}},
                                                                    IMergeService::CellList{2}, {});
    EXPECT_NE(ItemOn(2), nullptr);
    EXPECT_FALSE(landing.IsCompleted());
    StepFrames(80);
    EXPECT_TRUE(landing.IsCompletedSuccessfully());
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"drop"});

    Place(5, "wood_2");
    // No frame is stepped after this call, so the item has to be there at once.
    model->NotifyItemsUpdated({5});
    ASSERT_NE(ItemOn(5), nullptr);
    EXPECT_EQ(ItemOn(5)->Item()->Id(), "wood_2");
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
