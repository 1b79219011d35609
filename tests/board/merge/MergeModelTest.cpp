/*
 * Drives the board model through its public calls and checks four things that must stay in step:
 * the cells, the map the caller handed in, the counts of available items and the events. A test
 * applies a board with Board, changes it by SetFieldCell or the notices, and reads the events as
 * text lines from an EventRecorder. Ids seen on the board also go to a storage file, which a
 * second model on the same storage reads back. Random picks take a draw function, so tests choose
 * the answer and record the range asked for.
 */
#include "board/merge/MergeModel.h"

#include "board/merge/ItemValue.h"
#include "platform/json/JsonBinding.h"
#include "tests/board/merge/MergeModelFixture.h"
#include "tests/framework/fakes/StorageFiles.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {
namespace {

using Platform::Core::ConsoleLevel;
using Testing::MergeModelFixture;
using Testing::SmallCatalogue;

using Cells = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;

// Gives "[2,8]" for two cells and "[]" for none, the form the model's own log lines use for lists.
std::string Text(const Cells& cells) {
    return fmt::format("[{}]", fmt::join(cells, ","));
}

// Every event of the model as one line, in the order raised.
class EventRecorder {
public:
    // Events raised before this constructor are not seen, so tests set up their board first and
    // create the recorder afterwards. The handlers capture `this`, so the recorder has to stay
    // where it was created.
    explicit EventRecorder(IMergeModel& model) {
        Add(model.CellCleared.Subscribe([this] { lines.push_back("CellCleared"); }));
        Add(model.Merged.Subscribe(
            [this](std::int32_t from, std::int32_t to, const Cells& activated, const std::optional<Cells>& extraDrop) {
                // "none" stands for no list, which keeps it apart from a list without cells,
                // written as "[]".
                lines.push_back(fmt::format("Merged {} {} {} {}", from, to, Text(activated),
                                            extraDrop ? Text(*extraDrop) : "none"));
            }));
        Add(model.BoosterApplied.Subscribe([this](std::int32_t from, std::int32_t to) {
            lines.push_back(fmt::format("BoosterApplied {} {}", from, to));
        }));
        Add(model.Moved.Subscribe([this](std::int32_t from, std::int32_t to, std::int32_t displacedTo) {
            lines.push_back(fmt::format("Moved {} {} {}", from, to, displacedTo));
        }));
        Add(model.Unlocked.Subscribe([this](std::int32_t cell) { lines.push_back(fmt::format("Unlocked {}", cell)); }));
        Add(model.Activated.Subscribe(
            [this](std::int32_t cell) { lines.push_back(fmt::format("Activated {}", cell)); }));
        Add(model.SpawnedFromCell.Subscribe([this](std::int32_t from, const Cells& to) {
            lines.push_back(fmt::format("SpawnedFromCell {} {}", from, Text(to)));
        }));
        Add(model.SpawnedFromScreen.Subscribe([this](Platform::Engine::Vector3 point, std::int32_t to) {
            lines.push_back(fmt::format("SpawnedFromScreen {} {} {} {}", point.x, point.y, point.z, to));
        }));
        Add(model.ReturnedToCell.Subscribe([this](std::int32_t from, std::int32_t to) {
            lines.push_back(fmt::format("ReturnedToCell {} {}", from, to));
        }));
        Add(model.CellUpdated.Subscribe(
            [this](std::int32_t cell) { lines.push_back(fmt::format("CellUpdated {}", cell)); }));
        Add(model.FieldUpdated.Subscribe([this] { lines.push_back("FieldUpdated"); }));
        Add(model.ItemConfigsUpdated.Subscribe([this] { lines.push_back("ItemConfigsUpdated"); }));
        Add(model.ItemsUpdated.Subscribe(
            [this](const Cells& cells) { lines.push_back(fmt::format("ItemsUpdated {}", Text(cells))); }));
        Add(model.ItemCountUpdated.Subscribe([this](const std::string& id, std::int32_t from, std::int32_t to) {
            lines.push_back(fmt::format("ItemCountUpdated {} {} {}", id, from, to));
        }));
    }

