// The hints: what is hinted, when, how often, and that they wait for the tutorial.
#include "quests/hint/HintService.h"
#include "tests/quests/tutorial/TutorialTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Hint::Testing {
namespace {

using Merge::ItemModifier;
using Pairs = std::vector<HintService::CellPair>;
using Platform::Tasks::CancellationToken;
using Tutorial::TutorialType;

// 8 s before a hint, 4 s before a quick one, 3 s between two announcements.
constexpr HintService::Config Timings{8.f, 3.f, 4.f};

// One record for either of the service's two events, so that a single list keeps their order.
// Fields an event doesn't carry stay at -1 or empty.
struct Announcement {
    std::string kind;
    std::int32_t quest = -1;
    std::int32_t goal = -1;
    std::vector<std::int32_t> cells;
    // A kept copy of the token lets a test ask later whether the hint it belonged to has been
    // cancelled.
    CancellationToken token;
};

class HintServiceTest : public Tutorial::Testing::TutorialTest {
protected:
    // The timings are passed in when the service is bound, which lets a derived fixture run the
    // same setup with other waits. The subscriptions are made before any hint can be scheduled, so
    // no announcement is missed.
    explicit HintServiceTest(HintService::Config config = Timings)
        : TutorialTest([config](Platform::Di::DiContainer& container) {
              container.BindInterfacesAndSelfTo<HintService>().AsSingle().WithArguments(config);
          }) {
        hints = container.Resolve<HintService>();
        // Both handlers write to the same two lists. The entries of heardAtFrame match those of
        // heard by index only as long as a test doesn't clear heard, since the frame list is not
        // cleared with it.
        subscriptions.push_back(hints->QuestHinted.Subscribe([this](std::int32_t quest, std::int32_t goal, CancellationToken token) {
            heard.push_back({"quest", quest, goal, {}, token});
            heardAtFrame.push_back(frame);
        }));
        subscriptions.push_back(hints->CellsHinted.Subscribe(
            [this](const std::optional<std::vector<std::int32_t>>& cells, CancellationToken token) {
                // An announcement without cells is stored as an empty list, so the tests can't
                // tell it from one with an empty list.
                heard.push_back({"cells", -1, -1, cells.value_or(std::vector<std::int32_t>{}), token});
                heardAtFrame.push_back(frame);
            }));
        // Scheduling does nothing until both of these steps are completed, so without them the
        // tests would hear no hint.
        tutorial->CompleteStep(TutorialType::MergeItems);
        tutorial->CompleteStep(TutorialType::QuestComplete);
    }
    // The handlers write into heard and heardAtFrame, which are declared after the subscriptions
    // and would therefore be destroyed first. Unsubscribing here makes sure no handler runs on a
    // list that is gone.
    ~HintServiceTest() override { subscriptions.clear(); }

    void Quests(const char* json) { service->UpdateData(Quest::Testing::ReadQuests(json)); }
    // Seconds of game time, a frame at a time.
    void Wait(double seconds) {
        // Counts in frames of 1/60 s. The added half rounds to the nearest frame, so that 3.9 s is
        // 234 frames even if the product comes out slightly below that.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            Step();
            // Raised after the step, so all announcements made during one step share the same
            // number.
            ++frame;
        }
    }
    // Returns the first cells announcement only, later repeats being ignored. An empty result can
    // also mean that there was none.
    std::vector<std::int32_t> HintedCells() const {
        for (const auto& announcement : heard) {
            if (announcement.kind == "cells") {
                return announcement.cells;
            }
        }
        return {};
    }

    std::shared_ptr<HintService> hints;
    std::vector<Platform::Core::Subscription> subscriptions;
    std::vector<Announcement> heard;
    std::vector<int> heardAtFrame;
    int frame = 0;
};

