// The board actions on a real board model, recording through a journal of draws and records.
#include "tests/economy/merge/BoardServicesFixture.h"

#include "platform/core/TimeSpan.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

using Platform::Core::TimeSpan;

// An item to lay before the action. The defaults make {0, "flower_1"} a plain item; the level
// matters for blockers, whose text shows it, as in "bramble (Blocker 1)".
struct Placed {
    std::int32_t cell;
    const char* id;
    ItemModifier modifier = ItemModifier::None;
    std::int32_t level = 0;
};

// A drag on a board of these items, and what the board holds and recorded afterwards.
struct DragCase {
    const char* name;
    std::vector<Placed> board;
    std::int32_t from;
    std::int32_t to;
    // The whole board after the drag: a cell missing here has to be empty, because Board() lists
    // every occupied cell and the maps are compared as wholes.
    std::map<std::int32_t, std::string> after;
    std::vector<std::string> records;
    std::vector<std::string> events;
};

class MergeServiceTest : public BoardServicesTest {
protected:
    void Lay(const std::vector<Placed>& items) {
        for (const auto& item : items) {
            Place(item.cell, item.id, item.modifier, item.level);
        }
    }
    std::map<std::int32_t, std::string> Board() const {
        std::map<std::int32_t, std::string> cells;
        for (std::int32_t cell = 0; cell < model->FieldSize(); ++cell) {
            if (auto text = At(cell); !text.empty()) {
                cells.emplace(cell, std::move(text));
            }
        }
        return cells;
    }
};

