// The server's board, checked with plain requests: the configuration the log-in hands out, and how the
// validation answers batches made by hand, clean ones and ones that go another way.
#include "tests/tools/LocalServerProcess.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer::Testing {
namespace {

using nlohmann::json;

// Malformed JSON makes parse throw, which fails the test that asked for the file.
json ReadJson(const std::filesystem::path& path) {
    return json::parse(ReadTextFile(path));
}

// The test book of tests/tools/assets/server/books.json.
const json& TestBook() {
    // Read once and kept for the whole run, so the returned reference stays valid. The first book
    // is copied out before the parsed document is destroyed.
    static const json book = ReadJson(LocalServerProcess::TestAssets() / "server/books.json")["books"][0];
    return book;
}

// Gives each test a server of its own and a logged-in player, without the game's client.
// Operation, Entry, With and Without build the batches and boards by hand, and Validate sends
// them.
class ServerBoardTest : public ::testing::Test {
protected:
    // Every operation needs the seed and every validation the token, so both are taken from the
    // one log-in reply.
    ServerBoardTest() {
        logIn = client.Send("POST", "/login", R"({"deviceId":"device-1"})").Json();
        token = logIn["token"].get<std::string>();
        seed = logIn["seed"].get<std::int32_t>();
    }

    // An operation as the game records it, seeded from the player's board seed.
    json Operation(int id, const char* type, json payload) const {
        // The sum is made in unsigned arithmetic, where overflow wraps, since signed overflow is
        // undefined. A seed of 2147483647 with id 1 becomes -2147483648.
        const auto effectiveSeed =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + static_cast<std::uint32_t>(id));
        return json{{"id", id},
                    {"type", type},
                    {"ts", "2026-03-01T12:00:00Z"},
                    {"payload", std::move(payload)},
                    {"effectiveSeed", effectiveSeed}};
    }
    // Returns the answer whatever its status, since many callers expect a refusal. The server
    // compares startField with the board it holds, replays the scenario on it and compares the
    // outcome with endField.
    Answer Validate(const json& startField, const json& endField, const json& scenario) const {
        return client.Send("PATCH", "/merge/validate",
                           json{{"startField", startField}, {"endField", endField}, {"scenario", scenario}}.dump(),
                           token);
    }
    // The defaults describe an item without a modifier, at level 0. Unlike an item on a board,
    // which is found by its cell key, an entry names its cell itself.
    static json Entry(const char* id, int position, const char* modifier = "none", int level = 0) {
        return json{{"id", id},
                    {"modifier", modifier},
                    {"modifierLevel", level},
                    {"activationTime", "0001-01-01T00:00:00"},
                    {"position", position}};
    }
    // Takes the board by value, so the caller's copy stays as it was. Cells are keyed by their
    // number as text, such as "3", and an item already on the cell is replaced.
    static json With(json board, int cell, json item) {
        board[std::to_string(cell)] = std::move(item);
        return board;
    }
    // An empty cell has no key at all, so the key is erased rather than set to null; erasing an
    // absent one changes nothing.
    static json Without(json board, int cell) {
        board.erase(std::to_string(cell));
        return board;
    }

    // Declared before the client, which needs the port of the running server.
    LocalServerProcess server;
    PlainClient client{server.Port()};
    json logIn;
    std::string token;
    std::int32_t seed = 0;
    // The board the server holds for a new player, so the first batch of a test must start from
    // it.
    const json start = TestBook()["mergeState"];
};

TEST_F(ServerBoardTest, TheLogInCarriesTheBoardConfiguration) {
    EXPECT_EQ(logIn["mergeConfig"], ReadJson(LocalServerProcess::TestAssets() / "board/merge_config.json"));

    // A second process with the game's own assets runs beside the fixture's, so the check covers
    // both sets of data. The comparison is of parsed JSON, so layout and key order do not matter.
    LocalServerProcess game({}, LocalServerProcess::GameAssets());
    const auto gameLogIn = PlainClient(game.Port()).Send("POST", "/login", R"({"deviceId":"device-1"})");
    ASSERT_EQ(gameLogIn.status, 200) << game.Output();
    EXPECT_EQ(gameLogIn.Json()["mergeConfig"], ReadJson(LocalServerProcess::GameAssets() / "board/merge_config.json"));
}

