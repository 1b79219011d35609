// The server's own rules, checked with plain requests: who may call what, how a bad request and a refusal
// are answered, what its data folder keeps, and the faults it plays on demand.
#include "tests/tools/LocalServerProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Fablegrove::LocalServer::Testing {
namespace {

using nlohmann::json;

// What the test data files give a new player.
constexpr int StartEnergy = 40;
// The refusal test counts on this amount: a spend of 21 is one too many, and after one energy_pack
// at 13 the 7 left cannot pay for a second.
constexpr int StartHard = 20;

// The server's clock runs on its own, so tests of expiry and refill wait for it.
void WaitRealTime(int milliseconds) {
    // The sleep lasts at least this long and may overrun on a busy machine, so a test that waits
    // here has to accept a later moment as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Google Test builds a new fixture object for each test, so a test starts with a server process of
// its own and cannot see players left by another.
class ServerRulesTest : public ::testing::Test {
protected:
    // A change of nothing, answered with the whole balance.
    json Balance(const std::string& token) const {
        // Adding 0 leaves the totals alone but is still an authorized POST, so the helper needs a
        // valid access token.
        auto answer = client.Send("POST", "/balance", R"({"type":"hard","value":0})", token);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns json. After a wrong status the helper therefore still goes on
        // to read the body.
        EXPECT_EQ(answer.status, 200);
        return answer.Json()["currencyStates"];
    }
    json Bag(const std::string& token) const {
        auto answer = client.Send("GET", "/inventory", std::nullopt, token);
        EXPECT_EQ(answer.status, 200);
        return answer.Json()["items"];
    }

    // Declared before the client, whose initializer reads the port: members are built in
    // declaration order. Tests that start the server again make a new client from the port it then
    // reports.
    LocalServerProcess server;
    PlainClient client{server.Port()};
};

// Ten requests are each sent with five bad authorizations, fifty in all. The player is real and
// logged in, so a request let through by mistake would show in the bag or the balance read
// afterwards.
TEST_F(ServerRulesTest, EveryResourceButTheLogInAndTheRefreshNeedsAValidAccessToken) {
    const auto me = client.LogIn("device-1");
    struct Case {
        const char* method;
        // An owned string, unlike the method, because the DELETE path is put together at run time
        // from the player's id.
        std::string path;
        std::optional<std::string> body;
    };
    const std::vector<Case> cases = {
        {"GET", "/inventory", std::nullopt},
        {"PUT", "/inventory", std::nullopt},
        {"POST", "/inventory/add-item/bomb", std::nullopt},
        {"PUT", "/balance", std::nullopt},
        {"POST", "/balance", R"({"type":"hard","value":5})"},
        {"GET", "/rewards/energy_gift", std::nullopt},
        {"GET", "/purchases/products", std::nullopt},
        {"GET", "/purchases/configs", std::nullopt},
        {"PATCH", "/purchases", R"({"productId":"energy_pack"})"},
        {"DELETE", "/player/" + me.playerId, std::nullopt},
    };
    for (const auto& c : cases) {
        // No token, an invented one, and a refresh token. The last was really issued by this
        // server, so it shows that a token of the wrong kind is refused too.
        for (const auto& token : std::vector<std::optional<std::string>>{std::nullopt, "nonsense", me.refreshToken}) {
            const auto answer = client.Send(c.method, c.path, c.body, token);
            EXPECT_EQ(answer.status, 401) << c.method << " " << c.path;
            EXPECT_EQ(answer.Header("WWW-Authenticate"), "Bearer") << c.path;
            EXPECT_FALSE(answer.Json().value("error", "").empty()) << c.path;
        }
        // The token must come as a bearer token.
        EXPECT_EQ(client.SendAuthorized(c.method, c.path, c.body, "Basic " + me.token).status, 401) << c.path;
        // The right token with no scheme in front of it is refused as well.
        EXPECT_EQ(client.SendAuthorized(c.method, c.path, c.body, me.token).status, 401) << c.path;
    }
    // None of them changed anything.
    EXPECT_EQ(Bag(me.token), json::array());
    // The POST of 5 would have made this 25, and the energy_pack would have taken 13 from it.
    // Reading it with the same token also shows that the refused DELETE left the player in place.
    EXPECT_EQ(Balance(me.token)["Hard"]["value"], StartHard);
    EXPECT_EQ(Balance(me.token)["Energy"]["value"], StartEnergy);

    // The tokens are never in the log.
    EXPECT_EQ(server.Output().find(me.token), std::string::npos);
    EXPECT_EQ(server.Output().find(me.refreshToken), std::string::npos);
}

// The requests carry a valid token, so what is refused here is the path or the body and not the
// caller. The two reads at the end show that no case left a trace.
TEST_F(ServerRulesTest, AMalformedRequestGets400WithTheReasonAndChangesNothing) {
    const auto me = client.LogIn("device-1");
    struct Case {
        const char* method;
        const char* path;
        std::optional<std::string> body;
        // A fragment looked for inside the reply's "error" text, so the rest of the wording may
        // change without breaking the test.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"POST", "/login", "deviceId=1", "not JSON"},
        {"POST", "/login", "", "needs a JSON body"},
        {"POST", "/login", R"(["device-1"])", "must be a JSON object"},
        {"POST", "/login", R"({"localDeviceId":"device-1"})", "\"deviceId\" is required"},
        {"POST", "/login", R"({"deviceId":7})", "\"deviceId\""},
        {"POST", "/login", R"({"deviceId":""})", "\"deviceId\""},
        {"POST", "/login", R"({"deviceId":"d","version":3})", "\"version\" must be a text"},
        {"POST", "/jwt/refresh", R"({})", "\"refreshToken\""},
        {"POST", "/balance", R"({"type":"gold","value":1})", "\"type\""},
        {"POST", "/balance", R"({"type":"hard"})", "\"value\""},
        {"POST", "/balance", R"({"type":"hard","value":1.5})", "\"value\" must be a whole number"},
        {"POST", "/inventory/add-item/", std::nullopt, "missing its id"},
        {"POST", "/inventory/add-item/bo%zzmb", std::nullopt, "percent-encoding"},
        {"PATCH", "/purchases", R"({})", "\"productId\""},
        {"PATCH", "/purchases", R"({"productId":"nothing"})", "no product \"nothing\""},
        {"PATCH", "/purchases", R"({"productId":"gem_pack"})", "real money"},
    };
    for (const auto& c : cases) {
        const auto answer = client.Send(c.method, c.path, c.body, me.token);
        // A case without a body and one with an empty body print alike here; the method and path
        // tell them apart.
        EXPECT_EQ(answer.status, 400) << c.method << " " << c.path << " " << c.body.value_or("");
        EXPECT_NE(answer.Json().value("error", "").find(c.reason), std::string::npos)
            << c.path << ": " << answer.body;
    }
    EXPECT_EQ(Bag(me.token), json::array());
    EXPECT_EQ(Balance(me.token)["Hard"]["value"], StartHard);
}

// A well-formed request that the rules turn down gets status 200 and {}, not an error status. The
// status alone cannot tell the two outcomes apart, so the body is compared too.
TEST_F(ServerRulesTest, ARefusalTheClientTakesAsNoReplyIsAnEmptyObject) {
    const auto me = client.LogIn("device-1");
    struct Case {
        const char* method;
        const char* path;
        std::optional<std::string> body;
        // True expects exactly {}, false expects a reply that has a "balance" member.
        bool refused;
    };
    // In order: each step leaves what the next one sees.
    const std::vector<Case> steps = {
        {"POST", "/balance", R"({"type":"hard","value":-21})", true},
        {"PATCH", "/purchases", R"({"productId":"energy_pack"})", false}, // 13 of 20 Hard
        {"PATCH", "/purchases", R"({"productId":"energy_pack"})", true},  // 7 left
        {"GET", "/rewards/energy_gift", std::nullopt, false},
        {"GET", "/rewards/energy_gift", std::nullopt, true}, // once per player
        {"GET", "/rewards/no-such-reward", std::nullopt, true},
    };
    // The order matters: the second energy_pack fails because the first was paid for, and the
    // second gift fails because the first was claimed.
    for (const auto& step : steps) {
        const auto answer = client.Send(step.method, step.path, step.body, me.token);
        EXPECT_EQ(answer.status, 200) << step.path;
        if (step.refused) {
            EXPECT_EQ(answer.Json(), json::object()) << step.path << " " << step.body.value_or("");
        } else {
            EXPECT_TRUE(answer.Json().contains("balance")) << step.path;
        }
    }
    const auto balance = Balance(me.token);
    // 20 - 13 = 7: the refused spend of 21 and the refused second purchase took nothing, not even
    // a part.
    EXPECT_EQ(balance["Hard"]["value"], StartHard - 13);
    // 40 + 100 + 50 = 190, from the one accepted purchase and the one accepted gift.
    EXPECT_EQ(balance["Energy"]["value"], StartEnergy + 100 + 50) << "above the cap: the configuration lets it overflow";
    EXPECT_EQ(Bag(me.token), json::parse(R"([{"id":"bomb","count":1}])"));
    // One log line for each step marked as refused: the spend, the second purchase, the second
    // gift and the unknown reward.
    EXPECT_EQ(server.CountLines("refused: "), 4u);
}

TEST_F(ServerRulesTest, AnUnknownResourceIs404AndAnUnknownMethod405) {
    const auto me = client.LogIn("device-1");
    EXPECT_EQ(client.Send("GET", "/nothing", std::nullopt, me.token).status, 404);
    // A trailing slash makes another path, and it is not treated as the inventory.
    EXPECT_EQ(client.Send("GET", "/inventory/", std::nullopt, me.token).status, 404);
    const auto answer = client.Send("DELETE", "/inventory", std::nullopt, me.token);
    EXPECT_EQ(answer.status, 405);
    // The header is compared as a whole, so the methods and their order are both fixed: adding a
    // method to this resource means changing this line.
    EXPECT_EQ(answer.Header("Allow"), "GET, PUT");
}

// The failed attempts come first on purpose. The refresh that follows them succeeds, which shows
// that a refused attempt does not use up the refresh token.
TEST_F(ServerRulesTest, ARefreshTokenServesOnceAndOnlyWithTheTokenItCameWith) {
    const auto me = client.LogIn("device-1");
    const auto other = client.LogIn("device-2");
    // The bearer is passed apart from the refresh token so that the two can be mismatched or the
    // bearer left out.
    const auto refresh = [&](const std::string& refreshToken, std::optional<std::string> bearer) {
        return client.Send("POST", "/jwt/refresh", json{{"refreshToken", refreshToken}}.dump(), bearer);
    };
    // Both tokens are valid here but belong to different players, so the pair is refused.
    EXPECT_EQ(refresh(me.refreshToken, other.token).status, 401);
    EXPECT_EQ(refresh(me.refreshToken, std::nullopt).status, 401);
    EXPECT_EQ(refresh("made-up", me.token).status, 401);

    const auto renewed = refresh(me.refreshToken, me.token);
    // ASSERT, because the rest of the test reads the new pair out of this reply.
    ASSERT_EQ(renewed.status, 200);
    const auto pair = renewed.Json();
    EXPECT_NE(pair["token"], me.token);
    EXPECT_NE(pair["refreshToken"], me.refreshToken);
    EXPECT_EQ(refresh(me.refreshToken, me.token).status, 401) << "a refresh token serves once";
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, me.token).status, 401) << "the old pair is void";
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, pair["token"].get<std::string>()).status, 200);
    // Renewing one player's pair leaves the other player's token working.
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, other.token).status, 200);

    // A player's own tokens only delete that player.
    EXPECT_EQ(client.Send("DELETE", "/player/" + other.playerId, std::nullopt, pair["token"].get<std::string>()).status,
              403);
    // The 403 came before any deletion: the other player can still read the inventory.
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, other.token).status, 200);

    // The braced list needs a single element type, so the JSON values are turned into strings to
    // match the log-in's tokens.
    for (const auto& secret : {me.token, me.refreshToken, other.token, pair["token"].get<std::string>(),
                               pair["refreshToken"].get<std::string>()}) {
        EXPECT_EQ(server.Output().find(secret), std::string::npos);
    }
}

