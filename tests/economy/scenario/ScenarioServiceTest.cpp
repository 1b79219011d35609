/*
 * Checks what the operation log writes, which seed it draws from and what survives a board
 * replacement. Each recorded operation takes the next id, and its effective seed is the log-in's
 * seed plus that id; the random draws made before an operation come from that same seed. The tests
 * rebuild the expected draws with their own std::mt19937, so they pin the generator, the number of
 * outputs used and the way an output is mapped to a range. Sending runs in the background, so
 * tests wait for it wherever the split between sent and unsent operations matters.
 */
#include "economy/scenario/ScenarioService.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/scenario/ScenarioServiceFixture.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario::Testing {
namespace {

using Merge::ItemModifier;
using Network::Testing::Reply;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Json::JsonValue;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

// Records one operation of each kind and compares its payload as text, so key order and left-out
// keys count as well as values. Cells 3 and 7 stay empty on purpose: a merge reads its result from
// the target cell, while a sale and a use describe the item passed in.
TEST_F(ScenarioServiceTest, EveryOperationTypeIsWrittenAsTheServerReadsIt) {
    Begin(1000);
    Place(0, "flower_2");
    Place(4, "flower_2");
    Place(9, "flower_1");
    Place(10, "bramble", ItemModifier::Blocker, 0);
    Place(11, "flower_1", ItemModifier::Locked, 2);
    auto bubble = MakeItem("flower_1", ItemModifier::Bubble, 1);
    // A set time is written with its zone, as 2026-03-01T11:00:00Z, while items without one carry
    // the default 0001-01-01T00:00:00.
    bubble->SetActivationTime(DateTime(2026, 3, 1, 11, 0, 0, DateTimeKind::Utc));
    model->SetFieldCell(12, bubble, false);
    auto sold = MakeItem("flower_1", ItemModifier::Locked, 3);
    sold->SetActivationTime(DateTime(2026, 2, 1, 8, 0, 0, DateTimeKind::Utc));

    auto inventory = container.Resolve<Inventory::IInventoryScenarioService>();
    auto machine = container.Resolve<DropMachine::IDropMachineNetworkService>();
    struct Case {
        const char* name;
        std::function<void()> record;
        const char* type;
        std::string payload;
    };
    // Pairs that differ in one argument show which keys are optional. No extra cells gives an
    // empty affected list for a merge but no such key for a booster, quest 0 leaves out questId,
    // and a drop names its source as 1 for the bag, 2 for the debug panel and not at all for the
    // machine.
    const std::vector<Case> cases = {
        {"a merge with an extra drop next to a blocker", [&] { boardLog->Merge(3, 4, Cells{9}, {10}); }, "merge",
         R"({"from":3,"to":4,"result":[)" + Result("flower_2", "none", 0, 4) + "," + Result("flower_1", "none", 0, 9) +
             R"(],"affected":[)" + Result("bramble", "blocker", 0, 10) + "]}"},
        {"a merge with nothing else", [&] { boardLog->Merge(3, 4, std::nullopt, {}); }, "merge",
         R"({"from":3,"to":4,"result":[)" + Result("flower_2", "none", 0, 4) + R"(],"affected":[]})"},
        {"a booster that names its cells",
         [&] {
             boardLog->Apply(3, 4, Cells{4, 11});
         },
         "apply",
         R"({"from":3,"to":4,"affected":[)" + Result("flower_2", "none", 0, 4) + "," +
             Result("flower_1", "locked", 2, 11) + "]}"},
        {"a booster that names none", [&] { boardLog->Apply(3, 4, std::nullopt); }, "apply", R"({"from":3,"to":4})"},
        {"a move from cell 0", [&] { boardLog->Move(0, 5); }, "move", R"({"from":0,"to":5})"},
        {"a sale, from the sold item", [&] { boardLog->Sell(7, *sold); }, "sell",
         R"({"from":7,"result":[)" + Result("flower_1", "locked", 0, 7, "2026-02-01T08:00:00Z") + "]}"},
        {"an unlock, from the board", [&] { boardLog->Unlock(11); }, "unlock",
         R"({"from":11,"result":[)" + Result("flower_1", "locked", 2, 11) + "]}"},
        {"a use, from the used item", [&] { boardLog->Use(7, *MakeItem("tonic")); }, "use",
         R"({"from":7,"result":[)" + Result("tonic", "none", 0, 7) + "]}"},
        {"a bubble opening", [&] { boardLog->Activate(12, std::nullopt); }, "activate", R"({"from":12})"},
        {"a bubble opening with extra drops", [&] { boardLog->Activate(12, Cells{9}); }, "activate",
         R"({"from":12,"result":[)" + Result("flower_1", "bubble", 1, 12, "2026-03-01T11:00:00Z") + "," +
             Result("flower_1", "none", 0, 9) + "]}"},
        {"a drop from the machine", [&] { machine->Drop(9); }, "drop",
         R"({"result":[)" + Result("flower_1", "none", 0, 9) + "]}"},
        {"a drop from the bag", [&] { inventory->Drop(9); }, "drop",
         R"({"result":[)" + Result("flower_1", "none", 0, 9) + R"(],"source":1})"},
        {"a drop from the debug panel", [&] { boardLog->Drop(9); }, "drop",
         R"({"result":[)" + Result("flower_1", "none", 0, 9) + R"(],"source":2})"},
        {"a delivery to quest 0", [&] { scenario->ProgressQuest(0, 9, "flower_1", {}, {}); }, "fillTarget",
         R"({"from":9,"goalItemId":"flower_1"})"},
        {"a delivery to quest 7", [&] { scenario->ProgressQuest(7, 9, "flower_1", {}, {}); }, "fillTarget",
         R"({"from":9,"questId":7,"goalItemId":"flower_1"})"},
        {"a bonus-level launch", [&] { scenario->LaunchGameBonusLevelAsync("potions", 2, "potions", {}).Forget(); },
         "use", R"({"from":2,"itemId":"potions"})"},
    };
    // Follows the ids the log gives out, so every case must record exactly one operation. The
    // third case has id 3 and effective seed 1003.
    int id = 0;
    for (const auto& c : cases) {
        // The buffer is read straight after the call, so even the bonus-level launch, whose task
        // is not awaited, has to record before it returns.
        c.record();
        ++id;
        ASSERT_FALSE(scenario->Buffer().empty()) << c.name;
        const auto written = Platform::Json::ToJson(scenario->Buffer().back());
        EXPECT_EQ(written["type"], c.type) << c.name;
        EXPECT_EQ(Platform::Json::Dump(written["payload"]), c.payload) << c.name;
        EXPECT_EQ(written["id"], id) << c.name;
        EXPECT_EQ(written["effectiveSeed"], 1000 + id) << c.name;
        // Lets the send finish before the next case records.
        WaitWhileSending();
    }
    EXPECT_EQ(Platform::Json::Serialize(
                  ScenarioOperation{.Id = 1, .Type = "move", .TS = Start, .Payload = {}, .EffectiveSeed = 1001}),
              R"({"id":1,"type":"move","ts":"2026-03-01T12:00:00Z","payload":{},"effectiveSeed":1001})");

    // What went to the server is what was recorded.
    const auto sent = Sent();
    // The list must hold a request before front() is used on it.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front()["scenario"][0]["payload"], Platform::Json::Parse(cases[0].payload));
    EXPECT_EQ(sent.front()["scenario"][0]["ts"], "2026-03-01T12:00:00Z");
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

// The board is empty, so neither the cell to unlock nor the merge target has an item. The
// exception must come before an id is taken: a used-up id would shift the seed of every later
// operation.
TEST_F(ScenarioServiceTest, AnOperationWithoutItsItemOnTheBoardRecordsNothing) {
    Begin(1000);
    EXPECT_THROW(boardLog->Unlock(3), Platform::Core::InvalidOperationException);
    EXPECT_THROW(boardLog->Merge(3, 40, std::nullopt, {}), Platform::Core::InvalidOperationException);
    EXPECT_TRUE(scenario->Buffer().empty());
    EXPECT_EQ(scenario->NextOperationId(), 1);
}

TEST_F(ScenarioServiceTest, EachOperationDrawsFromItsOwnSeed) {
    // Checks three draws in a row against one reference generator, so each draw must use exactly
    // one output. The upper bound is exclusive: for 5 to 8 an output of 10 gives 5 + 10 % 3 = 6.
    const auto expectDraws = [&](std::uint32_t seed, const char* after) {
        std::mt19937 reference(seed);
        for (const auto& [min, max] :
             {std::pair{0, 36}, std::pair{5, 8}, std::pair{0, std::numeric_limits<int>::max()}}) {
            const auto expected = min + static_cast<int>(reference() % static_cast<std::uint32_t>(max - min));
            EXPECT_EQ(scenario->GetRandomRange(min, max), expected) << after << " [" << min << ", " << max << ")";
        }
    };
    Begin(1000, {{0, MakeItem("flower_1")}});
    expectDraws(1001, "the board replacement seeds with the first id");
    RecordMove(0, 1);
    expectDraws(1002, "the first operation reseeds with the second id");
    // Recorded without any draw before it, this move takes id 2 and the next one id 3, so the
    // draws that follow use 1000 + 4.
    boardLog->Move(1, 1);
    RecordMove(1, 2);
    expectDraws(1004, "an operation that draws nothing still takes its id");
    const auto& buffer = scenario->Buffer();
    ASSERT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer[0].Id, 1);
    EXPECT_EQ(buffer[0].EffectiveSeed, 1001);
    // An operation carries the seed of the draws made before it, hence 1003 for id 3, although the
    // generator has already moved on to 1004.
    EXPECT_EQ(buffer[2].EffectiveSeed, 1003);

    // The seed plus the id wraps round as a 32-bit sum.
    WaitWhileSending();
    // Setting the seed starts the ids at 1 again, so the sum is 2147483647 + 1. That is 0x80000000
    // for the generator and the lowest 32-bit integer in the operation.
    Begin(std::numeric_limits<std::int32_t>::max(), {{0, MakeItem("flower_1")}});
    expectDraws(0x80000000u, "a seed at the top");
    boardLog->Drop(0);
    EXPECT_EQ(scenario->Buffer().back().EffectiveSeed, std::numeric_limits<std::int32_t>::min());
}

// With no board set yet, the seed alone must prepare the generator with 1000 + 1, the value a
// first board replacement would use too.
TEST_F(ScenarioServiceTest, ADrawBeforeAnyBoardComesFromTheSeedTheNextResetUses) {
    scenario->SetSeed(1000);
    std::mt19937 reference(1001);
    EXPECT_EQ(scenario->GetRandomRange(0, 1000), static_cast<int>(reference() % 1000u));
}

TEST_F(ScenarioServiceTest, AnEmptyOrNegativeRangeThrowsWithoutDrawing) {
    Begin(1000);
    EXPECT_THROW(scenario->GetRandomRange(-1, 5), Platform::Core::ArgumentOutOfRangeException);
    EXPECT_THROW(scenario->GetRandomRange(3, 3), Platform::Core::ArgumentOutOfRangeException);
    EXPECT_THROW(scenario->GetRandomRange(4, 3), Platform::Core::ArgumentOutOfRangeException);
    std::mt19937 reference(1001);
    // The result can only be 0, yet the draw still consumes an output, which is why the reference
    // is stepped once by hand below. The three rejected calls consumed none.
    EXPECT_EQ(scenario->GetRandomRange(0, 1), 0);
    reference();
    EXPECT_EQ(scenario->GetRandomRange(0, 100), static_cast<int>(reference() % 100u)) << "(0, 1) used one output";
    // The count is 2, so rejected ranges are not counted as draws.
    EXPECT_TRUE(log.Contains("GetRandomRange: randomCallsCount=2, min=0, max=100"));

    // Draws that no operation followed are reported when the board goes.
    ReplaceBoard(*model, {});
    EXPECT_EQ(log.Count("Field updated while operation is in progress, randomCallsCount=2"), 1u);
}

TEST_F(ScenarioServiceTest, ABoardReplacementDropsTheUnsentOperationsAndGivesTheirIdsOutAgain) {
    Begin(1000, {{0, MakeItem("flower_1")}});
    for (int i = 0; i < 3; ++i) {
        RecordMove(i, i + 1);
    }
    // Operations 1 to 3 are sent and leave the buffer here. The two moves that follow take ids 4
    // and 5 and are still waiting when the board is replaced.
    WaitWhileSending();
    RecordMove(3, 4);
    RecordMove(4, 5);
    ASSERT_EQ(scenario->NextOperationId(), 6);

    ReplaceBoard(*model, {{7, MakeItem("flower_2")}});
    EXPECT_EQ(log.Count("Field updated while buffer is not empty, dropping 2 operations"), 1u);
    EXPECT_TRUE(scenario->Buffer().empty());
    // Ids continue after the last sent operation, so the next one is 4 and the draws come from
    // 1000 + 4.
    std::mt19937 reference(1004);
    EXPECT_EQ(scenario->GetRandomRange(0, 50), static_cast<int>(reference() % 50u));
    RecordMove(7, 8);
    EXPECT_EQ(scenario->Buffer().back().Id, 4);

    // The log-in's seed drops what waits and starts the ids again; the next board reseeds with seed + 1.
    scenario->SetSeed(77);
    EXPECT_EQ(log.Count("Setting seed while buffer is not empty, dropping 1 operations"), 1u);
    EXPECT_TRUE(scenario->Buffer().empty());
    ReplaceBoard(*model, {});
    // Still the one message from the first replacement: SetSeed had already emptied the buffer, so
    // this replacement had nothing to drop.
    EXPECT_EQ(log.Count("Field updated while buffer is not empty"), 1u);
    std::mt19937 afterLogIn(78);
    EXPECT_EQ(scenario->GetRandomRange(0, 50), static_cast<int>(afterLogIn() % 50u));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Scenario::Testing
