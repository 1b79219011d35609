// The drop machine on a real board: its price, its two draws and their order, the keeper's weights, the
// record and the flight.
#include "tests/economy/merge/BoardServicesFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace Quillmoor::Fablegrove::DropMachine::Testing {
namespace {

using Balance::CurrencyType;
using Merge::Testing::Journal;

// Drives the drop machine through the board services of the base fixture. The random source is
// scripted and the journal lists draws and recorded drops in order, so a test can check both which
// numbers were asked for and when.
class DropMachineTest : public Merge::Testing::BoardServicesTest {
protected:
    // Sets up the machine for one test. A price of 0 switches it off, and no variants at all is a
    // different case from an empty list: the first stops the drop before the price is taken, the
    // second after it.
    void Machine(std::int64_t price, std::optional<std::string> variants) {
        DropMachineConfig config;
        config.EnergyPrice = price;
        machineModel->SetDropMachineConfig(config);
        machine->SetDropVariants(variants ? std::optional(Platform::Json::Deserialize<Merge::ItemDropVariantList>(*variants))
                                          : std::nullopt);
    }
    // Steps frames until the drop ends, at most 120, so a drop that hangs fails the assertion
    // instead of blocking the run. A drop refused for lack of energy, variants or room also has to
    // complete successfully.
    void Drop(float delay = 0.f) {
        auto drop = machine->DropItemsAsync({}, delay, {});
        for (int frame = 0; frame < 120 && !drop.IsCompleted(); ++frame) {
            Step();
        }
        ASSERT_TRUE(drop.IsCompletedSuccessfully());
    }
    std::int64_t Energy() { return balance->GetCurrencyValue(CurrencyType::Energy); }
};

// Two equal weights, so the pick is drawn out of 5 + 5 = 10. The second variant comes with a
// modifier but no level.
constexpr const char* FiveAndFive =
    R"([{"weight": 5, "dropState": {"id": "flower_1"}}, {"weight": 5, "dropState": {"id": "stone_1", "modifier": "bubble"}}])";

// The pick draws first from [0, 10): 0 to 5 take the first variant, whose running sum 5 is at least the
// draw; 6 to 9 the second. Then the cell is drawn among the free ones in ascending order.
TEST_F(DropMachineTest, ADropPicksTheVariantFirstAndThenTheCell) {
    Machine(2, FiveAndFive);
    // Takes one of the 36 cells, so the cell draw has 35 to choose from and index 1 is cell 2, not
    // cell 1.
    Place(0, "stone_3");
    const std::vector<std::tuple<int, const char*>> cases = {{0, "flower_1"}, {5, "flower_1"}, {6, "stone_1 (Bubble)"},
                                                             {9, "stone_1 (Bubble)"}};
    auto energy = Energy();
    for (const auto& [r, dropped] : cases) {
        SCOPED_TRACE(r);
        journal.clear();
        // The two numbers answer the draws in order: the variant first, then the cell.
        random->script = {r, 1};
        Drop();
        EXPECT_EQ(journal, (Journal{"draw 0 10 -> " + std::to_string(r), "draw 0 35 -> 1", "drop 2"}))
            << "the second of the free cells 1 to 35";
        EXPECT_EQ(At(2), dropped);
        // Lowers the expected energy as it compares, so the price of 2 is checked for each drop in
        // turn.
        EXPECT_EQ(Energy(), energy -= 2);
        // Frees the cell again, so the next case also draws among 35 cells.
        model->SetFieldCell(2, nullptr, false);
    }
}

TEST_F(DropMachineTest, AMachineThatIsOffOrHasNoVariantsOrNoRoomSpendsAndDrawsNothing) {
    const auto energy = Energy();
    // Each pair lacks one condition: a price of 0 with variants, then a price of 3 without them.
    for (const auto& [price, variants] :
         std::vector<std::tuple<int, std::optional<std::string>>>{{0, FiveAndFive}, {3, std::nullopt}}) {
        Machine(price, variants);
        Drop();
    }
    Machine(3, FiveAndFive);
    // Fills the whole board, so the machine is on and has variants but no room to drop into.
    for (std::int32_t cell = 0; cell < 36; ++cell) {
        Place(cell, "stone_3");
    }
    Drop();
    EXPECT_EQ(Energy(), energy);
    EXPECT_TRUE(journal.empty());
}

// With nothing that can drop after the price was taken, the price comes back: nothing is recorded, so the
// server never charges it.
TEST_F(DropMachineTest, ADropThatCannotPickAnythingGivesTheEnergyBack) {
    const auto energy = Energy();
    // An empty list gets past the check for missing variants, so the price is taken and has to be
    // given back.
    Machine(3, "[]");
    Drop();
    Machine(3, FiveAndFive);
    // The rule names no variant, so it applies to both, and the negative factor leaves neither
    // with a positive weight.
    keeper->SetFieldKeeperConfig(std::make_shared<FieldKeeper::FieldKeeperConfig>(
        Platform::Json::Deserialize<FieldKeeper::FieldKeeperConfig>(
            R"({"rules":[{"locationFilter":"dropMachine","effect":{"type":"AdjustWeightByFactor","weightFactor":-10}}]})")));
    Drop();
    EXPECT_EQ(Energy(), energy);
    EXPECT_TRUE(journal.empty()) << "no positive weight: no draw";
    EXPECT_EQ(Census().size(), 0u);
}

TEST_F(DropMachineTest, AShortBalanceDropsNothing) {
    // A price above the energy held: the drop ends before the first draw, and no item reaches the
    // board.
    Machine(500, FiveAndFive);
    Drop();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Census().size(), 0u);
}

