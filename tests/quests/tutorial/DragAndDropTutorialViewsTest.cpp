// The hands of the merge and quest steps: where they start, where they go, and how they follow the board.
#include "board/merge/IMergeCacheService.h"
#include "board/merge/MergeCellView.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "quests/tutorial/GoalViewLookup.h"
#include "quests/tutorial/MergeItemsTutorialHandle.h"
#include "quests/tutorial/MergeItemsTutorialView.h"
#include "quests/tutorial/QuestCompleteTutorialView.h"
#include "tests/quests/tutorial/TutorialTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Tutorial::Testing {
namespace {

using Merge::ItemModifier;
using Platform::Engine::GameObject;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector3;

// The length of one pass of the hand, in seconds. `ClosestApproach` works out from it how many
// frames to watch.
constexpr float HandDuration = 1.f;

// The goal cards the quest step's hand may go to, by item id.
std::map<std::string, Platform::Engine::Ref<Platform::Engine::Transform>>& GoalCards() {
    // One map for the whole process, because the lookup given to the view captures nothing and has
    // to find it by itself. The fixture clears it on both ends so that no card reaches the next
    // test.
    static std::map<std::string, Platform::Engine::Ref<Platform::Engine::Transform>> cards;
    return cards;
}

template <class TView>
std::shared_ptr<GameObject> HandTemplate(const char* name) {
    auto root = GameObject::CreateDetached<RectTransform>(name);
    auto& view = root->AddComponent<TView>();
    auto& content = GameObject::Create<RectTransform>("Content", *root);
    // Starts hidden. The view has to show it once it knows where to point, and a test checks that
    // it did.
    content.SetActive(false);
    view.Content = &content;
    // The hand sits under the content, so it is hidden and shown together with it.
    view.Target = &GameObject::Create<RectTransform>("Hand", content).GetTransform();
    view.Duration = HandDuration;
    // Only the quest view has this lookup, so the branch must be dropped at compile time for the
    // merge view.
    if constexpr (std::is_same_v<TView, QuestCompleteTutorialView>) {
        view.FindGoalView = [](const std::string& itemId) -> Platform::Engine::Transform* {
            const auto found = GoalCards().find(itemId);
            // A missing card gives null, which is how a test plays a goal that is not on the
            // screen.
            return found == GoalCards().end() ? nullptr : found->second.Get();
        };
    }
    return root;
}

// The board's cells as the screen shows them (cell i at column i % 6 and row i / 6 of a 100-pixel grid from
// the bottom left), with the merge rule bound so a merge completes the merge step.
class DragAndDropTutorialViewsTest : public TutorialTest {
protected:
    DragAndDropTutorialViewsTest()
        : TutorialTest(
              [](Platform::Di::DiContainer& container) {
                  // Nothing in these tests asks for the handle, so it has to be created eagerly;
                  // otherwise no one would listen for merges and the step would not complete.
                  container.BindInterfacesTo<MergeItemsTutorialHandle>().AsSingle().NonLazy();
              },
              [](TutorialType step) -> std::shared_ptr<GameObject> {
                  if (step == TutorialType::MergeItems) {
                      return HandTemplate<MergeItemsTutorialView>("MergeHand");
                  }
                  if (step == TutorialType::QuestComplete) {
                      return HandTemplate<QuestCompleteTutorialView>("QuestHand");
                  }
                  // The other steps get no view from this fixture.
                  return nullptr;
              }) {
        auto& canvas = GameObject::Create<RectTransform>("Board");
        canvas.AddComponent<Platform::Engine::Canvas>();
        for (int i = 0; i < 36; ++i) {
            auto& cell = GameObject::Create<RectTransform>("Cell" + std::to_string(i), canvas);
            // Both anchors sit in the bottom left corner, so the anchored position counts from
            // there and matches what `At` returns.
            cell.GetRectTransform()->SetAnchors({0.f, 0.f}, {0.f, 0.f});
            cell.GetRectTransform()->SetAnchoredPosition(CellPoint(i));
            // Gives the cell view its number, which ties a cell of the model to a place on the
            // screen.
            cell.AddComponent<Merge::MergeCellView>().SetData(i);
        }
        GoalCards().clear();
    }
    ~DragAndDropTutorialViewsTest() override { GoalCards().clear(); }

    static Platform::Engine::Vector2 CellPoint(int cell) {
        // Cell 9 is in column 3 and row 1, so its point is (400, 200). The division is between
        // integers, which drops the rest and gives the row.
        return {100.f + 100.f * static_cast<float>(cell % 6), 100.f + 100.f * static_cast<float>(cell / 6)};
    }
    static Vector3 At(int cell) {
        const auto point = CellPoint(cell);
        return {point.x, point.y, 0.f};
    }

    void AddGoalCard(const std::string& itemId, Platform::Engine::Vector2 point) {
        // Made outside the board's canvas, so `point` is the place the hand should reach, with no
        // parent to shift it.
        auto& card = GameObject::Create<RectTransform>("Goal " + itemId);
        card.GetRectTransform()->SetAnchoredPosition(point);
        GoalCards()[itemId] = &card.GetTransform();
    }