TEST(ServerTokenLifetimeTest, AnExpiredTokenIsRefusedWhileItsRefreshStillServes) {
    LocalServerProcess server({"--token-lifetime", "0.5"});
    PlainClient client(server.Port());
    const auto me = client.LogIn("device-1");
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, me.token).status, 200);
    // 700 ms against a lifetime of 500 ms leaves a margin of 200 ms.
    WaitRealTime(700);
    const auto expired = client.Send("GET", "/inventory", std::nullopt, me.token);
    EXPECT_EQ(expired.status, 401);
    // The exact text sets expiry apart from other causes of a 401.
    EXPECT_EQ(expired.Json()["error"], "expired token");
    // The expired access token goes along as the bearer: it no longer opens a resource, but it
    // still proves which pair the refresh token belongs to.
    const auto renewed = client.Send("POST", "/jwt/refresh", json{{"refreshToken", me.refreshToken}}.dump(), me.token);
    ASSERT_EQ(renewed.status, 200);
    // The new token has the same half-second lifetime, so it is used at once.
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, renewed.Json()["token"].get<std::string>()).status, 200);
}

// Items, currencies and a claimed reward are changed first, then the server is restarted and the
// same device logs in again. What it finds must have come from the data folder.
TEST_F(ServerRulesTest, ThePlayersStateOutlastsARestartAndNoTokenDoes) {
    const auto me = client.LogIn("device-1");
    client.Send("POST", "/inventory/add-item/bomb", std::nullopt, me.token);
    // The id is percent-encoded in the path and is stored decoded, as "big bomb".
    client.Send("POST", "/inventory/add-item/big%20bomb", std::nullopt, me.token);
    client.Send("POST", "/balance", R"({"type":"hard","value":5})", me.token);
    // ASSERT, because the bundle's content and its claim are both counted on after the restart.
    ASSERT_EQ(client.Send("GET", "/rewards/bundle", std::nullopt, me.token).status, 200);

    server.Restart();
    PlainClient again(server.Port());
    EXPECT_EQ(again.Send("GET", "/inventory", std::nullopt, me.token).status, 401);
    const auto back = again.LogIn("device-1");
    EXPECT_EQ(back.playerId, me.playerId);
    // One bomb was added by request and the bundle brought the other two. JSON arrays compare in
    // order, so the order of the items has to survive the restart as well.
    EXPECT_EQ(again.Send("GET", "/inventory", std::nullopt, back.token).Json()["items"],
              json::parse(R"([{"id":"bomb","count":3},{"id":"big bomb","count":1}])"));
    const auto balance =
        again.Send("POST", "/balance", R"({"type":"hard","value":0})", back.token).Json()["currencyStates"];
    // The starting 20, then 5 from the POST and 5 from the bundle, making 30.
    EXPECT_EQ(balance["Hard"]["value"], StartHard + 5 + 5);
    // 80 Dust and 50 more make one Star at 100 a Star.
    EXPECT_EQ(balance["Star"]["value"], 1);
    // 80 + 50 = 130; the Star takes 100 and 30 stay as Dust.
    EXPECT_EQ(balance["Dust"]["value"], 30);
    EXPECT_EQ(again.Send("GET", "/rewards/bundle", std::nullopt, back.token).Json(), json::object())
        << "claimed before the restart";

    // The device's other id finds the player too; a new device is a new player.
    EXPECT_EQ(again.LogIn("device-1").playerId, me.playerId);
    // The "deviceId" is new to the server but the "localDeviceId" is known, so the log-in finds
    // the existing player and makes no new one.
    const auto linked =
        again.Send("POST", "/login", R"({"deviceId":"platform-id-9","localDeviceId":"device-1"})").Json();
    EXPECT_EQ(linked["playerId"], me.playerId);
    EXPECT_NE(again.LogIn("device-2").playerId, me.playerId);

    // Every file of the data folder is whole JSON, and no temporary file is left over.
    std::size_t players = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(server.DataDir())) {
        // The lock file is not a JSON document, so it is left out of the check.
        if (!entry.is_regular_file() || entry.path().filename() == "server.lock") {
            continue;
        }
        // A temporary file left under another extension would fail here.
        EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
        EXPECT_TRUE(json::accept(ReadTextFile(entry.path()))) << entry.path();
        // Counted by the name of the parent folder, as other files may lie elsewhere in the data
        // folder.
        players += entry.path().parent_path().filename() == "players" ? 1 : 0;
    }
    // One for device-1 and one for device-2; the log-in with the linked id added no third.
    EXPECT_EQ(players, 2u);
}