// Every drag keeps the items it does not merge: a move, a swap and every refused drop leave the same items
// on the board, and a merge takes two items for its result (and the extra drop, when one falls).
TEST_F(MergeServiceTest, DragsMergeApplyMoveOrSwapAndKeepEveryItemTheyDoNotMerge) {
    // Nothing is scripted for the draws here, so they give 0. In the merge of two flower_1 that
    // means the first free cell, the source 0 just emptied, and the first variant, stone_1. The
    // merge of two flower_3 has no extra drop, so its source stays empty.
    const std::vector<DragCase> cases = {
        {"onto its own cell", {{0, "flower_1"}}, 0, 0, {{0, "flower_1"}}, {}, {}},
        {"onto an empty cell", {{0, "flower_1"}}, 0, 5, {{5, "flower_1"}}, {"move 0 5"}, {}},
        {"onto another item: a swap",
         {{0, "flower_1"}, {1, "stone_1"}},
         0,
         1,
         {{0, "stone_1"}, {1, "flower_1"}},
         {"move 0 1"},
         {"ItemMergeFailed"}},
        {"onto a blocker of another id: refused",
         {{0, "flower_1"}, {1, "bramble", ItemModifier::Blocker, 1}},
         0,
         1,
         {{0, "flower_1"}, {1, "bramble (Blocker 1)"}},
         {},
         {"ItemMergeFailed"}},
        {"a locked item dragged: refused",
         {{0, "flower_1", ItemModifier::Locked}, {1, "flower_1"}},
         0,
         1,
         {{0, "flower_1 (Locked)"}, {1, "flower_1"}},
         {},
         {"ItemMergeFailed"}},
        {"onto its locked twin: a plain result",
         {{0, "flower_3"}, {1, "flower_3", ItemModifier::Locked}},
         0,
         1,
         {{1, "flower_4"}},
         {"merge 0 1 extra=none activated=[]"},
         {"ItemMerged"}},
        {"a merge with an extra drop on the emptied source",
         {{0, "flower_1"}, {1, "flower_1"}},
         0,
         1,
         {{0, "stone_1"}, {1, "flower_2"}},
         {"merge 0 1 extra=[0] activated=[]"},
         {"ItemMerged"}},
        {"a bubble onto its twin: no merge, a swap",
         {{0, "stone_2", ItemModifier::Bubble}, {1, "stone_2"}},
         0,
         1,
         {{0, "stone_2"}, {1, "stone_2 (Bubble)"}},
         {"move 0 1"},
         {"ItemMergeFailed"}},
        {"a booster onto a locked item it refuses: refused",
         {{0, "multiplier"}, {1, "flower_1", ItemModifier::Locked}},
         0,
         1,
         {{0, "multiplier"}, {1, "flower_1 (Locked)"}},
         {},
         {"ItemMergeFailed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty map of 36 cells in rows of 6 replaces the board, so that no case sees the items
        // of the one before. The journal and the events are emptied after it and before the drag.
        board->UpdateState(std::make_shared<FieldStateMap>(), 36, 6);
        journal.clear();
        analytics->events.clear();
        Lay(c.board);
        board->DragItem(c.from, c.to);
        EXPECT_EQ(Board(), c.after);
        EXPECT_EQ(Records(), c.records);
        EXPECT_EQ(EventNames(), c.events);
    }
}

TEST_F(MergeServiceTest, TheFailedMergeSaysWhyAndTheRefusedMoveReturnsTheItem) {
    // The blocker on cell 1 has the same id as the dragged flower, so the modifier alone stops
    // that merge. The stone on cell 2 differs in id, and the chest is no target for the
    // multiplier.
    Lay({{0, "flower_1"}, {1, "flower_1", ItemModifier::Blocker}, {2, "stone_1"}, {3, "multiplier"}, {4, "chest"}});
    std::vector<std::tuple<int, int, int>> returned;
    auto subscription = model->ReturnedToCell.Subscribe([&](int to, int from) { returned.emplace_back(to, from, 0); });
    // The drags share one board. The second one swaps, leaving stone_1 on cell 0 and flower_1 on
    // cell 2, and the third swaps multiplier and chest, so neither of them returns an item.
    const std::vector<std::tuple<int, int, const char*>> drags = {
        {0, 1, "NotMergeable"}, {0, 2, "ItemMismatch"}, {3, 4, "NotMergeable"}};
    for (const auto& [from, to, error] : drags) {
        board->DragItem(from, to);
        EXPECT_EQ(LastEvent("ItemMergeFailed").at("Error").ToText(), error) << from << " onto " << to;
    }
    EXPECT_EQ(returned.size(), 1u) << "only the blocker refuses the move";
    // The event names the item that was found on the target cell, though after the swap the chest
    // lies on cell 3.
    EXPECT_EQ(LastEvent("ItemMergeFailed").at("ToItem").ToText(), "chest");
}

// A merge draws the cell first, then the pick: r = 0 .. w1 picks the first variant (the running sum w1 is
// at least r), and a variant of weight 0 is never picked.
TEST_F(MergeServiceTest, AMergeDrawsTheFreeCellFirstAndThenTheExtraDropByTheAtLeastRule) {
    // The weights of flower_1 add up to 4 and its first variant has 2: r = 2 still gives stone_1,
    // since 2 is at least 2, and r = 3, the highest draw, goes on to flower_1. For flower_2 both
    // ends of the range 0 to 2 give flower_1.
    const std::vector<std::tuple<const char*, int, const char*>> cases = {
        {"flower_1", 0, "stone_1"}, {"flower_1", 1, "stone_1"}, {"flower_1", 2, "stone_1"},
        {"flower_1", 3, "flower_1"}, {"flower_2", 0, "flower_1"}, {"flower_2", 2, "flower_1"}};
    for (const auto& [id, r, dropped] : cases) {
        SCOPED_TRACE(std::string(id) + " r=" + std::to_string(r));
        board->UpdateState(std::make_shared<FieldStateMap>(), 36, 6);
        journal.clear();
        Place(7, id);
        Place(8, id);
        // The script answers the draws in order, first the index among the free cells and then r.
        // Cell 8 holds the result and all others are free, so index 2 is cell 2.
        random->script = {2, r};
        board->DragItem(7, 8);
        const std::string total = std::string(id) == "flower_1" ? "4" : "3";
        ASSERT_EQ(journal.size(), 3u);
        EXPECT_EQ(journal[0], "draw 0 35 -> 2") << "35 cells are free, the source among them";
        EXPECT_EQ(journal[1], "draw 0 " + total + " -> " + std::to_string(r));
        EXPECT_EQ(journal[2], "merge 7 8 extra=[2] activated=[]");
        EXPECT_EQ(At(2), dropped);
    }
}

TEST_F(MergeServiceTest, AMergeWithoutExtraDropsDrawsOnlyTheCell) {
    Place(0, "flower_3");
    Place(1, "flower_3");
    // Starts as an empty list and not as none, so the check at the end also fails when the event
    // did not come.
    std::optional<Cells> extra = Cells{};
    auto subscription = model->Merged.Subscribe(
        [&](int, int, const Cells&, const std::optional<Cells>& extraDrop) { extra = extraDrop; });
    board->DragItem(0, 1);
    EXPECT_EQ(journal, (Journal{"draw 0 35 -> 0", "merge 0 1 extra=none activated=[]"}));
    EXPECT_FALSE(extra.has_value());
}

// In rows of 6, cell 2 lies straight above target 8, cell 1 above source 7 and diagonally from 8,
// and cell 20 two rows below 8. A blocker on level 0 turns into a plain item, a higher one goes
// down by one level.
TEST_F(MergeServiceTest, BlockersNextToAMergeLoseALevelAndTheLastLevelMakesThemPlain) {
    Place(7, "flower_3");
    Place(8, "flower_3");
    Place(1, "bramble", ItemModifier::Blocker, 0);
    Place(2, "bramble", ItemModifier::Blocker, 1);
    Place(20, "bramble", ItemModifier::Blocker, 0);
    std::vector<std::tuple<std::string, int, int>> counts;
    auto subscription = model->ItemCountUpdated.Subscribe(
        [&](const std::string& id, int before, int after) { counts.emplace_back(id, before, after); });
    board->DragItem(7, 8);
    EXPECT_EQ(At(1), "bramble");
    EXPECT_EQ(At(2), "bramble (Blocker 0)");
    EXPECT_EQ(At(20), "bramble (Blocker 0)") << "not next to the target";
    EXPECT_EQ(Records().back(), "merge 7 8 extra=none activated=[1,2]");
    // Three brambles lie on the board, yet the count goes from 0 to 1: blocked ones are not
    // counted, and only cell 1 became plain.
    EXPECT_NE(std::find(counts.begin(), counts.end(), std::make_tuple(std::string("bramble"), 0, 1)), counts.end());
    // The freed blocker is reported before the merge. The merge event then lists just the one that
    // is still blocked, cell 2 with its new level 0, while the record names both cells.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"BlockerRemoved", "ItemMerged"}));
    EXPECT_EQ(LastEvent("BlockerRemoved").at("Position").ToText(), "1");
    EXPECT_EQ(LastEvent("ItemMerged").at("Activated").ToText(), R"([{"position":2,"id":"bramble","toModifierLevel":0}])");
}

// Boosters: each changes the board, is recorded as "apply" with the cells it names, and raises
// BoosterApplied; one that refuses turns the drag into a move.
TEST_F(MergeServiceTest, BoostersActOnTheirTargetOrRefuseAndLetTheDragMove) {
    struct BoosterCase {
        const char* name;
        std::vector<Placed> board;
        std::int32_t from;
        std::int32_t to;
        std::map<std::int32_t, std::string> after;
        std::vector<std::string> records;
    };
    // The multiplier leaves a copy of the target on its own cell. The separator turns flower_3
    // into two flower_2 and refuses flower_1, which has no lower tier. Purifiers take off locks,
    // lower blockers by a level and leave bubbles alone; purifier1 on cell 0 does not reach cell
    // 7, the diagonal. After a refusal the drag ends as a move or, on an occupied cell, as a swap.
    const std::vector<BoosterCase> cases = {
        {"multiplier on a tier-3 item", {{0, "multiplier"}, {9, "flower_4"}}, 0, 9, {{0, "flower_4"}, {9, "flower_4"}},
         {"apply 0 9 affected=none"}},
        {"multiplier on an empty cell", {{0, "multiplier"}}, 0, 9, {{9, "multiplier"}}, {"move 0 9"}},
        {"multiplier on a booster", {{0, "multiplier"}, {9, "separator"}}, 0, 9, {{0, "separator"}, {9, "multiplier"}},
         {"move 0 9"}},
        {"separator on a tier-2 item", {{0, "separator"}, {9, "flower_3"}}, 0, 9, {{0, "flower_2"}, {9, "flower_2"}},
         {"apply 0 9 affected=none"}},
        {"separator on a tier-0 item", {{0, "separator"}, {9, "flower_1"}}, 0, 9, {{0, "flower_1"}, {9, "separator"}},
         {"move 0 9"}},
        {"purifier1 on cell 0 reaches cells 0, 1 and 6",
         {{35, "purifier1"}, {0, "flower_1", ItemModifier::Locked}, {1, "stone_1", ItemModifier::Locked},
          {6, "bramble", ItemModifier::Blocker, 1}, {7, "flower_2", ItemModifier::Locked}},
         35,
         0,
         {{0, "flower_1"}, {1, "stone_1"}, {6, "bramble (Blocker 0)"}, {7, "flower_2 (Locked)"}},
         {"apply 35 0 affected=[0,1,6]"}},
        {"purifier2 on an empty cell between a lock and a last-level blocker",
         {{35, "purifier2"}, {13, "flower_1", ItemModifier::Locked}, {15, "bramble", ItemModifier::Blocker, 0}},
         35,
         14,
         {{13, "flower_1"}, {15, "bramble"}},
         {"apply 35 14 affected=[13,15]"}},
        {"purifier0 with nothing to purify", {{35, "purifier0"}, {14, "flower_1"}}, 35, 14,
         {{14, "purifier0"}, {35, "flower_1"}}, {"move 35 14"}},
        {"purifier2 skips a bubble", {{35, "purifier2"}, {13, "stone_2", ItemModifier::Bubble}}, 35, 14,
         {{13, "stone_2 (Bubble)"}, {14, "purifier2"}}, {"move 35 14"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board->UpdateState(std::make_shared<FieldStateMap>(), 36, 6);
        journal.clear();
        Lay(c.board);
        board->DragItem(c.from, c.to);
        EXPECT_EQ(Board(), c.after);
        EXPECT_EQ(Records(), c.records);
        // Looks through the whole journal, because Records() leaves the draws out.
        EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](const auto& line) { return line.rfind("draw", 0) == 0; }))
            << "no booster draws";
    }
}

TEST_F(MergeServiceTest, APurifierNeverReachesThePartialLastRow) {
    // 34 cells in rows of 6 are 5 full rows and 4 cells more. Cell 33 lies right below 27, so it
    // is next to the purifier and stays locked only because its row is not full.
    board->UpdateState(std::make_shared<FieldStateMap>(), 34, 6);
    Place(0, "purifier1");
    Place(30, "flower_1", ItemModifier::Locked);
    Place(33, "flower_1", ItemModifier::Locked);
    board->DragItem(0, 27);
    EXPECT_EQ(At(33), "flower_1 (Locked)") << "row 5 holds cells 30 to 33, outside the 5 full rows";
    EXPECT_EQ(At(27), "purifier1") << "nothing to purify: the booster moves";
}

TEST_F(MergeServiceTest, BubblesThatAreDueOpenInAscendingCellOrderEachRecordedBeforeTheNextDraws) {
    // Placed as 10, 3, 20 but opened as 3, 10, so the order comes from the cells and not from the
    // placing. Measured against 30 seconds, cell 3 is due to the second, cell 10 is 15 seconds
    // over and cell 20 is one short.
    Place(10, "stone_2", ItemModifier::Bubble);
    Place(3, "flower_1", ItemModifier::Bubble);
    Place(20, "stone_2", ItemModifier::Bubble);
    (*model->FieldState())[3]->SetActivationTime(Start - TimeSpan::FromSeconds(30));
    (*model->FieldState())[10]->SetActivationTime(Start - TimeSpan::FromSeconds(45));
    (*model->FieldState())[20]->SetActivationTime(Start - TimeSpan::FromSeconds(29));
    clock->tick = Start;
    // The 0 goes to cell 3, whose weights add up to 1, and the 1 to cell 10, with a total of 2.
    // Opening the cells in another order would hand them each other's draw.
    random->script = {0, 1};
    ticks->BeforeOneSecondTick.Raise();
    EXPECT_EQ(journal, (Journal{"draw 0 1 -> 0", "activate 3 extra=none", "draw 0 2 -> 1", "activate 10 extra=none"}));
    EXPECT_EQ(At(3), "flower_1") << "the configuration's default drops";
    EXPECT_EQ(At(10), "stone_1") << "the chain's drops for the id; r = 1 still picks the first of two weights 1";
    EXPECT_EQ(At(20), "stone_2 (Bubble)") << "29 of 30 seconds";
    EXPECT_EQ(LastEvent("ItemActivated").at("ToItem").ToText(), "stone_1");
}

TEST_F(MergeServiceTest, ABoardWithADueBubbleOpensItRightAfterTheReplacement) {
    // Set before the board arrives, because the check for due bubbles runs within UpdateState and
    // no tick is raised here. With 5 seconds to wait and a start 5 seconds back, the bubble is due
    // exactly now.
    clock->tick = Start;
    auto bubble = std::make_shared<ItemState>();
    bubble->SetId("stone_2");
    bubble->SetModifier(ItemModifier::Bubble);
    bubble->SetTimeToActivate(5);
    bubble->SetActivationTime(Start - TimeSpan::FromSeconds(5));
    std::vector<std::string> order;
    auto replaced = model->FieldUpdated.Subscribe([&] { order.push_back("replaced"); });
    auto opened = model->Activated.Subscribe([&](int cell) { order.push_back("opened " + std::to_string(cell)); });
    board->UpdateState(std::make_shared<FieldStateMap>(FieldStateMap{{4, bubble}}), 36, 6);
    EXPECT_EQ(order, (std::vector<std::string>{"replaced", "opened 4"}));
}

TEST_F(MergeServiceTest, SalesUnlocksUsesAndPaymentsChangeTheBoardAndTheBalanceAsTheirPricesSay) {
    Place(0, "flower_1");
    Place(1, "bramble", ItemModifier::Blocker, 1);
    Place(2, "bramble");
    Place(3, "tonic");
    Place(4, "stone_2", ItemModifier::Bubble);
    Place(5, "flower_1", ItemModifier::Locked);
    const auto dust = balance->GetCurrencyValue(Balance::CurrencyType::Dust);
    const auto hard = balance->GetCurrencyValue(Balance::CurrencyType::Hard);
    const auto energy = balance->GetCurrencyValue(Balance::CurrencyType::Energy);

    board->SellItem(2);
    board->SellItem(0);
    board->UnlockItem(1);
    board->UnlockItem(5);
    board->UseItem(3);
    EXPECT_FALSE(board->TryPayWithItem(4)) << "a bubble is no payment";
    EXPECT_FALSE(board->TryPayWithItem(6)) << "an empty cell is none";

    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Dust), dust + 30) << "bramble sells for nothing";
    // The blocker of level 1 costs 2 and the locked flower_1 costs 1. The last unlock is the
    // flower's, hence the -1 in the event below.
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Hard), hard - 2 - 1) << "level 1 takes entry 1";
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Energy), energy + 5);
    EXPECT_EQ(Records(), (std::vector<std::string>{"sell 2 bramble", "sell 0 flower_1", "unlock 1", "unlock 5",
                                                   "use 3 tonic"}));
    EXPECT_EQ(At(1), "bramble") << "unlocked, its level kept";
    EXPECT_EQ(LastEvent("ItemSold").at("DustDelta").ToText(), "30");
    EXPECT_EQ(LastEvent("ItemUnlocked").at("HardDelta").ToText(), "-1");
    // With the blocker gone the bramble counts as payment, and paying takes it off the board.
    EXPECT_TRUE(board->TryPayWithItem(1));
    EXPECT_EQ(At(1), "");
    EXPECT_EQ(Records().size(), 5u) << "a payment records nothing";
}