    // The lines since the last call.
    Lines Take() { return std::exchange(lines, {}); }

    // Take swaps in an empty vector, so a second call gives just what was raised after the first.
    Lines lines;

private:
    void Add(Platform::Core::Subscription subscription) { _subscriptions.push_back(std::move(subscription)); }
    // Kept for as long as the recorder lives. Declared after `lines`, they are destroyed before
    // the vector their handlers write to.
    std::vector<Platform::Core::Subscription> _subscriptions;
};

class MergeModelTest : public MergeModelFixture {
protected:
    // The catalogue comes before any board, because a board item gets its entry from it. The base
    // constructor has already initialized the model by then.
    MergeModelTest() { Configure(SmallCatalogue); }

    // Applies a board of `size` cells, 6 to a row, from these cells.
    std::shared_ptr<FieldStateMap> Board(FieldStateMap cells, std::int32_t size = 36) {
        // The map is returned as well as applied, so that a test can check it is the same object
        // the model writes to.
        auto map = std::make_shared<FieldStateMap>(std::move(cells));
        model->UpdateState(map, size, 6);
        return map;
    }

    // Needs an applied board and an index on it, since neither is checked here.
    std::shared_ptr<IItemState> Cell(std::size_t index) const { return (*model->Field())[index]; }

    // A missing file gives the single line "no file", so it does not look like a file with an
    // empty list.
    Lines FoundFile() const {
        const auto text = Fablegrove::Testing::ReadStorageFile(MergeModel::FoundItemsFileKey);
        return text ? Platform::Json::Deserialize<Lines>(*text) : Lines{"no file"};
    }
};

// Two items stand on 36 cells, so 34 are free: a locked item takes up a cell although it does not
// count as available.
TEST_F(MergeModelTest, AnAppliedMapIsTheBoardItselfAndCountsOnlyPlainItems) {
    EventRecorder events(*model);
    const auto plain = Item("wood_1");
    const auto locked = Item("wood_1", ItemModifier::Locked);
    const auto map = Board({{0, plain}, {5, locked}});

    EXPECT_EQ(model->FieldState(), map) << "the book's very map";
    EXPECT_EQ(Cell(0), plain);
    EXPECT_EQ(Cell(5), locked);
    EXPECT_EQ(model->GetAvailableCount("wood_1"), 1);
    EXPECT_EQ(model->GetAvailableCount("wood_2"), 0);
    EXPECT_EQ(model->FreeCellsCount(), 34);
    EXPECT_TRUE(model->IsItemFound("wood_1"));
    EXPECT_EQ(FoundFile(), Lines{"wood_1"});
    EXPECT_EQ(model->FieldSize(), 36);
    EXPECT_EQ(model->FieldHeight(), 6);
    EXPECT_EQ(plain->GetConfig()->Id(), "wood_1") << "the entry is attached";
    EXPECT_TRUE(events.Take().empty()) << "the caller announces the board";

    // A change on the board is a change of the map.
    const auto next = Item("wood_2");
    // SetFieldCell writes the cell and the map together. Placing adds the map entry and clearing
    // erases it, instead of leaving a null behind.
    model->SetFieldCell(7, next, true);
    EXPECT_EQ(map->at(7), next);
    model->SetFieldCell(0, nullptr, true);
    EXPECT_FALSE(map->contains(0));
}

TEST_F(MergeModelTest, MapEntriesOffTheBoardOrOutsideTheCatalogueAreNotPlaced) {
    const auto ghost = Item("ghost");
    // Of the four entries just cell 3 gets an item, which leaves 35 free cells. The others show
    // three ways of not being placed: a negative index, an id without an entry, and an index past
    // the last cell, 35.
    const auto map = Board({{-3, Item("wood_1")}, {2, ghost}, {3, Item("wood_2")}, {40, Item("wood_3")}});

    EXPECT_FALSE(map->contains(40)) << "past the board: dropped from the map";
    EXPECT_TRUE(map->contains(-3)) << "negative: kept but never placed";
    EXPECT_EQ(map->at(2), ghost) << "an unknown id stays in the map";
    EXPECT_EQ(Cell(2), nullptr);
    EXPECT_EQ(model->FreeCellsCount(), 35);
    // A single unknown item gives two lines, one for the lookup that failed and one for the state
    // that was left out.
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to find item config: ghost"), 1u);
    EXPECT_EQ(log.Count("Invalid ItemState, no config found for ghost"), 1u);
    // Being found depends on the cell and not on the catalogue: ghost lies on a valid cell and is
    // found, while the two off the board are not.
    EXPECT_TRUE(model->IsItemFound("ghost"));
    EXPECT_FALSE(model->IsItemFound("wood_3"));
    EXPECT_FALSE(model->IsItemFound("wood_1"));
    EXPECT_EQ(model->GetAvailableCount("wood_2"), 1);
}

TEST_F(MergeModelTest, ReplacingTheBoardRecountsWithoutAnnouncingCounts) {
    FieldStateMap five;
    for (std::int32_t i = 0; i < 5; ++i) {
        five[i] = Item("wood_1");
    }
    Board(five);
    ASSERT_EQ(model->GetAvailableCount("wood_1"), 5);
    EventRecorder events(*model);

    // The size changes from 36 to 30 here. Three cells are taken, which leaves 27, but the bubble
    // is not available and wood_2 stays at 0.
    Board({{0, Item("wood_1")}, {29, Item("wood_1")}, {3, Item("wood_2", ItemModifier::Bubble)}}, 30);
    EXPECT_EQ(model->GetAvailableCount("wood_1"), 2);
    EXPECT_EQ(model->GetAvailableCount("wood_2"), 0);
    EXPECT_EQ(model->FreeCellsCount(), 27);

    // The same size again: the old items leave, the new ones come.
    Board({{1, Item("wood_3")}}, 30);
    // The id is no longer on the new board, so its count has to fall from 2 to 0 and must not keep
    // the old value.
    EXPECT_EQ(model->GetAvailableCount("wood_1"), 0);
    EXPECT_EQ(model->GetAvailableCount("wood_3"), 1);
    EXPECT_TRUE(events.Take().empty());
}

// The steps build on one another and their order matters, since a count starts from what earlier
// steps left. The flag passed to SetFieldCell governs the count event; CellCleared is raised even
// without it.
TEST_F(MergeModelTest, EachCellChangeAdjustsTheCountsAndRaisesItsEventsInOrder) {
    Board({});
    EventRecorder events(*model);
    const auto first = Item("wood_1");
    const auto locked = Item("wood_2", ItemModifier::Locked);
    struct Step {
        const char* name;
        std::function<void()> change;
        Lines expected;
    };
    // Follow wood_2: the locked one counts 0, the plain one raises it to 1, and the one placed
    // silently on cell 5 makes it 2, so clearing cell 4 reports 2 to 1. Placing the same object
    // again or clearing an empty cell changes nothing and raises nothing. Lowering a count of 0
    // does raise its event, with 0 on both sides.
    const std::vector<Step> steps = {
        {"place on an empty cell", [&] { model->SetFieldCell(4, first, true); }, {"ItemCountUpdated wood_1 0 1"}},
        {"place the same object again", [&] { model->SetFieldCell(4, first, true); }, {}},
        {"replace it by a locked item", [&] { model->SetFieldCell(4, locked, true); }, {"ItemCountUpdated wood_1 1 0"}},
        {"replace the locked one by a plain one",
         [&] { model->SetFieldCell(4, Item("wood_2"), true); },
         {"ItemCountUpdated wood_2 0 1"}},
        {"place without notifying", [&] { model->SetFieldCell(5, Item("wood_2"), false); }, {}},
        {"clear a plain item",
         [&] { model->SetFieldCell(4, nullptr, true); },
         {"ItemCountUpdated wood_2 2 1", "CellCleared"}},
        {"clear an empty cell", [&] { model->SetFieldCell(4, nullptr, true); }, {}},
        {"clear without notifying", [&] { model->SetFieldCell(5, nullptr, false); }, {"CellCleared"}},
        {"lower a count of 0",
         [&] { model->AdjustAvailableCount("wood_3", -1, true); },
         {"ItemCountUpdated wood_3 0 0"}},
        {"a new configuration", [&] { Configure(SmallCatalogue); }, {"ItemConfigsUpdated"}},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(events.Take(), step.expected) << step.name;
    }
}

TEST_F(MergeModelTest, FoundIdsGrowTheFileOnlyWhenNew) {
    Board({{0, Item("wood_1")}});
    model->SetFieldCell(1, Item("wood_1"), true);
    // A bubble is not available to the player, but its id still counts as found.
    model->SetFieldCell(2, Item("wood_2", ItemModifier::Bubble), true);
    EXPECT_EQ(FoundFile(), (Lines{"wood_1", "wood_2"}));
    EXPECT_EQ(model->FoundItems(), (Lines{"wood_1", "wood_2"}));

    // A new model reads them back, each id once, in the order first seen.
    storage->StoreTextToFile(MergeModel::FoundItemsFileKey, R"(["b","a","b","c"])");
    // A second model on the same storage stands in for the next start of the game; it has no
    // board, so what it knows comes from the file.
    MergeModel reader(storage, clock);
    reader.Initialize();
    EXPECT_EQ(reader.FoundItems(), (Lines{"b", "a", "c"}));
    EXPECT_TRUE(reader.IsItemFound("c"));
    reader.Dispose();

    Common::LocalStorage::ClearLocalFileStorage();
    MergeModel fresh(storage, clock);
    fresh.Initialize();
    // Without a file the list is absent, not empty, so a caller can tell a first start from a list
    // that was stored.
    EXPECT_EQ(fresh.FoundItems(), std::nullopt);
    EXPECT_FALSE(fresh.IsItemFound("wood_1"));
    fresh.Dispose();
}

// A refused item must leave the cell, the map, the counts, the found ids and the events as they
// were. This holds only if the checks come before the first write, because the old item would
// otherwise be gone when the call throws.
TEST_F(MergeModelTest, AnItemTheCatalogueLacksIsRefusedBeforeTheCellChanges) {
    EXPECT_THROW(model->SetFieldCell(0, Item("wood_1"), true), Platform::Core::InvalidOperationException)
        << "no board yet";
    const auto kept = Item("wood_1");
    const auto map = Board({{0, kept}});
    EventRecorder events(*model);

    EXPECT_THROW(model->SetFieldCell(0, Item("ghost"), true), Platform::Core::InvalidOperationException);
    EXPECT_EQ(Cell(0), kept);
    EXPECT_EQ(map->at(0), kept);
    EXPECT_EQ(model->GetAvailableCount("wood_1"), 1);
    EXPECT_FALSE(model->IsItemFound("ghost"));
    EXPECT_TRUE(events.Take().empty());

    // The two indexes just outside a board of 36 cells, whose last cell is 35.
    for (const std::int32_t index : {-1, 36}) {
        EXPECT_THROW(model->SetFieldCell(index, Item("wood_1"), true), Platform::Core::ArgumentOutOfRangeException);
    }
    EXPECT_EQ(model->FreeCellsCount(), 35);
}

TEST_F(MergeModelTest, ABoardOfAnImplausibleSizeIsRefusedAndTheOldBoardStays) {
    const auto map = Board({{0, Item("wood_1")}});
    constexpr std::int32_t Max = MergeModel::MaxFieldSize;
    // Zero, a negative value and one above the limit are tried for the size and for the width,
    // each beside a valid partner, so that a refusal can be put down to one of them. The largest
    // 32-bit value is there as an extreme size.
    const std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {
        {0, 6}, {-36, 6}, {36, 0}, {36, -6}, {Max + 1, 6}, {36, Max + 1}, {std::numeric_limits<std::int32_t>::max(), 6},
    };
    // The map passed here is empty, so a board taken by mistake would show below as a lost item
    // and a different map.
    for (const auto& [size, width] : sizes) {
        EXPECT_THROW(model->UpdateState(std::make_shared<FieldStateMap>(), size, width),
                     Platform::Core::ArgumentOutOfRangeException)
            << size << " by " << width;
    }
    // The separate setters keep the same limits as UpdateState.
    for (const std::int32_t bad : {0, -1, Max + 1}) {
        EXPECT_THROW(model->SetFieldSize(bad), Platform::Core::ArgumentOutOfRangeException) << bad;
        EXPECT_THROW(model->SetFieldWidth(bad), Platform::Core::ArgumentOutOfRangeException) << bad;
    }
    EXPECT_THROW(model->UpdateState(nullptr, 36, 6), Platform::Core::ArgumentNullException);
    EXPECT_EQ(model->FieldState(), map);
    EXPECT_EQ(model->FieldSize(), 36);
    EXPECT_EQ(model->FieldWidth(), 6);
    EXPECT_EQ(model->Field()->size(), 36u);
    EXPECT_EQ(model->GetAvailableCount("wood_1"), 1);

    // The limit itself is allowed for both values. The width then equals the size, which makes a
    // board of a single row.
    model->UpdateState(std::make_shared<FieldStateMap>(), Max, Max);
    EXPECT_EQ(model->FreeCellsCount(), Max) << "the largest board is still taken";
}

// For a, Max + 1 wraps to the lowest 32-bit value and is then raised to 0. For b, 3 is added
// silently and 3 - 5 = -2 becomes 0, so its one event starts from 3. For c, the lowest value added
// to 0 becomes 0 too. There is no board here, and the ids are in no catalogue: adjusting a count
// needs neither.
TEST_F(MergeModelTest, CountsWrapAsThirtyTwoBitSumsAndNeverGoBelowZero) {
    EventRecorder events(*model);
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    model->AdjustAvailableCount("a", Max, true);
    model->AdjustAvailableCount("a", 1, true);
    model->AdjustAvailableCount("b", 3, false);
    model->AdjustAvailableCount("b", -5, true);
    model->AdjustAvailableCount("c", std::numeric_limits<std::int32_t>::min(), true);
    EXPECT_EQ(events.Take(),
              (Lines{fmt::format("ItemCountUpdated a 0 {}", Max), fmt::format("ItemCountUpdated a {} 0", Max),
                     "ItemCountUpdated b 3 0", "ItemCountUpdated c 0 0"}));
    EXPECT_EQ(model->GetAvailableCount("a"), 0);
}

TEST_F(MergeModelTest, EveryNoticeLogsItsLineAndRaisesItsEvent) {
    EventRecorder events(*model);
    struct Case {
        std::function<void()> notify;
        std::string line;
        std::string event;
    };
    // The notices only report; no board is applied here, so the cells they name need not exist.
    // The overload with one target cell reports it as a list of one. For a spawn from the screen
    // the log has just the cell, while the event carries the point too.
    const std::vector<Case> cases = {
        {[&] { model->NotifyCellUpdated(3); }, "NotifyCellUpdated: cellIndex=3", "CellUpdated 3"},
        {[&] { model->NotifyUnlocked(4); }, "NotifyUnlocked: cellIndex=4", "Unlocked 4"},
        {[&] { model->NotifyActivated(5); }, "NotifyActivated: cellIndex=5", "Activated 5"},
        {[&] { model->NotifySpawnedFromCell(1, 2); }, "NotifySpawnedFromCell: fromCellIndex=1, toCellIndexes=[2]",
         "SpawnedFromCell 1 [2]"},
        {[&] {
             model->NotifySpawnedFromCell(1, Cells{2, 8});
         },
         "NotifySpawnedFromCell: fromCellIndex=1, toCellIndexes=[2,8]", "SpawnedFromCell 1 [2,8]"},
        {[&] {
             model->NotifySpawnedFromScreen({10.f, 20.f, 0.f}, 9);
         },
         "NotifySpawnedFromScreen: toCellIndex=9", "SpawnedFromScreen 10 20 0 9"},
        {[&] { model->NotifyReturnedToCell(6, 7); }, "NotifyReturnedToCell: from=6, to=7", "ReturnedToCell 6 7"},
        {[&] { model->NotifyMoved(1, 2, 1); }, "NotifyMoved: from=1, to=2, displacedTo=1", "Moved 1 2 1"},
        {[&] {
             model->NotifyMerged(1, 2, {3, 4}, std::nullopt);
         },
         "NotifyMerged: from=1, to=2, activated=[3,4], extraDrop=null", "Merged 1 2 [3,4] none"},
        {[&] { model->NotifyMerged(1, 2, {}, Cells{7}); }, "NotifyMerged: from=1, to=2, activated=[], extraDrop=[7]",
         "Merged 1 2 [] [7]"},
        {[&] { model->NotifyBoosterApplied(8, 9); }, "NotifyBoosterApplied: from=8, to=9", "BoosterApplied 8 9"},
        {[&] {
             model->NotifyItemsUpdated({0, 5});
         },
         "NotifyItemsUpdated: itemIndexes=[0,5]", "ItemsUpdated [0,5]"},
        {[&] { model->NotifyFieldUpdated(); }, "NotifyFieldUpdated", "FieldUpdated"},
    };
    for (const auto& c : cases) {
        // Clearing the log ties the count of 1 to this notice, and Take does the same for the
        // events.
        log.Clear();
        c.notify();
        EXPECT_EQ(log.Count(ConsoleLevel::Message, c.line), 1u) << c.line;
        EXPECT_EQ(events.Take(), Lines{c.event}) << c.line;
    }
}

TEST_F(MergeModelTest, FreeCellsAreDrawnFromTheAscendingListOfEmptyCells) {
    FieldStateMap full;
    for (std::int32_t i = 0; i < 36; ++i) {
        full[i] = Item("wood_1");
    }
    Board(full);
    std::vector<std::pair<int, int>> draws;
    // Makes a draw function that notes the range it was asked for and gives a fixed answer. The
    // inner lambda copies `answer`, because that parameter is gone once recordDraw returns, while
    // `draws` outlives them both and is held by reference.
    const auto recordDraw = [&](int answer) {
        return [&draws, answer](std::int32_t min, std::int32_t max) {
            draws.emplace_back(min, max);
            return answer;
        };
    };
    EXPECT_EQ(model->GetRandomFreeCell(recordDraw(0)), -1);
    EXPECT_TRUE(draws.empty()) << "a full board draws nothing";

    model->SetFieldCell(20, nullptr, true);
    EXPECT_EQ(model->GetRandomFreeCell(recordDraw(0)), 20);
    // The upper bound is exclusive, so {0, 1} leaves 0 as the one possible answer.
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 1}})) << "one free cell still draws";

    model->SetFieldCell(3, nullptr, true);
    model->SetFieldCell(31, nullptr, true);
    draws.clear();
    EXPECT_EQ(model->FreeCellsCount(), 3);
    // The free cells are now 3, 20 and 31, in that order although 20 was cleared first, so the
    // answer 2 means cell 31.
    EXPECT_EQ(model->GetRandomFreeCell(recordDraw(2)), 31);
    EXPECT_EQ(model->GetRandomFreeCell(recordDraw(0)), 3);
    // With three cells the valid answers are 0 to 2. An answer of 3 is the exclusive bound itself
    // and is refused instead of reading past the list.
    EXPECT_THROW(model->GetRandomFreeCell(recordDraw(3)), Platform::Core::ArgumentOutOfRangeException);

    // Several: each from those left, taken off the list in draw order.
    draws.clear();
    // From 3, 20, 31 the answer 1 takes 20; from 3, 31 the answer 1 takes 31; the last answer, 0,
    // takes 3. Five were asked for, and the result simply ends when the list is empty.
    std::vector<int> answers = {1, 1, 0};
    EXPECT_EQ(model->GetRandomFreeCells(5,
                                        [&](std::int32_t min, std::int32_t max) {
                                            draws.emplace_back(min, max);
                                            // The draw has been recorded by now, so the size less
                                            // one is the index of the current draw.
                                            return answers[draws.size() - 1];
                                        }),
              (Cells{20, 31, 3}));
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}}));
    // Cells 3, 20 and 31 are still empty on the board. Taking them reserves them, so that several
    // spawns in a row do not land on the same cell.
    EXPECT_EQ(model->GetRandomFreeCell(recordDraw(0)), -1) << "the cells taken are off the list";

    // A cell filled again makes the list be built anew.
    model->SetFieldCell(3, Item("wood_1"), true);
    // The new list comes from the board itself: 20 and 31 were taken but not filled, so they are
    // back, and 3 now holds an item.
    EXPECT_EQ(model->FreeCellsCount(), 2);
    // Without a draw function the engine's own random numbers decide, so either free cell is
    // right.
    const std::int32_t engineDrawn = model->GetRandomFreeCell();
    EXPECT_TRUE(engineDrawn == 20 || engineDrawn == 31) << engineDrawn;
}