TEST_F(ServerRulesTest, AnUnreadablePlayerFileIsReportedAndLeftAsItWas) {
    const auto me = client.LogIn("device-1");
    // Stopped first, so the server cannot write over the damaged text and has to read the file
    // from disk at the next start.
    server.Stop();
    const auto file = server.DataDir() / "players" / (me.playerId + ".json");
    ASSERT_TRUE(std::filesystem::exists(file));
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the server starts.
    std::ofstream(file, std::ios::trunc) << R"({"playerId": "broken)";
    server.Start();
    PlainClient again(server.Port());

    // The server starts in spite of the broken file, and the trouble shows when its player logs
    // in. The request is sent by hand because a 500 is the expected answer.
    const auto answer = again.Send("POST", "/login", R"({"deviceId":"device-1"})");
    EXPECT_EQ(answer.status, 500);
    EXPECT_NE(answer.Json().value("error", "").find(file.filename().string()), std::string::npos) << answer.body;
    // The file is neither repaired nor replaced by a new player, so its content can still be
    // rescued by hand.
    EXPECT_EQ(ReadTextFile(file), R"({"playerId": "broken)");
    // Other players are served.
    EXPECT_FALSE(again.LogIn("device-2").token.empty());
}

// Each case runs a second server to its end and expects exit code 2 and a message naming the
// cause, while the first one keeps running.
TEST(ServerStartTest, WhatTheServerCannotUseStopsItWithTheReason) {
    LocalServerProcess running;
    // This folder is never created; the server must name the first data file it misses.
    const auto missingAssets = running.Scratch() / "no-assets";
    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    // Port 0 lets the system choose a free port, so the first two cases cannot fail over a port in
    // use and reach the folder checks. The other cases fail on an option's value or name.
    const std::vector<Case> cases = {
        {{"--port", "0", "--data-dir", running.DataDir().string(), "--assets", LocalServerProcess::TestAssets().string()},
         "another server is using this data folder"},
        {{"--port", "0", "--data-dir", (running.Scratch() / "d2").string(), "--assets", missingAssets.string()},
         "server/balance.json"},
        {{"--port", "http"}, "--port"},
        {{"--token-lifetime", "0"}, "--token-lifetime"},
        {{"--fault", "inventory=teapot"}, "is no fault"},
        {{"--fault", "inventory=status:99"}, "status"},
        {{"--verbose"}, "unknown option --verbose"},
    };
    for (const auto& c : cases) {
        const auto [code, output] = LocalServerProcess::RunToEnd(c.arguments);
        EXPECT_EQ(code, 2) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
    // The running server was not disturbed.
    EXPECT_FALSE(PlainClient(running.Port()).LogIn("device-1").token.empty());
}

// A fault names a path, then what to play, then optional limits. "inventory=status:503,count=2"
// answers 503 twice and then stands aside, "method=PUT" leaves other methods alone, and "*" stands
// for the rest of a path.
TEST(ServerFaultTest, AFaultIsPlayedInsteadOfTheAnswer) {
    LocalServerProcess server({"--fault", "inventory=status:503,count=2", "--fault", "purchases/products=empty",
                               "--fault", "purchases/configs=malformed", "--fault", "rewards/*=drop", "--fault",
                               "balance=delay:300,method=PUT", "--fault", "player/*=hang", "--fault",
                               "inventory/add-item/*=status:500"});
    PlainClient client(server.Port());
    const auto me = client.LogIn("device-1");

    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, me.token).status, 503);
    // No method was named, so GET and PUT draw on the same count of two.
    EXPECT_EQ(client.Send("PUT", "/inventory", std::nullopt, me.token).status, 503);
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, me.token).status, 200) << "after its count";

    const auto empty = client.Send("GET", "/purchases/products", std::nullopt, me.token);
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.body, "");
    const auto malformed = client.Send("GET", "/purchases/configs", std::nullopt, me.token);
    EXPECT_EQ(malformed.status, 200);
    // accept() reports broken JSON as false, where parse() would throw.
    EXPECT_FALSE(json::accept(malformed.body));
    // Status 0 is how the client reports that no answer came: here the server drops the
    // connection.
    EXPECT_EQ(client.Send("GET", "/rewards/energy_gift", std::nullopt, me.token).status, 0);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Send("PUT", "/balance", std::nullopt, me.token).status, 200);
    // A delay only holds the answer back, so the PUT still ends in 200. There is a lower bound and
    // no upper one, as a slow machine may add to it.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(client.Send("POST", "/balance", R"({"type":"hard","value":0})", me.token).status, 200);

    // A client of its own with a short limit, since the hanging request would otherwise hold up
    // the test. It gives up without an answer and reports 0.
    EXPECT_EQ(PlainClient(server.Port(), 0.5).Send("DELETE", "/player/" + me.playerId, std::nullopt, me.token).status,
              0);
    // A faulted request is not handled: nothing was added, the reward is still there, the player still is.
    EXPECT_EQ(client.Send("POST", "/inventory/add-item/bomb", std::nullopt, me.token).status, 500);
    // The inventory fault has used up its count, so this is the real bag.
    EXPECT_EQ(client.Send("GET", "/inventory", std::nullopt, me.token).Json()["items"], json::array());
    // A single line: the dropped request was played once and was not sent again.
    EXPECT_EQ(server.CountLines("fault rewards/*=drop"), 1u);
    EXPECT_EQ(server.Stop(), 0) << "a stop releases the hanging request";
}