TEST_F(MergeServiceTest, ABlockerPastThePriceListStaysAndAShortBalanceUnlocksNothing) {
    Place(0, "bramble", ItemModifier::Blocker, 2);
    Place(1, "flower_2", ItemModifier::Locked);
    // A hard balance of 1 would pay for a locked flower_1, but it does not cover flower_2. The
    // blocker of level 2 has no entry in the price list, so there is no price to hold against the
    // balance.
    Balance::BalanceState poor;
    poor.CurrencyStates[Balance::CurrencyType::Hard].SetValue(1);
    balance->UpdateBalanceState(poor, true);
    board->UnlockItem(0);
    board->UnlockItem(1);
    EXPECT_EQ(At(0), "bramble (Blocker 2)");
    EXPECT_EQ(At(1), "flower_2 (Locked)");
    EXPECT_TRUE(Records().empty());
}

// The bonus level leaves its cell while the hub launches it: the game starts, or the item comes back to
// its cell (another free one when something took the cell meanwhile), also when the launch fails.
TEST_F(MergeServiceTest, ABonusLevelStartsItsGameOrComesBackToTheBoard) {
    std::vector<int> updated;
    auto subscription = model->CellUpdated.Subscribe([&](int cell) { updated.push_back(cell); });

    Place(5, "potions");
    board->UseItem(5);
    EXPECT_EQ(hub->launches, (std::vector<std::string>{"potions 5 potions"}));
    EXPECT_EQ(At(5), "") << "off the board while it launches";
    // The test itself gives the hub's answer. The code waiting for it has run by the time
    // SetResult returns, so the checks follow without a frame in between.
    hub->answer->SetResult(true);
    EXPECT_EQ(navigation->gameLoads, 1);
    EXPECT_EQ(At(5), "");

    Place(6, "potions");
    board->UseItem(6);
    hub->answer->SetResult(false);
    EXPECT_EQ(At(6), "potions");

    // A stone takes cell 6 during the launch and then the hub fails, so this covers both the
    // failure and the search for another cell. The stone has to stay where it is.
    board->UseItem(6);
    Place(6, "stone_1");
    hub->answer->SetException(std::make_exception_ptr(std::runtime_error("no hub")));
    EXPECT_EQ(At(6), "stone_1");
    EXPECT_EQ(Census()["potions"], 1) << "back on a free cell";
    EXPECT_EQ(navigation->gameLoads, 1);
    // The three updates are the two uses and the return after the refused launch. The Place calls
    // on cell 6 are not among them, and the last return went to another cell.
    EXPECT_EQ(std::count(updated.begin(), updated.end(), 6), 3) << "taken twice, back once";
    EXPECT_TRUE(Records().empty()) << "the hub records the use itself";
}

