// The board's step rules: when the merge, quest and blocker steps show, and what completes them.
#include "quests/tutorial/BlockerTutorialHandle.h"
#include "quests/tutorial/MergeItemsTutorialHandle.h"
#include "quests/tutorial/QuestCompleteTutorialHandle.h"
#include "tests/quests/tutorial/TutorialTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial::Testing {
namespace {

using Merge::ItemModifier;
using Orchestration::State;

// One quest that wants flower_2 and stone_1.
constexpr const char* WantsFlowerAndStone = R"([{"id":1,"goals":[{"id":"flower_2","count":1},{"id":"stone_1","count":1}]}])";

// Runs the three board rules together on the 6 x 6 board of TutorialTest. Tests change the board
// or the screen and then ask the tutorial service what shows; they never call a rule directly.
class TutorialHandlesTest : public TutorialTest {
protected:
    TutorialHandlesTest()
        : TutorialTest([](Platform::Di::DiContainer& container) {
              // As the installer binds them: the merge rule hears a merge before the quest rule.
              container.BindInterfacesTo<MergeItemsTutorialHandle>().AsSingle().NonLazy();
              // NonLazy matters because no test resolves a rule: each must exist and listen before
              // the first item is placed.
              container.BindInterfacesTo<QuestCompleteTutorialHandle>().AsSingle().NonLazy();
              container.BindInterfacesTo<BlockerTutorialHandle>().AsSingle().NonLazy();
          }) {
        // The starting point is a book and goals without progress. That lets both board steps
        // show, and the progress test below replaces this data to take the permission away.
        Shelf(R"([{"id":"garden","maxProgress":10}])", "garden");
        service->UpdateData(Quest::Testing::ReadQuests(WantsFlowerAndStone));
    }