// One data file is replaced with small numbers, so a refill that the test can wait for takes
// fractions of a second. The steps build on each other, as they all use one player.
TEST(ServerBalanceTest, CurrenciesRefillUpToTheCapAndDustMakesStars) {
    CustomAssets assets("server/balance.json", R"({
        "balanceConfig": {
            "Energy": {"chargeTime": 100, "defaultValue": 0, "maxChargeCap": 5},
            "Hard": {"defaultValue": 3},
            "Dust": {"defaultValue": 80}
        },
        "rates": {"Dust": 100}
    })");
    LocalServerProcess server({}, assets.Path());
    PlainClient client(server.Port());
    const auto logIn = client.Send("POST", "/login", R"({"deviceId":"device-1"})").Json();
    // The file leaves "maxCapOverflow" out, and the reply fills it in as false.
    EXPECT_EQ(logIn["balanceConfig"]["Energy"], json::parse(R"({"chargeTime":100,"defaultValue":0,
                                                           "maxChargeCap":5,"maxCapOverflow":false})"));
    EXPECT_EQ(logIn["balanceState"]["currencyStates"]["Energy"]["value"], 0);
    const auto token = logIn["token"].get<std::string>();
    // Types are sent in lower case, while the replies use keys such as "Energy".
    const auto adjust = [&](const char* type, int value) {
        return client.Send("POST", "/balance", json{{"type", type}, {"value", value}}.dump(), token).Json();
    };

    // At one Energy per 100 ms, 350 ms give 3.
    WaitRealTime(350);
    const auto energy = adjust("energy", 0)["currencyStates"]["Energy"]["value"].get<int>();
    EXPECT_GE(energy, 3);
    // A slow run may gain a fourth or fifth, so a range is checked and not one number.
    EXPECT_LE(energy, 5);
    WaitRealTime(400);
    // At least 750 ms have passed by now, enough for 7, but the cap holds the value at 5.
    EXPECT_EQ(adjust("energy", 0)["currencyStates"]["Energy"]["value"], 5) << "stops at the cap";
    EXPECT_EQ(adjust("energy", -5)["currencyStates"]["Energy"]["value"], 0) << "all of it may be spent";

    auto states = adjust("dust", 250)["currencyStates"];
    // 80 + 250 = 330 Dust: three Stars at 100 each, and 30 stay.
    EXPECT_EQ(states["Star"]["value"], 3);
    EXPECT_EQ(states["Dust"]["value"], 30);
    EXPECT_EQ(states["Dust"]["rate"], 100);
    // 30 - 31 would be -1, so the spend is refused with {}, although three Stars are held.
    EXPECT_EQ(adjust("dust", -31), json::object()) << "a spend never converts, and never goes below zero";
    // 3 - 3 = 0: spending down to exactly zero is allowed.
    EXPECT_EQ(adjust("hard", -3)["currencyStates"]["Hard"]["value"], 0);
    // Every reply's balance carries the time of the reply, in each state too.
    const auto reply = adjust("hard", 0);
    // The same text in both places, so a reply is stamped with one reading of the clock.
    EXPECT_EQ(reply["updateTime"], reply["currencyStates"]["Star"]["updateTime"]);
    EXPECT_EQ(reply["currencyStates"]["Hard"]["lastChargeTime"], "0001-01-01T00:00:00.000Z") << "does not refill";
}