TEST_F(MergeServiceTest, ALockedBonusLevelIsNotUsed) {
    // Each round puts an item on cell 5 in place of the one before, so only the modifier changes.
    for (const auto modifier : {ItemModifier::Locked, ItemModifier::Bubble, ItemModifier::Blocker}) {
        Place(5, "potions", modifier);
        board->UseItem(5);
    }
    EXPECT_TRUE(hub->launches.empty());
}

// Spawns on a full board draw no cell and place nothing; the seeded placement of the drop machine draws
// only when a cell is free.
TEST_F(MergeServiceTest, AFullBoardDrawsNoCell) {
    for (std::int32_t cell = 0; cell < 36; ++cell) {
        Place(cell, "stone_3");
    }
    ItemState flower;
    flower.SetId("flower_1");
    // Starts as a valid cell, so the -1 afterwards shows that the failed spawn wrote it.
    int cell = 0;
    EXPECT_EQ(board->SpawnItemToRandomCell(flower), -1);
    EXPECT_FALSE(board->TrySpawnItem("flower_1", cell, ItemModifier::None, {}));
    EXPECT_EQ(cell, -1);
    board->SpawnItem("flower_1", ItemModifier::None, {});
    EXPECT_TRUE(journal.empty());

    // Emptying cell 30 leaves one free cell. The draw gives an index among the free cells and not
    // a cell number: 0 out of 1 is cell 30.
    model->SetFieldCell(30, nullptr, true);
    EXPECT_EQ(board->SpawnItemToRandomCell(flower), 30);
    EXPECT_EQ(journal, (Journal{"draw 0 1 -> 0"}));
    EXPECT_EQ(At(30), "flower_1");
}

TEST_F(MergeServiceTest, TheResetPutsTheServersBoardInPlaceWithTheCurrentSize) {
    // A size other than the 36 cells in rows of 6 used above, so that a reset bringing its own
    // size along would show.
    board->UpdateState(std::make_shared<FieldStateMap>(), 30, 5);
    Place(0, "flower_1");
    auto stone = std::make_shared<ItemState>();
    stone->SetId("stone_1");
    network->resetState = {{7, stone}};
    board->ResetState({});
    EXPECT_EQ(Census(), (std::map<std::string, int>{{"stone_1", 1}}));
    EXPECT_EQ(model->FieldSize(), 30);
    EXPECT_EQ(model->FieldWidth(), 5);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