// A pair reads source, then target, and only an unlocked item can be a source. With 1, 4 and 9
// free, 1 goes to 4, and 9, left without a partner, goes to 4 too. With 8 locked after the pair 2
// to 5, 8 can't move, so 2 is offered a second time with 8 as its target.
TEST_F(HintServiceTest, PairsOfOneIdGoFromEachMovableItemToTheNextAndBorrowFromThePairBefore) {
    const struct {
        const char* name;
        std::vector<std::pair<int, ItemModifier>> cells;
        Pairs pairs;
    } cases[] = {
        {"three movable: the third goes to the second's target",
         {{1, ItemModifier::None}, {4, ItemModifier::None}, {9, ItemModifier::None}},
         {{1, 4}, {9, 4}}},
        {"a locked first item is the target of both",
         {{0, ItemModifier::Locked}, {3, ItemModifier::None}, {7, ItemModifier::None}},
         {{3, 0}, {7, 0}}},
        {"a lone locked item after a pair takes the pair's source",
         {{2, ItemModifier::None}, {5, ItemModifier::None}, {8, ItemModifier::Locked}},
         {{2, 5}, {2, 8}}},
        {"two locked items make no pair", {{0, ItemModifier::Locked}, {6, ItemModifier::Locked}}, {}},
        {"one item makes no pair", {{0, ItemModifier::None}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> positions;
        // The cases share one board, so it is emptied first; a leftover flower_1 would join the
        // pairs of the next case.
        for (int cell = 0; cell < 36; ++cell) {
            Clear(cell);
        }
        for (const auto& [cell, modifier] : c.cells) {
            Place(cell, "flower_1", modifier);
            positions.push_back(cell);
        }
        EXPECT_EQ(hints->BuildPositionPairs(positions), c.pairs);
        // The same pairs are reached a second way: here the service collects the cells from the
        // board itself, with -1 for no selected cell.
        EXPECT_EQ(hints->GetMergeHintPairs(-1), c.pairs) << "the only id on the board";
    }
}

TEST_F(HintServiceTest, MergePairsPreferTheLowerItemsOfWantedChainsThenOfTheSelectedChainAndNeverTheLastItem) {
    // stone_2 on 0, flower_1 on 1 and 6, stone_1 on 2 and 3, flower_3 (the chain's last) on 4 and 5, weeds on
    // 10 and 11 (off the chains).
    for (const auto& [cell, id] : std::vector<std::pair<int, const char*>>{
             {0, "stone_2"}, {1, "flower_1"}, {6, "flower_1"}, {2, "stone_1"}, {3, "stone_1"}, {4, "flower_3"},
             {5, "flower_3"}, {10, "weed"}, {11, "weed"}}) {
        // Cell 6 is filled before cell 2, so the expected pairs follow the cells' order and not
        // the order of placing.
        Place(cell, id);
    }
    const struct {
        const char* name;
        const char* quests;
        std::int32_t selected;
        Pairs pairs;
    } cases[] = {
        {"no quest, no selection: every pair in board order", "[]", -1, {{1, 6}, {2, 3}}},
        {"a quest wants flower_3: the flowers below it", R"([{"id":1,"goals":[{"id":"flower_3","count":1}]}])", -1,
         {{1, 6}}},
        {"a quest wants stone_2, and a completed goal counts too",
         R"([{"id":1,"goals":[{"id":"stone_2","count":1,"progress":1}]}])", 5, {{2, 3}}},
        {"a wanted weed has no chain: the selection's chain", R"([{"id":1,"goals":[{"id":"weed","count":5}]}])", 0,
         {{2, 3}}},
        {"the selected stone_1 has nothing below it", "[]", 2, {{1, 6}, {2, 3}}},
    };
    // The board stays as it is and only quests and selection change. A quest's chain goes before
    // the selected one: with stone_2 wanted and the flower_3 on cell 5 selected, the stones 2 and
    // 3 are paired. If neither gives a lower item, as with stone_1 selected, the search falls back
    // to every mergeable pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quests(c.quests);
        EXPECT_EQ(hints->GetMergeHintPairs(c.selected), c.pairs);
    }
}

// Quest 5 needs weeds and the board has none, so quest 6 is the first that can be completed.
// Announced numbers are positions in the quest list, not ids, hence 1 for quest 6; a goal of -1
// means the quest as a whole.
TEST_F(HintServiceTest, ACompletableQuestIsHintedQuicklyTenTimesThenAfterTheNormalWait) {
    Quests(R"([{"id":5,"goals":[{"id":"weed","count":3}]},
               {"id":6,"goals":[{"id":"flower_2","count":2},{"id":"stone_1","count":1}]}])");
    for (const auto& [cell, id] : std::vector<std::pair<int, const char*>>{
             {0, "stone_1"}, {2, "flower_2"}, {3, "flower_2"}, {4, "flower_2"}, {9, "stone_1"}}) {
        Place(cell, id);
    }
    Place(1, "flower_2", ItemModifier::Locked);
    for (int shown = 0; shown < HintService::QuickQuestHintCount; ++shown) {
        heard.clear();
        hints->ScheduleHint(-1);
        // Checks both sides of the 4 s quick wait, at 3.9 s and 4.1 s. The next round would only
        // come about 3 s later, so exactly one quest and one cells announcement are expected.
        Wait(3.9);
        ASSERT_TRUE(heard.empty()) << shown;
        Wait(0.2);
        ASSERT_EQ(heard.size(), 2u) << shown;
        EXPECT_EQ(heard[0].kind, "quest");
        EXPECT_EQ(heard[0].quest, 1) << "the first quest the board can complete";
        EXPECT_EQ(heard[0].goal, -1);
        // Cell 1 is locked and skipped. Cells 0, 2 and 3 cover one stone_1 and two flower_2, which
        // leaves the spare flower on 4 and the spare stone on 9 out.
        EXPECT_EQ(heard[1].cells, (std::vector<std::int32_t>{0, 2, 3}))
            << "a stone and the first two unlocked flowers, then the walk stops";
        // The use count is kept in storage and goes up by one for each quick hint shown.
        EXPECT_EQ(storage->GetInt(HintService::QuickQuestHintUseCountKey), shown + 1);
    }
    heard.clear();
    hints->ScheduleHint(-1);
    // At 4.1 s a quick hint would have been heard. Another 4 s makes 8.1 s, just past the normal
    // wait, and the stored count stays at its limit.
    Wait(4.1);
    EXPECT_TRUE(heard.empty()) << "the eleventh waits the normal time";
    Wait(4.);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(storage->GetInt(HintService::QuickQuestHintUseCountKey), HintService::QuickQuestHintCount);
}