// This runs on the data the game ships, not on the test data, so an edit there that breaks the
// link between store and catalogue fails here.
TEST(ServerGameAssetsTest, TheGamesOwnDataFilesServeALogInAndAStore) {
    LocalServerProcess server({}, LocalServerProcess::GameAssets());
    PlainClient client(server.Port());
    const auto logIn = client.Send("POST", "/login", R"({"deviceId":"device-1"})");
    ASSERT_EQ(logIn.status, 200) << server.Output();
    EXPECT_EQ(logIn.Json()["balanceConfig"].size(), 5u);
    const auto token = logIn.Json()["token"].get<std::string>();
    const auto products = client.Send("GET", "/purchases/products", std::nullopt, token).Json();
    const auto store = client.Send("GET", "/purchases/configs", std::nullopt, token).Json();
    // Without these two checks an empty list would let the loop below pass with nothing compared.
    ASSERT_FALSE(products.empty());
    ASSERT_FALSE(store["items"].empty());
    // Every entry of the store sells a product of the catalogue, in a category the store has.
    for (const auto& item : store["items"]) {
        bool sold = false;
        for (const auto& product : products) {
            // Once a match is found the flag stays true, whatever the later products are.
            sold = sold || product["id"] == item["productId"];
        }
        EXPECT_TRUE(sold) << item;
        bool shown = false;
        for (const auto& category : store["categories"]) {
            shown = shown || category["type"] == item["category"];
        }
        EXPECT_TRUE(shown) << item;
    }
}

