// The board's cells and item views as the player touches them: taps, drags and drops, the marks, the
// flights and the modifier animations.
#include "board/merge/BoardSpace.h"
#include "board/merge/MergeCellView.h"
#include "board/merge/MergeItemView.h"
#include "framework/customtime/TimedExecution.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Math.h"
#include "tests/board/merge/BoardViewsTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// A board of three cells in a row whose events are written down as the board view would get them.
class BoardCellViewsTest : public BoardViewsTest {
protected:
    // The handlers only write down what a cell reports and change nothing on the board, so after a
    // tap or a drop the model stays as the test left it. A test that needs the board's answer,
    // such as a selection, has to give it itself. Cells added later get no handlers here.
    BoardCellViewsTest() {
        MakeBoard(3, 1);
        LoadPools();
        for (auto* cell : cells) {
            cell->SetItemSelected([this](std::int32_t index) { events.push_back("select " + std::to_string(index)); });
            cell->SetItemClicked([this](std::int32_t index) { events.push_back("use " + std::to_string(index)); });
            cell->SetItemDragStarted([this](std::int32_t index) { events.push_back("drag " + std::to_string(index)); });
            cell->SetItemDragged([this](std::int32_t from, std::int32_t to) {
                events.push_back("dropped " + std::to_string(from) + ">" + std::to_string(to));
            });
        }
        Step();
    }

    static Vector2 At(int cell) { return CellCenter(cell, 3); }
    static bool Shown(const Platform::Engine::Ref<Platform::Engine::GameObject>& layer) { return layer->ActiveSelf(); }

    std::vector<std::string> events;
};

TEST_F(BoardCellViewsTest, TheFirstTapSelectsAndTheNextUsesAUsableUnlockedItemOnly) {
    struct Case {
        const char* id;
        ItemModifier modifier;
        std::vector<std::string> expected;
    };
    for (const auto& c : {Case{"coffee", ItemModifier::None, {"select 0", "use 0"}},
                          Case{"wood_1", ItemModifier::None, {"select 0"}},
                          Case{"coffee", ItemModifier::Locked, {"select 0"}}}) {
        events.clear();
        Put(0, c.id, c.modifier);
        Step();
        input->Click(At(0));
        // The recording handler selects nothing, so the test marks the cell in the board's place.
        // The second tap then meets a selected cell and yields "use 0" for the plain coffee, but
        // nothing for wood_1, which is not usable, nor for the locked coffee.
        cells[0]->SetSelected(true);
        input->Click(At(0));
        EXPECT_EQ(events, c.expected) << c.id << " " << static_cast<int>(c.modifier);
    }
}

TEST_F(BoardCellViewsTest, LockedItemsAndBlockersStayPutWhileBubblesAndPlainItemsAreDragged) {
    struct Case {
        ItemModifier modifier;
        bool moves;
    };
    for (const auto& c : {Case{ItemModifier::None, true}, Case{ItemModifier::Bubble, true},
                          Case{ItemModifier::Locked, false}, Case{ItemModifier::Blocker, false}}) {
        events.clear();
        Put(0, "wood_1", c.modifier);
        Step();
        input->Drag(At(0), At(1));
        input->Step(2);
        const std::vector<std::string> moved{"drag 0", "dropped 0>1"};
        EXPECT_EQ(events, c.moves ? moved : std::vector<std::string>{}) << static_cast<int>(c.modifier);
        // The drop was only recorded and nothing moved the item in the model, so the view returns
        // to cell 0 even after "dropped 0>1".
        EXPECT_EQ(ViewOn(0).GetTransform().Parent(), &cells[0]->GetTransform()) << "back on its own cell";
    }
}