TEST_F(ServerBoardTest, AMachineDropReplaysFromItsOwnSeedAndTheEndBoardIsHeldFromThenOn) {
    // The test book's machine: flower_1 5, stone_1 4, tonic 1, potions 1 (and flower_4 0), for 1 energy.
    std::mt19937 draws(static_cast<std::uint32_t>(seed) + 1u);
    // The generator above is seeded with the seed plus the operation's id of 1. The item is drawn
    // first and the cell second; the other order would give another end board.
    const auto r = draws() % 11u;
    // The draw goes to the first item whose running sum of weights (5, 9, 10, 11) is not below it:
    // 5 still gives flower_1, 6 gives stone_1 and 10 gives tonic.
    const char* dropped = r <= 5 ? "flower_1" : r <= 9 ? "stone_1" : r <= 10 ? "tonic" : "potions";
    // The second draw is an index into this list, so the free cells must stand in ascending order,
    // as the replay has them.
    std::vector<int> free;
    for (int cell = 0; cell < 36; ++cell) {
        if (!start.contains(std::to_string(cell))) {
            free.push_back(cell);
        }
    }
    const int cell = free[draws() % free.size()];
    // The charges stand in the end board only, not in the operation's entry, so the reply shows
    // whether the server keeps the client's board in full.
    const auto end = With(start, cell, json{{"id", dropped}, {"chargesLeft", 3}});

    // The inner braces make "result" an array of one entry.
    const auto answer = Validate(start, end, json::array({Operation(1, "drop", {{"result", {Entry(dropped, cell)}}})}));
    ASSERT_EQ(answer.status, 200) << answer.body << server.Output();
    const auto reply = answer.Json();
    EXPECT_EQ(reply["fieldState"], end) << "the client's end board, charges and all";
    // A new player has 40 Energy and the drop costs 1.
    EXPECT_EQ(reply["balance"]["currencyStates"]["Energy"]["value"], 39);
    EXPECT_EQ(reply["inventory"]["items"], json::array());
    EXPECT_EQ(reply["quests"], TestBook()["quests"]);
    EXPECT_EQ(reply["book"]["id"], "meadow");
    EXPECT_EQ(reply["book"]["progress"], 0);
    EXPECT_FALSE(reply.contains("startedGame"));

    // The held board is the end board now.
    const auto again = Validate(start, end, json::array());
    // An empty batch is no way round the check: the old start board is refused, and the reason
    // names the cell that received the drop.
    EXPECT_EQ(again.status, 409);
    EXPECT_NE(again.body.find("startField is not the board the server holds: cell " + std::to_string(cell)),
              std::string::npos)
        << again.body;
    EXPECT_EQ(Validate(end, end, json::array()).status, 200);
}