// The factor is a percentage: 300 turns the weight of flower_1 from 5 into 15, so the pick is
// drawn out of 15 + 5 = 20. A draw of 19 lies past the running sum of 15 and takes the stone, so
// the total shows that the keeper ran before the pick.
TEST_F(DropMachineTest, TheKeeperReweighsTheMachinesVariantsBeforeThePick) {
    Machine(1, FiveAndFive);
    keeper->SetFieldKeeperConfig(std::make_shared<FieldKeeper::FieldKeeperConfig>(
        Platform::Json::Deserialize<FieldKeeper::FieldKeeperConfig>(
            R"({"rules":[{"dropVariantFilter":{"id":"flower_1"},"condition":{},
                          "effect":{"type":"AdjustWeightByFactor","weightFactor":300}}]})")));
    // Scripts the pick alone; the cell is not checked, so its draw is left to the random source's
    // own answer.
    random->script = {19};
    Drop();
    EXPECT_EQ(journal.front(), "draw 0 20 -> 19");
    EXPECT_EQ(Census(), (std::map<std::string, int>{{"stone_1 (Bubble)", 1}}));
}

TEST_F(DropMachineTest, TheDropReportsItsItemAfterTheFlight) {
    Machine(4, R"([{"weight": 1, "dropState": {"id": "bramble", "modifier": "blocker", "modifierLevel": 2}}])");
    std::vector<Merge::Testing::Cells> flights;
    auto flight = board->SpawnedFromScreenAsync.Subscribe(
        [&](Merge::IMergeService::ScreenPath, Merge::Testing::Cells cells, Platform::Tasks::CancellationToken) {
            flights.push_back(cells);
            return Platform::Tasks::CompletedTask();
        });
    // Started directly rather than through Drop, because the test has to look after the first
    // frame, while the delay is still running.
    auto drop = machine->DropItemsAsync({}, 0.5f, {});
    Step();
    EXPECT_TRUE(flights.empty()) << "the flight waits half a second";
    for (int frame = 0; frame < 60 && !drop.IsCompleted(); ++frame) {
        Step();
    }
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0], (Merge::Testing::Cells{0}));
    const auto& dropped = LastEvent("ItemDropped");
    // The change is the price with a minus sign, since the drop spends it.
    EXPECT_EQ(dropped.at("EnergyDelta").ToText(), "-4");
    // The property is present but holds no value; a missing one would make at throw.
    EXPECT_FALSE(dropped.at("Energy").HasValue());
    EXPECT_EQ(dropped.at("Item1").ToText(), "bramble");
    EXPECT_EQ(dropped.at("Modifier1").ToText(), "Blocker");
    EXPECT_EQ(dropped.at("ModifierLevel").ToText(), "2");

    Machine(4, FiveAndFive);
    Drop();
    // A dropped item without a modifier level leaves the property out instead of reporting 0.
    EXPECT_FALSE(LastEvent("ItemDropped").contains("ModifierLevel"));
}

// The item is placed and recorded before the flight starts, so a failed flight cannot undo it. The
// failure is logged, the cell is announced through ItemsUpdated so that it gets drawn without the
// flight, and the drop still completes successfully, as Drop asserts.
TEST_F(DropMachineTest, AFailedFlightLeavesTheItemRecordedAndRedrawsItsCell) {
    Machine(1, FiveAndFive);
    auto flight = board->SpawnedFromScreenAsync.Subscribe(
        [](Merge::IMergeService::ScreenPath, Merge::Testing::Cells, Platform::Tasks::CancellationToken) {
            return Platform::Tasks::Task<>::FromException(std::make_exception_ptr(std::runtime_error("no view")));
        });
    std::vector<Merge::Testing::Cells> redrawn;
    auto updates = model->ItemsUpdated.Subscribe([&](const Merge::Testing::Cells& cells) { redrawn.push_back(cells); });
    Drop();
    EXPECT_EQ(Records(), (std::vector<std::string>{"drop 0"}));
    EXPECT_EQ(At(0), "flower_1");
    EXPECT_EQ(redrawn, (std::vector<Merge::Testing::Cells>{{0}}));
    EXPECT_EQ(log.Count("no view"), 1u);
    EXPECT_EQ(EventNames(), std::vector<std::string>{}) << "no ItemDropped for a drop that failed on its way";
}

// Chains are listed in the order in which the variants first name them. stone_2 brings in stone,
// so the later stone_1 adds nothing; tonic, the unknown id and the variant without an item add no
// chain.
TEST_F(DropMachineTest, TheVariantsChainsBecomeTheBoardsActiveChainsEachOnce) {
    Machine(1, R"([{"weight": 1, "dropState": {"id": "stone_2"}}, {"weight": 1, "dropState": {"id": "tonic"}},
                   {"weight": 1, "dropState": {"id": "flower_1"}}, {"weight": 1, "dropState": {"id": "stone_1"}},
                   {"weight": 1, "dropState": {"id": "unknown"}}, {"weight": 1}])");
    std::vector<std::string> chains;
    for (const auto& group : model->ActiveGroups()) {
        chains.push_back(group->Id());
    }
    EXPECT_EQ(chains, (std::vector<std::string>{"stone", "flower"}));
}

} // namespace
} // namespace Quillmoor::Fablegrove::DropMachine::Testing