TEST_F(MergeModelTest, WhichDragsMerge) {
    // Cell 9 is left out on purpose and serves as the empty cell in the cases below.
    Board({{0, Item("wood_1")},
           {1, Item("wood_1", ItemModifier::Locked)},
           {2, Item("wood_3")},
           {3, Item("wood_3")},
           {4, Item("wood_2")},
           {5, Item("wood_1", ItemModifier::Bubble)},
           {6, Item("wood_1", ItemModifier::Blocker)},
           {7, Item("multiplier")},
           {8, Item("wood_1")}});
    // A drag has two separate obstacles: `notMovable` speaks of the dragged item alone, and
    // `notMergeable` of either one. Both can be false without a merge, when there is just no rule
    // for the pair.
    struct Case {
        const char* name;
        std::int32_t from;
        std::int32_t to; // 9: an empty cell
        bool merges;
        bool notMovable;
        bool notMergeable;
        const char* result;
    };
    // Locked items show that the direction counts: a plain item merges onto its locked twin, but
    // the locked one cannot be dragged. A bubble can be moved yet not merged, and a blocker can do
    // neither. An empty source cell sets both flags, an empty target just the second.
    const std::vector<Case> cases = {
        {"twins", 0, 8, true, false, false, "wood_2"},
        {"plain onto its locked twin", 0, 1, true, false, false, "wood_2"},
        {"locked onto its plain twin", 1, 0, false, true, false, ""},
        {"last tier: no rule", 2, 3, false, false, false, ""},
        {"different ids", 0, 4, false, false, false, ""},
        {"onto an empty cell", 0, 9, false, false, true, ""},
        {"a bubble", 5, 0, false, false, true, ""},
        {"onto a bubble", 0, 5, false, false, true, ""},
        {"onto a blocker", 0, 6, false, false, true, ""},
        {"a blocker", 6, 0, false, true, true, ""},
        {"a booster", 7, 0, false, false, true, ""},
        {"from an empty cell", 9, 0, false, true, true, ""},
    };
    for (const auto& c : cases) {
        std::shared_ptr<MergeRule> rule;
        // The flags start as the opposite of what is expected, so a call that left one of them
        // unwritten would fail the case.
        bool notMovable = !c.notMovable;
        bool notMergeable = !c.notMergeable;
        const auto from = Cell(static_cast<std::size_t>(c.from));
        const auto to = Cell(static_cast<std::size_t>(c.to));
        EXPECT_EQ(model->CanBeMerged(from.get(), to.get(), rule, notMovable, notMergeable), c.merges) << c.name;
        EXPECT_EQ(notMovable, c.notMovable) << c.name;
        EXPECT_EQ(notMergeable, c.notMergeable) << c.name;
        // The rule is handed out only for a merge; an empty result means the pointer stayed null.
        EXPECT_EQ(rule ? rule->Result()->Id() : "", c.result) << c.name;
        // The overload that takes cell indexes must agree with the one that takes items.
        EXPECT_EQ(model->CanBeMerged(c.from, c.to), c.merges) << c.name;
    }
    // An index off the board on either side means no merge, not an exception.
    EXPECT_FALSE(model->CanBeMerged(-1, 0));
    EXPECT_FALSE(model->CanBeMerged(0, 36));
}