// In the first case no quest can be completed: there is no weed and no flower_1, and only one
// usable stone_1 of three, the one on 3 being in a bubble. The hint falls to the first goal with
// an item on the board, quest position 1, goal position 1, cell 5. With no quests at all, the
// mergeable pair is announced through its cells alone.
TEST_F(HintServiceTest, AGoalOrAMergeHintWaitsTheNormalTimeIsRepeatedAndNeverCountsAsQuick) {
    const struct {
        const char* name;
        const char* quests;
        std::vector<std::tuple<int, const char*, ItemModifier>> board;
        std::vector<std::string> kinds;
        std::int32_t quest;
        std::int32_t goal;
        std::vector<std::int32_t> cells;
    } cases[] = {
        {"a goal with an item on the board", R"([{"id":1,"goals":[{"id":"weed","count":1}]},
            {"id":2,"goals":[{"id":"flower_1","count":1},{"id":"stone_1","count":3}]}])",
         {{3, "stone_1", ItemModifier::Bubble}, {5, "stone_1", ItemModifier::None}, {8, "flower_2", ItemModifier::None}},
         {"quest", "cells"}, 1, 1, {5}},
        {"two items that merge", "[]",
         {{3, "stone_1", ItemModifier::None}, {5, "stone_1", ItemModifier::None}}, {"cells"}, -1, -1, {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int cell = 0; cell < 36; ++cell) {
            Clear(cell);
        }
        Quests(c.quests);
        for (const auto& [cell, id, modifier] : c.board) {
            Place(cell, id, modifier);
        }
        heard.clear();
        hints->ScheduleHint(-1);
        // The hint is due at 8 s, between the checks at 7.9 s and 8.1 s.
        Wait(7.9);
        EXPECT_TRUE(heard.empty());
        Wait(0.2);
        std::vector<std::string> kinds;
        for (const auto& announcement : heard) {
            kinds.push_back(announcement.kind);
        }
        EXPECT_EQ(kinds, c.kinds);
        if (c.quest >= 0) {
            EXPECT_EQ(heard[0].quest, c.quest);
            EXPECT_EQ(heard[0].goal, c.goal);
        }
        EXPECT_EQ(HintedCells(), c.cells);
        // Brings the clock to 11.1 s. The repeat falls at 8 + 3 = 11 s and a third round would
        // come at 14 s, so the count is exactly doubled.
        Wait(3.);
        EXPECT_EQ(heard.size(), 2 * c.kinds.size()) << "the same hint again after the cycle delay";
        EXPECT_EQ(hints->QuickQuestHintUseCount(), 0);
    }
}

// Four stone_1 lie on the board, but only the one on cell 7 has no modifier. One of the two needed
// is too few to complete the quest, so its goal is hinted after the normal 8 s, with that cell
// alone.
TEST_F(HintServiceTest, LockedBubbledAndBlockingItemsOfAWantedIdAreNeitherCountedNorHinted) {
    Quests(R"([{"id":1,"goals":[{"id":"stone_1","count":2}]}])");
    Place(0, "stone_1", ItemModifier::Locked);
    Place(1, "stone_1", ItemModifier::Bubble);
    Place(2, "stone_1", ItemModifier::Blocker);
    Place(7, "stone_1");
    hints->ScheduleHint(-1);
    Wait(8.1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].goal, 0) << "not completable with one plain stone: the goal is hinted";
    EXPECT_EQ(HintedCells(), (std::vector<std::int32_t>{7}));
}