TEST_F(BoardCellViewsTest, ADraggedItemLightsUpTheCellItWouldMergeWithAndOnlyWhileOverIt) {
    Put(0, "wood_1");
    Put(1, "wood_1");
    Put(2, "wood_2");
    Step();
    // Pressing, moving and releasing by hand, instead of calling Drag, keeps the drag open so the
    // marks can be read halfway.
    input->Press(0, At(0));
    Step();
    const auto highlight = [this](int cell) { return Shown(ViewOn(cell).LayerMergeHighlight); };
    // Cell 0 holds a wood_1 too, so a match by id alone would light it up; the drag has to leave
    // out its own source.
    input->MoveTo(0, At(0) + Vector2{30.f, 0.f});
    input->Step();
    EXPECT_FALSE(highlight(0)) << "its own cell";
    input->MoveTo(0, At(1));
    input->Step();
    EXPECT_TRUE(highlight(1));
    input->MoveTo(0, At(2));
    input->Step();
    EXPECT_FALSE(highlight(1)) << "left behind";
    EXPECT_FALSE(highlight(2)) << "a wood_2 does not take a wood_1";
    input->Release(0);
    input->Step();
    // A cell reports a drop even where no merge is possible; what becomes of it is for the
    // receiver of the event to decide.
    EXPECT_EQ(events.back(), "dropped 0>2");
}

TEST_F(BoardCellViewsTest, ReleasedOffTheBoardTheItemFliesBackToItsCell) {
    Put(1, "wood_1");
    Step();
    auto& view = ViewOn(1);
    const auto home = view.GetTransform().Position();
    input->Drag(At(1), {900.f, 1500.f});
    EXPECT_EQ(events, std::vector<std::string>{"drag 1"}) << "no cell took the drop";
    EXPECT_TRUE(view.IsAnimating());
    EXPECT_GT(Platform::Engine::Vector3::Distance(view.GetTransform().Position(), home), 10.f);
    // Eight frames cover the flight but not the punch after it, which is why the position is
    // checked here and the end of the animation only 40 frames later.
    StepFrames(8);
    EXPECT_LT(Platform::Engine::Vector3::Distance(view.GetTransform().Position(), home), 0.5f)
        << "back within the return flight of 0.1 s";
    StepFrames(40);
    EXPECT_FALSE(view.IsAnimating()) << "after the landing punch";
    EXPECT_EQ(view.GetTransform().LocalScale(), Vector3(1.f, 1.f, 1.f));
}

TEST_F(BoardCellViewsTest, ADropOnItsOwnCellGoesToTheBoardAsFromEqualsToAndBringsTheSelectionBack) {
    Put(0, "wood_1");
    cells[0]->SetSelected(true);
    Step();
    // The pointer moves by (20, 10) and stays within cell 0, so the drop has a target and does not
    // count as released off the board.
    input->Drag(At(0), At(0) + Vector2{20.f, 10.f});
    input->Step();
    ASSERT_EQ(events.back(), "dropped 0>0");
    EXPECT_TRUE(Shown(ViewOn(0).LayerSelected));
}

// Two cells that overlap: the one whose centre is nearer the pointer takes the drop; at equal distance the
// first hit of the raycast does.
TEST_F(BoardCellViewsTest, TheNearestCellUnderThePointerTakesTheDrop) {
    // The centres are 80 apart with the midpoint at 640. At 620 the distances are 20 and 60, so
    // the left cell wins; at 665 they are 65 and 15, so the right one does; at 640 both are 40.
    auto& left = AddCell(7, {600.f, 600.f});
    auto& right = AddCell(8, {680.f, 600.f});
    Step();
    auto* raycaster = BoardSpace::RaycasterFor(left, nullptr);
    ASSERT_NE(raycaster, nullptr);
    const auto nearest = [&](float x) {
        Platform::Ui::PointerEventData data(Platform::Ui::EventSystem::Current());
        data.Position = {x, 600.f};
        return MergeCellView::GetCellByRaycast(data, raycaster);
    };
    EXPECT_EQ(nearest(620.f), &left);
    EXPECT_EQ(nearest(665.f), &right);
    Platform::Ui::PointerEventData tie(Platform::Ui::EventSystem::Current());
    tie.Position = {640.f, 600.f};
    std::vector<Platform::Ui::RaycastResult> hits;
    raycaster->Raycast(tie, hits);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(MergeCellView::GetCellByRaycast(tie, raycaster), hits.front().Object()->GetComponent<MergeCellView>());
}