// Each layout is put in place of the store file and the server is run to its end: a broken layout
// stops it at the start, before any player asks for the store.
TEST(ServerStoreDataTest, AStoreLayoutThatBreaksItsFormStopsTheServerWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The longer texts are split into two adjacent raw strings, which the compiler joins into one
    // JSON document. "energy_pack" in the second case is a real product, so the complaint there is
    // about the category.
    const std::vector<Case> cases = {
        {R"({"items":[{"productId":"nowhere","category":"energy","title":"x","iconAsset":"x","priority":0}],)"
         R"("categories":[]})",
         "the entry of \"nowhere\" names no product of the catalogue"},
        {R"({"items":[{"productId":"energy_pack","category":"stars","title":"x","iconAsset":"x","priority":0}],)"
         R"("categories":[]})",
         "\"category\" must be the category energy or hard"},
        {R"({"items":[],"categories":[{"type":1,"name":"Gems"}]})", "\"priority\""},
    };
    for (const auto& c : cases) {
        CustomAssets assets("config/store.json", c.text);
        // The data folder lies inside the case's own asset folder, so no other server holds it and
        // the layout is what stops the start.
        const auto [code, output] = LocalServerProcess::RunToEnd(
            {"--port", "0", "--data-dir", (assets.Path() / "data").string(), "--assets", assets.Path().string()});
        // The same exit code as for a bad option, so the reason has to be read from the output.
        EXPECT_EQ(code, 2) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
}

} // namespace
} // namespace Fablegrove::LocalServer::Testing