    template <class TView>
    TView* Shown() const {
        // Looks for the view in the scene and gives null when there is none, which the tests use
        // to see that a step's view has gone.
        return Platform::Engine::FindObjectOfType<TView>();
    }
    MergeItemsTutorialView& ShowMergeHand() {
        tutorial->TryShowStep(TutorialType::MergeItems);
        // Gives the view a few frames to appear and place its hand before a test reads it.
        StepFrames(3);
        auto* view = Shown<MergeItemsTutorialView>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    static Vector3 HandOf(const ADragAndDropTutorialView& view) { return view.Target->Position(); }
    // Compares x and y only; depth plays no part in where the hand points.
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1.f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }
    // How close the hand comes to `point` over the next pass.
    float ClosestApproach(const ADragAndDropTutorialView& view, Vector3 point) {
        float closest = 1e9f;
        // Watches 61 frames for a pass of one second at 60 frames a second, so a full pass is seen
        // wherever in it the hand is at the start. Time moves on while it measures: a second call
        // looks at the pass after, not at the same one.
        for (int frame = 0; frame <= static_cast<int>(HandDuration * 60.f); ++frame) {
            const auto hand = HandOf(view);
            closest = std::min(closest, std::hypot(hand.x - point.x, hand.y - point.y));
            Step();
        }
        return closest;
    }
};

TEST_F(DragAndDropTutorialViewsTest, TheMergeHandGoesFromTheFirstPlainItemWithATwinToTheNextMergeableCopy) {
    // In the second case the item on cell 0 is locked, so the source is cell 3. The target is then
    // cell 0 and not cell 5, because a locked copy may still be merged into. In the third, the
    // stone on cell 1 has no equal, so the search goes on to the flower on cell 2.
    const struct {
        const char* name;
        std::vector<std::tuple<int, const char*, ItemModifier>> board;
        int from;
        int to;
    } cases[] = {
        {"two equal items", {{4, "flower_1", ItemModifier::None}, {9, "flower_1", ItemModifier::None}}, 4, 9},
        {"a locked copy is a target, never the source",
         {{0, "flower_1", ItemModifier::Locked}, {3, "flower_1", ItemModifier::None}, {5, "flower_1", ItemModifier::None}},
         3, 0},
        {"a lone item before the pair is passed over",
         {{1, "stone_1", ItemModifier::None}, {2, "flower_2", ItemModifier::None}, {6, "flower_2", ItemModifier::None}},
         2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `Place` only adds, so items of the case before would otherwise take part in the search.
        for (int cell = 0; cell < 36; ++cell) {
            Clear(cell);
        }
        for (const auto& [cell, id, modifier] : c.board) {
            Place(cell, id, modifier);
        }
        // Takes the step off the display so that showing it again looks for a pair on the new
        // board.
        tutorial->HideStep(TutorialType::MergeItems);
        auto& view = ShowMergeHand();
        EXPECT_EQ(view.FromCell(), c.from);
        EXPECT_EQ(view.ToCell(), c.to);
        EXPECT_TRUE(view.Content->ActiveSelf()) << "shown once it knows where to point";
        ExpectNear(HandOf(view), At(c.from));
        // The hand runs in a loop. One call sees it reach the target, and the next, a pass later,
        // must see it back at the source.
        EXPECT_LT(ClosestApproach(view, At(c.to)), 2.f) << "each pass reaches the target";
        EXPECT_LT(ClosestApproach(view, At(c.from)), 2.f) << "and starts again from the source";
    }
}

TEST_F(DragAndDropTutorialViewsTest, TheMergeHandFollowsItsItemsAndGoesWhenNoPairIsLeft) {
    // Kept because the test moves this very item to another cell below.
    auto source = Place(4, "flower_1");
    Place(9, "flower_1");
    Place(10, "flower_1");
    auto& view = ShowMergeHand();

    // The source moved to an empty cell: the hand follows and keeps its target.
    mergeModel->SetFieldCell(4, nullptr, false);
    mergeModel->SetFieldCell(20, source, false);
    // The cells were written directly, and this is what tells the view about the move. The checks
    // come without a frame in between, so the hand has to follow within the notification.
    mergeModel->NotifyMoved(4, 20, 4);
    EXPECT_EQ(view.FromCell(), 20);
    EXPECT_EQ(view.ToCell(), 9);
    ExpectNear(HandOf(view), At(20));

    // The target went in another merge: the hand looks for a pair again once the cell is empty.
    Clear(9);
    Step();
    // Cells 10 and 20 are left. The search starts afresh from the first cell, so the item the hand
    // was following becomes the target and no longer the source.
    EXPECT_EQ(view.FromCell(), 10);
    EXPECT_EQ(view.ToCell(), 20);

    // No pair left: the step goes off the display and its view with it.
    Clear(10);
    Step();
    // The frame that finds no pair hides the step; the view itself is gone only after the next
    // frame.
    EXPECT_FALSE(tutorial->IsStepVisible(TutorialType::MergeItems));
    Step();
    EXPECT_EQ(Shown<MergeItemsTutorialView>(), nullptr);
}

TEST_F(DragAndDropTutorialViewsTest, AnyMergeCompletesTheMergeStepAndRemovesItsHand) {
    Place(4, "flower_1");
    Place(9, "flower_1");
    ShowMergeHand();
    // Cells 30 and 31 have nothing to do with the pair the hand shows, so this proves that the
    // step does not ask which items were merged.
    mergeModel->NotifyMerged(30, 31, {}, std::nullopt);
    EXPECT_TRUE(tutorial->IsStepCompleted(TutorialType::MergeItems));
    Step();
    EXPECT_EQ(Shown<MergeItemsTutorialView>(), nullptr);
}

TEST_F(DragAndDropTutorialViewsTest, TheQuestHandGoesFromTheFirstWantedUnlockedItemToItsGoalCard) {
    // The first quest wants the stone and the second the flower, while on the board the flower
    // comes first. The expected cell 7 shows that the order of the cells decides, not that of the
    // quests.
    service->UpdateData(Quest::Testing::ReadQuests(R"([{"id":1,"goals":[{"id":"stone_1","count":1}]},
                                                       {"id":2,"goals":[{"id":"flower_2","count":1}]}])"));
    AddGoalCard("stone_1", {900.f, 1700.f});
    AddGoalCard("flower_2", {600.f, 1700.f});
    Place(0, "flower_1");
    // This stone is wanted and comes before the flower, but its bubble rules it out as a source.
    Place(3, "stone_1", ItemModifier::Bubble);
    Place(7, "flower_2");
    Place(8, "stone_1");
    tutorial->TryShowStep(TutorialType::QuestComplete);
    StepFrames(3);
    auto* view = Shown<QuestCompleteTutorialView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CellIndex(), 7) << "the first wanted item that is not locked";
    EXPECT_EQ(view->ItemId(), "flower_2");
    ExpectNear(HandOf(*view), At(7));
    EXPECT_LT(ClosestApproach(*view, {600.f, 1700.f, 0.f}), 2.f) << "to the card of the goal that wants it";

    // The item moved: the hand follows it.
    auto flower = (*mergeModel->Field())[7];
    mergeModel->SetFieldCell(7, nullptr, false);
    // The field hands its items out under another type, so the cast is needed before the item can
    // be written to a cell again.
    mergeModel->SetFieldCell(25, std::dynamic_pointer_cast<Merge::ItemState>(flower), false);
    mergeModel->NotifyMoved(7, 25, 7);
    EXPECT_EQ(view->CellIndex(), 25);

    // A new board in place of the old: the hand looks for its item again.
    mergeModel->SetFieldCell(25, nullptr, false);
    mergeModel->SetFieldCell(2, std::dynamic_pointer_cast<Merge::ItemState>(flower), false);
    // Says only that the board changed, not what moved where. The view therefore has to search for
    // its item, which now lies on cell 2.
    mergeModel->NotifyFieldUpdated();
    EXPECT_EQ(view->CellIndex(), 2);

    // New quests want the stone only: the hand goes from the stone to its card.
    service->UpdateData(Quest::Testing::ReadQuests(R"([{"id":3,"goals":[{"id":"stone_1","count":2}]}])"));
    // The quests alone have changed, and no frame has passed. Cell 3 also holds a stone, but in
    // its bubble, so the hand goes to cell 8.
    EXPECT_EQ(view->CellIndex(), 8);
    EXPECT_EQ(view->ItemId(), "stone_1");

    // The stone delivered elsewhere: the bubbled one does not count, nothing is left to point from.
    Clear(8);
    Step();
    // As with the merge hand, the step is hidden in one frame and its view has gone after the
    // next.
    EXPECT_FALSE(tutorial->IsStepVisible(TutorialType::QuestComplete));
    Step();
    EXPECT_EQ(Shown<QuestCompleteTutorialView>(), nullptr);
}

TEST_F(DragAndDropTutorialViewsTest, WithoutAGoalCardOnScreenTheQuestStepTakesItselfOffTheDisplay) {
    // Asks the lookup for open goal views directly, apart from the cards the other tests register.
    EXPECT_EQ(FindOpenGoalView("stone_1"), nullptr) << "no quest panel in this scene";
    service->UpdateData(Quest::Testing::ReadQuests(R"([{"id":1,"goals":[{"id":"stone_1","count":1}]}])"));
    // The item is wanted and free to move, so the missing card is the only reason for the step to
    // give up.
    Place(2, "stone_1");
    tutorial->TryShowStep(TutorialType::QuestComplete);
    StepFrames(3);
    // Three frames after the step was asked for it is hidden again, and no view is left behind.
    EXPECT_FALSE(tutorial->IsStepVisible(TutorialType::QuestComplete));
    EXPECT_EQ(Shown<QuestCompleteTutorialView>(), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Tutorial::Testing