// There are no quests, a single weed and a single stone form no pair, and the selected cell 3 is
// empty. The cycle is over before the scheduling call returns, rather than running idle.
TEST_F(HintServiceTest, NothingToHintEndsTheCycleAtOnce) {
    Place(0, "weed");
    Place(1, "stone_1");
    hints->ScheduleHint(3);
    EXPECT_FALSE(hints->IsHintRunning());
    Wait(20.);
    EXPECT_TRUE(heard.empty());
}

TEST_F(HintServiceTest, ANewHintOrACancelEndsTheHintAndItsToken) {
    Place(3, "stone_1");
    Place(5, "stone_1");
    hints->ScheduleHint(-1);
    Wait(6.);
    // Twelve seconds pass in all, more than the 8 s wait, but the second call restarts it at 6 s.
    // The hint therefore comes 8 s after that call, within the following 2.1 s.
    hints->ScheduleHint(-1);
    Wait(6.);
    EXPECT_TRUE(heard.empty()) << "each scheduling starts the wait again";
    Wait(2.1);
    ASSERT_EQ(heard.size(), 1u);
    const auto first = heard[0].token;
    EXPECT_FALSE(first.IsCancellationRequested());

    hints->ScheduleHint(-1);
    EXPECT_TRUE(first.IsCancellationRequested()) << "the views' hint animation ends with it";
    // Scheduling cancels the old cycle and sets up the new one in the same call, so the ending of
    // the old one must not reset the running state that now belongs to its successor.
    EXPECT_TRUE(hints->IsHintRunning()) << "the old cycle did not clear the new one";
    hints->CancelHint();
    EXPECT_FALSE(hints->IsHintRunning());
    Wait(20.);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(HintServiceTest, UntilTheBoardStepsAreCompletedSchedulingDoesNothingAndCancellingStillCancels) {
    Place(3, "stone_1");
    Place(5, "stone_1");
    hints->ScheduleHint(-1);
    ASSERT_TRUE(hints->IsHintRunning());
    // Each step is taken back alone while the other stays completed, which shows that either one
    // missing is enough to block scheduling. No frame is stepped inside the loop, so no hint can
    // come due there.
    for (const auto step : {TutorialType::MergeItems, TutorialType::QuestComplete}) {
        SCOPED_TRACE(Platform::Json::EnumToString(step));
        tutorial->ResetState(step);
        hints->ScheduleHint(-1);
        EXPECT_TRUE(hints->IsHintRunning()) << "the hint already running is not touched";
        hints->CancelHint();
        EXPECT_FALSE(hints->IsHintRunning());
        tutorial->CompleteStep(step);
        // Leaves a hint running again, as the next pass needs one to show that a blocked call
        // doesn't touch it.
        hints->ScheduleHint(-1);
    }
    hints->CancelHint();
    Wait(20.);
    EXPECT_TRUE(heard.empty());
}

class ImmediateHintsTest : public HintServiceTest {
protected:
    // With all three waits at zero nothing but the frame itself separates the announcements.
    ImmediateHintsTest() : HintServiceTest(HintService::Config{0.f, 0.f, 0.f}) {}
};

// The board has only a mergeable pair, so each round makes one announcement and the frame numbers
// must rise strictly. A quest hint would not fit here, as its quest and cells announcements come
// as a pair. Without a frame between rounds, a cycle with zero delay would never hand control
// back.
TEST_F(ImmediateHintsTest, WithoutWaitsAHintIsStillAnnouncedAtMostOncePerFrame) {
    Place(3, "stone_1");
    Place(5, "stone_1");
    hints->ScheduleHint(-1);
    EXPECT_TRUE(heard.empty()) << "not within the scheduling call";
    Wait(10. / 60.);
    ASSERT_GE(heard.size(), 5u);
    for (std::size_t i = 1; i < heardAtFrame.size(); ++i) {
        EXPECT_LT(heardAtFrame[i - 1], heardAtFrame[i]) << "a frame passes between two announcements";
    }
    hints->CancelHint();
}

} // namespace
} // namespace Quillmoor::Fablegrove::Hint::Testing