TEST_F(BoardCellViewsTest, TheSameItemAgainOnlyChangesTheSelectionMarkAndAnotherGetsAFreshView) {
    const auto item = Put(0, "wood_1");
    auto* first = &ViewOn(0);
    cells[0]->SetItem(item, true);
    EXPECT_EQ(&ViewOn(0), first);
    EXPECT_TRUE(Shown(first->LayerSelected));
    auto pool = container.Resolve<MergeItemView::Pool>();
    // Counted while cell 0 holds a view: handing out a second one without taking the first back
    // would read out + 1. The addresses are not compared, as the pool may hand out the same object
    // again.
    const auto out = pool->NumActive();
    Put(0, "wood_2");
    EXPECT_EQ(ViewOn(0).Item()->Id(), "wood_2");
    EXPECT_EQ(pool->NumActive(), out) << "the old view went back to the pool before the new one came out";
    EXPECT_EQ(ViewOn(0).ItemAssetView()->ItemId(), "wood_2");
    cells[0]->SetItem(nullptr, false);
    EXPECT_EQ(cells[0]->ItemView(), nullptr);
}

// A bubble opening plays its overlay's activation before the new item shows; opening into nothing gives
// the cell's view back afterwards.
TEST_F(BoardCellViewsTest, AnActivationPlaysTheOverlayFirstAndAnActivationIntoNothingEmptiesTheCell) {
    Put(0, "wood_1", ItemModifier::Bubble);
    Put(1, "wood_2", ItemModifier::Bubble);
    Step();
    auto opened = std::make_shared<ItemState>();
    opened->SetId("wood_3");
    // The model gets the opened item before the view is told, so the two agree once the animation
    // ends. The activation returns nothing to await; stepping frames is what carries it through.
    model->SetFieldCell(0, opened, false);
    cells[0]->ActivateAsyncVoid(opened, {});
    cells[1]->ActivateAsyncVoid(nullptr, {});
    EXPECT_TRUE(ViewOn(0).IsAnimating());
    EXPECT_NE(dynamic_cast<MergeItemModifierView*>(ViewOn(0).ItemAssetView()), nullptr) << "still the bubble";
    StepFrames(40);
    EXPECT_EQ(ViewOn(0).ItemAssetView()->ItemId(), "wood_3");
    EXPECT_EQ(ViewOn(0).ItemAssetView()->Modifier(), ItemModifier::None);
    EXPECT_EQ(cells[1]->ItemView(), nullptr);
}