    bool Visible(TutorialType step) const { return tutorial->IsStepVisible(step); }
    // Announces a merge without changing any cell, so the items stay where they were and even
    // empty cells can be named.
    void Merge(std::int32_t from, std::int32_t to) { mergeModel->NotifyMerged(from, to, {}, std::nullopt); }
};

TEST_F(TutorialHandlesTest, EnteringTheBoardWithAPairShowsTheMergeStepAndLeavingItHidesIt) {
    Place(0, "flower_1");
    Place(7, "weed");
    // Entering raises the end of a transition, which makes the rules look at the board as it
    // stands.
    screens->Enter(State::Merge);
    EXPECT_FALSE(Visible(TutorialType::MergeItems)) << "one flower is no pair, a weed is off the chains";

    Place(9, "weed");
    EXPECT_FALSE(Visible(TutorialType::MergeItems)) << "two weeds do not merge";
    // Cells 0 and 3 lie in the top row with two cells between them: the pair has to exist, not to
    // touch.
    Place(3, "flower_1");
    EXPECT_TRUE(Visible(TutorialType::MergeItems)) << "the second copy arrived";

    // Leaving hides the step without completing it, which is why it can return on the next entry.
    screens->Enter(State::Builder);
    EXPECT_FALSE(Visible(TutorialType::MergeItems));
    screens->Enter(State::Merge);
    EXPECT_TRUE(Visible(TutorialType::MergeItems));
}

TEST_F(TutorialHandlesTest, ASecondCopyArrivingShowsTheMergeStepEvenOffTheBoardScreen) {
    // No screen is entered in this test, so the state stays at the fake's default, Builder, and
    // the arrival of an item is the sole trigger.
    Place(0, "stone_1");
    EXPECT_FALSE(Visible(TutorialType::MergeItems));
    Place(5, "stone_1", ItemModifier::Locked);
    EXPECT_FALSE(Visible(TutorialType::MergeItems)) << "a locked copy does not raise the count of plain items";
    // The count of plain stones goes from 1 to 2 here; the locked copy on cell 5 had left it at 1.
    Place(8, "stone_1");
    EXPECT_TRUE(Visible(TutorialType::MergeItems));
}

TEST_F(TutorialHandlesTest, WithProgressOnABookOrAGoalNeitherBoardStepShows) {
    // The first case has progress on the book, 1 of 10, with untouched goals. The second has an
    // untouched book and one goal at 1 of 2. Either kind of progress has to be enough alone.
    const struct {
        const char* shelf;
        const char* quests;
    } cases[] = {
        {R"([{"id":"garden","maxProgress":10,"progress":1}])", WantsFlowerAndStone},
        {R"([{"id":"garden","maxProgress":10}])",
         R"([{"id":1,"goals":[{"id":"flower_2","count":2,"progress":1},{"id":"stone_1","count":1}]}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quests);
        // The cases share one tutorial, so the step completed by hand in the first must be
        // forgotten before the second.
        tutorial->ResetState();
        Shelf(c.shelf, "garden");
        service->UpdateData(Quest::Testing::ReadQuests(c.quests));
        // Two flowers make a real pair, so the progress is what keeps the merge step hidden.
        Place(0, "flower_1");
        Place(1, "flower_1");
        Place(2, "stone_1");
        screens->Enter(State::Merge);
        EXPECT_FALSE(Visible(TutorialType::MergeItems));
        // Takes away the quest step's other barrier. With a wanted stone on the board and the
        // merge step done, the progress is left as the reason for it to stay hidden.
        tutorial->CompleteStep(TutorialType::MergeItems);
        Place(3, "stone_1");
        screens->Enter(State::Merge);
        EXPECT_FALSE(Visible(TutorialType::QuestComplete));
        // Empties the board, so the items of the next case arrive as first copies again.
        for (const auto cell : {0, 1, 2, 3}) {
            Clear(cell);
        }
    }
}

TEST_F(TutorialHandlesTest, TheFirstMergeCompletesTheMergeStepAndShowsTheQuestStepAtOnce) {
    Place(0, "flower_1");
    Place(1, "flower_1");
    Place(2, "stone_1");
    screens->Enter(State::Merge);
    ASSERT_TRUE(Visible(TutorialType::MergeItems));
    EXPECT_FALSE(Visible(TutorialType::QuestComplete)) << "not before the merge step";

    // One announcement reaches both rules in binding order. The merge rule completes its step,
    // then the quest rule finds that step done and the wanted stone on cell 2. In the reverse
    // order the quest rule would still see the merge step open.
    Merge(0, 1);
    EXPECT_TRUE(tutorial->IsStepCompleted(TutorialType::MergeItems));
    EXPECT_FALSE(Visible(TutorialType::MergeItems));
    EXPECT_TRUE(Visible(TutorialType::QuestComplete)) << "the same merge, heard by the quest rule after the merge rule";

    // Any merge completes the merge step, shown or not; it never shows again.
    tutorial->ResetState(TutorialType::MergeItems);
    screens->Enter(State::Builder);
    // Cells 4 and 5 are empty and the step is hidden: the announcement alone completes it.
    Merge(4, 5);
    EXPECT_TRUE(tutorial->IsStepCompleted(TutorialType::MergeItems));
    // The flowers still lie on cells 0 and 1, so the pair exists and completion is what keeps the
    // step hidden.
    screens->Enter(State::Merge);
    EXPECT_FALSE(Visible(TutorialType::MergeItems));
}

TEST_F(TutorialHandlesTest, AWantedItemAppearingForTheFirstTimeShowsTheQuestStepOnceTheMergeStepIsDone) {
    Place(0, "stone_1");
    EXPECT_FALSE(Visible(TutorialType::QuestComplete)) << "the merge step comes first";
    // Brings the count of stones back to zero, so the stone placed below is a first copy again.
    // Without this it would be the second and would not trigger the step.
    Clear(0);
    tutorial->CompleteStep(TutorialType::MergeItems);
    // The quest asks for flower_2, so flower_1 does not count although it belongs to the same
    // chain.
    Place(0, "flower_1");
    EXPECT_FALSE(Visible(TutorialType::QuestComplete)) << "no quest wants it";
    Place(1, "stone_1");
    EXPECT_TRUE(Visible(TutorialType::QuestComplete));

    screens->Enter(State::GameScreen);
    EXPECT_FALSE(Visible(TutorialType::QuestComplete));
    // The count goes from 1 to 2. The rule reacts to the step from none to one, so the step stays
    // hidden away from the board until the screen is entered again.
    Place(2, "stone_1");
    EXPECT_FALSE(Visible(TutorialType::QuestComplete)) << "not the first copy";
    screens->Enter(State::Merge);
    EXPECT_TRUE(Visible(TutorialType::QuestComplete));
}

TEST_F(TutorialHandlesTest, TheFirstGoalProgressCompletesTheQuestStep) {
    tutorial->CompleteStep(TutorialType::MergeItems);
    Place(1, "stone_1");
    ASSERT_TRUE(Visible(TutorialType::QuestComplete));
    // Sets the stone_1 goal of quest 1 to a progress of 1. The rule hears this from the quest
    // model; no item leaves the board.
    model->UpdateQuestState(1, "stone_1", 1);
    EXPECT_TRUE(tutorial->IsStepCompleted(TutorialType::QuestComplete));
    EXPECT_FALSE(Visible(TutorialType::QuestComplete));
}

// Adds the blocker's info dialog to the board rules. The recording dialog service keeps what was
// opened, so tests can count openings as well as check the step.
class BlockerTutorialTest : public TutorialHandlesTest {
protected:
    // A blocker on cell 7 and, next to it on cell 8, a plain flower with a second copy on cell 20.
    void Explainable() {
        Place(7, "weed", ItemModifier::Blocker);
        Place(8, "flower_1");
        Place(20, "flower_1");
    }
    // Counts the blocker dialog alone by its address, so other dialogs do not disturb the result
    // and a second opening shows as 2.
    std::size_t Opened() const {
        std::size_t count = 0;
        for (const auto& shown : dialogs->shown) {
            count += shown.address == "BlockerInfoDialog" ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BlockerTutorialTest, TheInfoDialogOpensOnceWhenEveryConditionHolds) {
    // The first row meets every condition and each later row breaks exactly one, so a failure
    // points at the condition that was ignored.
    const struct {
        const char* name;
        State screen;
        bool mergeDone;
        bool machineDone;
        ItemModifier neighbour;
        bool secondCopy;
        bool opens;
    } cases[] = {
        {"every condition", State::Merge, true, true, ItemModifier::None, true, true},
        {"off the board screen", State::Builder, true, true, ItemModifier::None, true, false},
        {"merge step not done", State::Merge, false, true, ItemModifier::None, true, false},
        {"machine step not done", State::Merge, true, false, ItemModifier::None, true, false},
        {"a locked neighbour does not move", State::Merge, true, true, ItemModifier::Locked, true, false},
        {"the neighbour has no twin", State::Merge, true, true, ItemModifier::None, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tutorial->ResetState();
        dialogs->shown.clear();
        for (const auto cell : {7, 8, 20}) {
            Clear(cell);
        }
        // Set directly instead of through Enter, so no transition is raised while the board is
        // still being prepared.
        screens->state = c.screen;
        // The quest step is done here, so the board's own steps do not get in the way.
        tutorial->CompleteStep(TutorialType::QuestComplete);
        if (c.mergeDone) {
            tutorial->CompleteStep(TutorialType::MergeItems);
        }
        if (c.machineDone) {
            tutorial->CompleteStep(TutorialType::DropMachine);
        }
        Place(7, "weed", ItemModifier::Blocker);
        // On a board six cells wide, cells 7 and 8 are columns 1 and 2 of the second row, so the
        // flower stands right beside the blocker.
        Place(8, "flower_1", c.neighbour);
        if (c.secondCopy) {
            Place(20, "flower_1");
        }
        // With the neighbour locked, cell 20 holds the one plain flower. This second plain copy
        // restores the pair, so the lock is the condition under test and not a missing twin.
        if (c.neighbour == ItemModifier::Locked) {
            Place(21, "flower_1");
        }
        screens->Enter(c.screen);
        // The second entry shows that the dialog does not return once its step is complete: the
        // count must still be 1.
        screens->Enter(c.screen);
        EXPECT_EQ(Opened(), c.opens ? 1u : 0u);
        EXPECT_EQ(tutorial->IsStepCompleted(TutorialType::Blocker), c.opens);
        // The clearing at the top of the loop leaves out cell 21, which the locked case fills.
        Clear(21);
    }
}

TEST_F(BlockerTutorialTest, AMoveThatBringsAMergeableItemBesideABlockerOpensTheDialog) {
    tutorial->CompleteStep(TutorialType::MergeItems);
    tutorial->CompleteStep(TutorialType::DropMachine);
    screens->Enter(State::Merge);
    Place(7, "weed", ItemModifier::Blocker);
    // Cells 30, 20 and 7 lie in rows 5, 3 and 1, so there is a pair on the board but nothing
    // beside the blocker yet.
    auto flower = Place(30, "flower_1");
    Place(20, "flower_1");
    EXPECT_EQ(Opened(), 0u) << "neither flower stands next to the blocker";

    // The player drags the flower from cell 30 next to the blocker.
    mergeModel->SetFieldCell(30, nullptr, false);
    // The same item goes to its new cell with the last argument false, unlike in Place: a move
    // leaves the counts as they are. The rule therefore has to react to the move announced next,
    // after both cells are up to date.
    mergeModel->SetFieldCell(8, flower, false);
    mergeModel->NotifyMoved(30, 8, 30);
    EXPECT_EQ(Opened(), 1u);
    EXPECT_TRUE(tutorial->IsStepCompleted(TutorialType::Blocker));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Tutorial::Testing
