// The server's games resource checked with plain requests: what it refuses as malformed, and what it
// turns away as a refusal the game reads as an empty reply.
#include "tests/tools/LocalServerProcess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer::Testing {
namespace {

// Each test gets its own server and a new player, so the amounts in the checks count from the
// starting balance.
class ServerGamesTest : public ::testing::Test {
protected:
    ServerGamesTest() { token = client.LogIn("device-1").token; }

    // Without a body argument the request carries none, as for the launches, whose game id is in
    // the path.
    Answer Send(const std::string& method, const std::string& path, std::optional<std::string> body = std::nullopt) {
        return client.Send(method, path, std::move(body), token);
    }

    LocalServerProcess server;
    PlainClient client{server.Port()};
    std::string token;
};

// The launch comes first so that there is a run for the refused requests to disturb; the win at
// the end shows that it is intact.
TEST_F(ServerGamesTest, PricesAndLevelsAreCheckedBeforeAnythingChanges) {
    ASSERT_EQ(Send("PATCH", "/games/launch/potions").status, 200);
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        const char* body;
        int status;
        const char* reason;
    };
    // In the second case %2F is an encoded slash, so the id reads potions/x; it must be refused as
    // a whole and not cut down to the known game potions.
    const std::vector<Case> cases = {
        {"an unknown game", "PATCH", "/games/launch/chess", nullptr, 400, "there is no game"},
        {"an id of two segments", "PATCH", "/games/launch/potions%2Fx", nullptr, 400, "there is no game"},
        {"a price of 0", "POST", "/games/apply-booster", R"({"price":{"type":"hard","value":0}})", 400,
         "positive \\\"value\\\""},
        {"a negative price", "POST", "/games/apply-booster", R"({"price":{"type":"hard","value":-4}})", 400,
         "positive"},
        {"no currency", "POST", "/games/apply-booster", R"({"price":{"type":"gold","value":4}})", 400, "type"},
        {"level 0", "PATCH", "/games/complete-level",
         R"({"gameId":"potions","level":0,"isBonusLevel":false,"isMaxLevel":false})", 400, "1 or more"},
        {"a level that is no number", "PATCH", "/games/complete-level",
         R"({"gameId":"potions","level":"two","isBonusLevel":false,"isMaxLevel":false})", 400, "level"},
        {"the last level claimed early", "PATCH", "/games/complete-level",
         R"({"gameId":"potions","level":1,"isBonusLevel":false,"isMaxLevel":true})", 400, "not the last level"},
        {"no flags", "PATCH", "/games/complete-level", R"({"gameId":"potions","level":1})", 400, "isBonusLevel"},
    };
    for (const auto& c : cases) {
        // A string cannot be built from a null pointer, so a case without a body is turned into an
        // empty optional first.
        const auto answer = Send(c.method, c.path, c.body ? std::optional<std::string>(c.body) : std::nullopt);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        // The raw body is searched here, so a quote inside the error text still has its JSON
        // backslash, and the reason for the price of 0 is written with it.
        EXPECT_NE(answer.body.find(c.reason), std::string::npos) << c.name << ": " << answer.body;
    }
    // None of them changed the run: its first level still pays.
    const auto won = Send("PATCH", "/games/complete-level",
                          R"({"gameId":"potions","level":1,"isBonusLevel":false,"isMaxLevel":false})");
    ASSERT_EQ(won.status, 200);
    // Two of the refused requests also claimed level 1; a single Star shows that neither of them
    // was paid.
    EXPECT_EQ(won.Json()["balance"]["currencyStates"]["Star"]["value"], 1);
}

TEST_F(ServerGamesTest, ALaunchTheBalanceCannotPayIsTurnedAwayAndStartsNoRun) {
    // 40 Energy make four launches of 10; the fifth is short.
    for (int i = 0; i < 4; ++i) {
        // The four launches leave 30, 20, 10 and 0 Energy.
        ASSERT_EQ(Send("PATCH", "/games/launch/potions").Json()["balance"]["currencyStates"]["Energy"]["value"],
                  30 - 10 * i);
    }
    const auto short_ = Send("PATCH", "/games/launch/potions");
    EXPECT_EQ(short_.status, 200);
    // A shortage is no malformed request: it answers 200 with an empty object, where the cases of
    // the other test get 400.
    EXPECT_EQ(short_.Json(), nlohmann::json::object());
    EXPECT_EQ(server.CountLines("refused: not enough Energy to launch potions"), 1u);
    // The launches cost Energy only, so all 20 Hard are still there and 21 is the smallest price
    // that must fail.
    const auto booster = Send("POST", "/games/apply-booster", R"({"price":{"type":"hard","value":21}})");
    EXPECT_EQ(booster.Json(), nlohmann::json::object()) << "20 Hard do not pay 21";
}

} // namespace
} // namespace Fablegrove::LocalServer::Testing