TEST_F(BoardCellViewsTest, AnEmptyLootboxShowsItsClockFillingUntilACharge) {
    const auto chest = Put(0, "chest");
    auto& view = ViewOn(0);
    EXPECT_TRUE(Shown(view.LayerEnergy));
    chest->SetChargesLeft(0);
    chest->SetLastChargeTime(clock->now);
    cells[0]->SetItem(chest, false);
    EXPECT_FALSE(Shown(view.LayerEnergy));
    EXPECT_TRUE(view.LayerClock->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.LayerClock->FillAmount, 0.f);
    // A charge takes 60 s here, so 45 s fill 45/60 = 0.75. The one-second tick is raised by hand,
    // since moving the test's clock does not raise it.
    clock->now = clock->now + Platform::Core::TimeSpan::FromSeconds(45);
    CustomTime::TimedExecution::OneSecondTicked().Raise();
    EXPECT_FLOAT_EQ(view.LayerClock->FillAmount, 0.75f);

    // The same view shows another empty lootbox on another cell: its own clock runs there.
    cells[0]->SetItem(nullptr, false);
    auto other = Put(2, "chest");
    other->SetChargesLeft(0);
    // 30 of the 60 s have passed, so the fill must be 0.5 and not the 0.75 left by the first
    // chest. Another 31 s make 61, past the full minute, and the charge returns.
    other->SetLastChargeTime(clock->now - Platform::Core::TimeSpan::FromSeconds(30));
    cells[2]->SetItem(other, false);
    EXPECT_EQ(&ViewOn(2), &view) << "reused from the pool";
    EXPECT_FLOAT_EQ(view.LayerClock->FillAmount, 0.5f);
    clock->now = clock->now + Platform::Core::TimeSpan::FromSeconds(31);
    CustomTime::TimedExecution::OneSecondTicked().Raise();
    EXPECT_TRUE(Shown(view.LayerEnergy)) << "a charge came back";
    EXPECT_FALSE(view.LayerClock->GetGameObject().ActiveSelf());
}

TEST_F(BoardCellViewsTest, ADropAlongAnEmptyPathLeavesTheItemWhereItIsForTheFlightsLength) {
    Put(0, "wood_1");
    auto& view = ViewOn(0);
    const auto home = view.GetTransform().Position();
    auto flight = cells[0]->SpawnFromAsync(MergeCellView::Path{}, 0.5f, {});
    // Even with nowhere to fly from, the flight lasts its 0.5 s: 20 frames fall short of that and
    // 40 in all go past it, so a caller that awaits it keeps its timing.
    StepFrames(20);
    EXPECT_FALSE(flight.IsCompleted());
    EXPECT_EQ(view.GetTransform().Position(), home);
    StepFrames(20);
    EXPECT_TRUE(flight.IsCompletedSuccessfully());
    EXPECT_FALSE(Shown(view.LayerDrop));

    auto path = cells[0]->SpawnFromAsync(MergeCellView::Path{{540.f, 1700.f, 0.f}, {400.f, 900.f, 0.f}}, 0.5f, {});
    // No frame has run since the call, so the view must be put on the path at once; otherwise it
    // would show in its cell before the drop.
    EXPECT_NE(view.GetTransform().Position(), home);
    StepFrames(70);
    EXPECT_TRUE(path.IsCompletedSuccessfully());
    EXPECT_TRUE(Shown(view.LayerDrop)) << "a real drop lands with its mark";
    EXPECT_LT(Platform::Engine::Vector3::Distance(view.GetTransform().Position(), home), 0.5f);
}

TEST_F(BoardCellViewsTest, AWantedItemShowsItsCheckmarkUnlessLockedAndAfterItsUnlock) {
    wanted->Want({"wood_1"});
    Put(0, "wood_1");
    const auto locked = Put(1, "wood_1", ItemModifier::Locked);
    EXPECT_TRUE(Shown(ViewOn(0).LayerCheckmark));
    EXPECT_FALSE(Shown(ViewOn(1).LayerCheckmark));
    // Neither SetItem nor a frame follows, so the view already on the board has to react to the
    // change by itself.
    wanted->Want({});
    EXPECT_FALSE(Shown(ViewOn(0).LayerCheckmark)) << "follows the quests";
    wanted->Want({"wood_1"});
    // The unlocked state is a copy, so clearing its modifier leaves the locked original as it was
    // until the model and the cell are given the new one.
    auto plain = std::make_shared<ItemState>(*locked, clock->now);
    plain->SetModifier(ItemModifier::None);
    model->SetFieldCell(1, plain, false);
    cells[1]->UnlockAsyncVoid(plain, {});
    StepFrames(40);
    EXPECT_TRUE(Shown(ViewOn(1).LayerCheckmark));
    EXPECT_EQ(ViewOn(1).ItemAssetView()->Modifier(), ItemModifier::None);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