// The cases share one server and all begin from the same start board, so each refusal must leave
// the held board alone; a case let through would upset those after it.
TEST_F(ServerBoardTest, ABatchThatGoesAnotherWayIsRefusedWithItsFirstDivergingOperation) {
    struct Case {
        const char* name;
        json scenario;
        json end;
        const char* reason;
    };
    // The start board is const, and reading an absent key of a const object is undefined, so the
    // cell named here must hold an item.
    const auto moved = With(Without(start, 0), 3, start["0"]);
    // The end board of this case is the right one, so the seed alone is at fault. Adding in 64
    // bits keeps a seed of 2147483647 from overflowing.
    auto wrongSeed = Operation(1, "move", {{"from", 0}, {"to", 3}});
    wrongSeed["effectiveSeed"] = wrongSeed["effectiveSeed"].get<std::int64_t>() + 1;
    // Reasons give the place in the batch and the id apart: in the gap case the second operation
    // has id 3. A refused operation is reported before the end board is compared, so only the
    // clean move to another end reaches that comparison.
    const std::vector<Case> cases = {
        {"a blocker moved", json::array({Operation(1, "move", {{"from", 7}, {"to", 3}})}), start,
         "operation 1 (id 1, move): bramble (blocker 1) cannot move from cell 7 to cell 3"},
        {"a merge into the wrong result",
         json::array({Operation(
             1, "merge", {{"from", 0}, {"to", 1}, {"result", {Entry("flower_3", 1)}}, {"affected", json::array()}})}),
         start, "operation 1 (id 1, merge): \"result\" entry 0 says flower_3 on cell 1, the replay has flower_2"},
        {"another seed", json::array({wrongSeed}), moved, "operation 1 (id 1, move): carries the seed"},
        {"a gap in the ids",
         json::array({Operation(1, "move", {{"from", 0}, {"to", 3}}), Operation(3, "move", {{"from", 3}, {"to", 4}})}),
         start, "operation 2 (id 3, move): follows id 1"},
        {"a kind without a rule", json::array({Operation(1, "spin", {{"from", 0}, {"to", 1}})}), start,
         "operation 1 (id 1, spin): no replay rule"},
        {"a plain item applied as a booster", json::array({Operation(1, "apply", {{"from", 0}, {"to", 1}})}), start,
         "operation 1 (id 1, apply): flower_1 on cell 0 is no booster to apply"},
        {"a clean move, then an unlock of a plain item",
         json::array({Operation(1, "move", {{"from", 0}, {"to", 3}}),
                      Operation(2, "unlock", {{"from", 3}, {"result", {Entry("flower_1", 3)}}})}),
         moved, "operation 2 (id 2, unlock): flower_1 on cell 3 is not locked"},
        {"a clean move to another end", json::array({Operation(1, "move", {{"from", 0}, {"to", 3}})}), start,
         "after the last of 1 operations the replay ends apart from endField: cell 0: nothing replayed"},
        {"a delivery to a quest that wants something else",
         json::array({Operation(1, "fillTarget", {{"from", 0}, {"questId", 1}, {"goalItemId", "flower_1"}})}),
         Without(start, 0), "operation 1 (id 1, fillTarget): quest 1 wants no more flower_1"},
    };
    for (const auto& c : cases) {
        const auto answer = Validate(start, c.end, c.scenario);
        EXPECT_EQ(answer.status, 409) << c.name;
        // The error is taken from the parsed reply, so the quotes in a reason are matched without
        // JSON escapes.
        EXPECT_NE(answer.Json()["error"].get<std::string>().find(c.reason), std::string::npos)
            << c.name << ": " << answer.body;
        // The log holds the lines of all earlier cases, so a reason has to be specific enough to
        // match its own case alone.
        EXPECT_EQ(server.CountLines(c.reason), 1u) << c.name << ": the log names it";
    }
    // Nothing changed: the held board is still the start, and a clean batch goes through.
    const auto clean = Validate(start, moved, json::array({Operation(1, "move", {{"from", 0}, {"to", 3}})}));
    // Id 1 is accepted here although the refused batches used it, so a refusal does not use up
    // ids.
    EXPECT_EQ(clean.status, 200) << clean.body;
    EXPECT_EQ(clean.Json()["balance"]["currencyStates"]["Hard"]["value"], 20);

    // The held board has moved on by now, so this startField is out of date as well. The answer is
    // still 400 and not 409: a missing field is reported before boards are compared.
    const auto malformed = client.Send("PATCH", "/merge/validate", json{{"startField", start}}.dump(), token);
    EXPECT_EQ(malformed.status, 400);
    EXPECT_NE(malformed.Json()["error"].get<std::string>().find("\"endField\" is required"), std::string::npos)
        << malformed.body;
}

// Uses no fixture, because here the server has to stop by itself instead of answering requests.
TEST(ServerBoardDataTest, ABookThatBreaksItsFormStopsTheServerWithTheReason) {
    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"server/books.json", R"({"books":[]})", "needs a list \"books\" of at least one book"},
        {"server/books.json", R"({"books":[{"id":"a","mergeState":{"0":{"id":"rose"}}}]})",
         "book \"a\": \"mergeState\" names \"rose\", which the board configuration lacks"},
        {"board/merge_config.json", R"({"items":[]})", "needs the lists \"items\" and \"itemGroups\""},
    };
    for (const auto& c : cases) {
        CustomAssets assets(c.file, c.text);
        // Port 0 lets the system choose a free port, so the run cannot clash with another server.
        const auto [code, output] = LocalServerProcess::RunToEnd(
            {"--port", "0", "--data-dir", (assets.Path() / "data").string(), "--assets", assets.Path().string()});
        // Bad data ends the process with code 2, and the output has to say what is wrong with it.
        EXPECT_EQ(code, 2) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
}

} // namespace
} // namespace Fablegrove::LocalServer::Testing