TEST_F(MergeModelTest, EnoughItemsSumsThePriceOfEachIdWithoutWrapping) {
    Board({{0, Item("wood_1")},
           {1, Item("wood_1")},
           {2, Item("wood_1")},
           {3, Item("wood_2")},
           {4, Item("wood_2", ItemModifier::Locked)}});
    constexpr int Max = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::vector<std::pair<const char*, int>> price;
        bool enough;
    };
    // The board has three available wood_1 and one available wood_2. Asking for wood_1 as 2 + 1
    // fits and as 2 + 2 = 4 does not, although each part alone would. In the last row Max + 2
    // would wrap to -2147483647 in 32 bits, which is below 3 and would pass as affordable. An
    // empty price is met by any board.
    const std::vector<Case> cases = {
        {{}, true},
        {{{"wood_1", 2}, {"wood_1", 1}}, true},
        {{{"wood_1", 2}, {"wood_1", 2}}, false},
        {{{"wood_2", 1}}, true},
        {{{"wood_2", 2}}, false}, // the locked one is not the player's
        {{{"wood_1", 1}, {"wood_3", 1}}, false},
        {{{"wood_1", Max}, {"wood_1", 2}}, false},
    };
    // The entries go in as listed, with repeated ids left apart, because adding them up is the
    // model's task.
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ItemValue>> price;
        for (const auto& [id, count] : c.price) {
            price.push_back(std::make_shared<ItemValue>(id, count));
        }
        EXPECT_EQ(model->HaveEnoughItems(price), c.enough) << ::testing::PrintToString(c.price);
    }
}

TEST_F(MergeModelTest, ARandomCatalogueItemAndTheActiveChains) {
    // No board is applied: the item is drawn from the catalogue and comes with its entry already
    // attached.
    const auto item = model->GetRandomItem();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetConfig(), nullptr);
    EXPECT_EQ(item->Id(), item->GetConfig()->Id());
    EXPECT_EQ(model->ActiveGroups().size(), 0u);

    const auto config = Testing::ReadMergeConfig(SmallCatalogue);
    std::vector<std::shared_ptr<ItemGroup>> groups = *config->ItemGroups();
    model->SetActiveItemGroups(groups);
    // Emptying the caller's vector must not reach the model.
    groups.clear();
    ASSERT_EQ(model->ActiveGroups().size(), 1u) << "a copy of the list";
    EXPECT_EQ(model->ActiveGroups()[0]->Id(), "wood");

    // With an empty catalogue there is nothing to draw, and callers get null instead of an
    // exception.
    model->UpdateConfig(Testing::CatalogueOf({}));
    EXPECT_EQ(model->GetRandomItem(), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge
