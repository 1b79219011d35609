/*
 * Runs the real game network service against a scripted loopback server and checks both sides: the
 * method, path and body that go out, and the value the caller gets back. The fixture builds the
 * service in a container, with fakes for analytics and for the board's operation log. Run drives a
 * call to its end, after which the recorded requests and dialogs show whether anything was sent
 * again. Launching a bonus level takes another way, through the fake scenario service, and sends
 * no request.
 */
#include "games/hub/GameNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/flow/network/NetworkTestFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {
namespace {

using Network::Testing::Reply;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// Shares its name with the Balance namespace. Balance::CurrencyValue still works below, because a
// name before :: is looked up among namespaces and types, not variables.
constexpr const char* Balance = R"({"updateTime":"2026-03-01T12:00:00Z","currencyStates":{}})";

// The board's operation log, answering the bonus-level launch with a scripted answer.
class FakeGameScenarioService final : public IGameScenarioService {
public:
    // Returns a task that is already complete, so a test can check the result without running the
    // loop. The arguments are kept as one string and the tokens apart, so that a later
    // cancellation can be seen through them.
    Task<bool> LaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex, std::string itemId,
                                         CancellationToken cancellationToken) override {
        calls.push_back(gameId + " " + std::to_string(cellIndex) + " " + itemId);
        tokens.push_back(cancellationToken);
        return Platform::Tasks::FromResult(answer);
    }

    bool answer = true;
    std::vector<std::string> calls;
    std::vector<CancellationToken> tokens;
};

// The real service, made by the container, against the loopback game server.
class GameNetworkServiceTest : public Network::Testing::NetworkTest {
protected:
    // The bindings have to be in place before the container resolves and initialises anything. The
    // service is bound by its interfaces, which is why it is fetched as IGameNetworkService.
    GameNetworkServiceTest() {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.Bind<Network::ApiRequestService>().FromInstance(api);
        container.Bind<IGameScenarioService>().FromInstance(scenario);
        container.BindInterfacesTo<GameNetworkService>().AsSingle();
        container.ResolveRoots();
        container.Initialize();
        games = container.Resolve<IGameNetworkService>();
    }
    ~GameNetworkServiceTest() override { container.Dispose(); }

    // A task that failed or was cancelled is reported as a test failure and gives an empty T,
    // since asking such a task for its result isn't an option. T therefore needs a default
    // constructor.
    template <class T>
    T Run(Task<T> task) {
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }

    std::shared_ptr<FakeGameScenarioService> scenario = std::make_shared<FakeGameScenarioService>();
    Platform::Di::DiContainer container;
    std::shared_ptr<IGameNetworkService> games;
};

TEST_F(GameNetworkServiceTest, EachCallGoesToItsResourceWithItsBody) {
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        const char* body;
        const char* reply;
        // The reply as the service returned it, written back as JSON.
        std::function<Task<std::string>(IGameNetworkService&)> call;
        const char* result;
    };
    // Turns responses of different types into JSON text, so that one table can hold all the calls.
    // The task is taken by value to live in the coroutine's frame across the co_await, and the
    // lambda captures nothing that could be gone by then.
    const auto written = [](auto task) -> Task<std::string> {
        auto response = co_await task;
        co_return Platform::Json::Serialize(response);
    };
    // The table keeps pointers from c_str(), so this string must outlive it and stay unchanged.
    const std::string launchReply = std::string(R"({"balance":)") + Balance +
                                    R"(,"game":{"isUnlocked":false,"tempUnlockEndTime":"2026-03-01T12:30:00Z","tempUnlockTries":1}})";
    // The launch carries its id in the path and sends an empty body; the others send theirs as
    // JSON. The unlock's -1 tries go out as they are, and the 0 in the result is the server's
    // answer, not a correction made on the way.
    const std::vector<Case> cases = {
        {"launch", "PATCH", "/api/games/launch/potions", "", launchReply.c_str(),
         [&](IGameNetworkService& s) { return written(s.LaunchGameAsync({"potions"}, {})); }, launchReply.c_str()},
        {"booster", "POST", "/api/games/apply-booster", R"({"price":{"type":"hard","value":2}})", "{}",
         [&](IGameNetworkService& s) {
             return written(s.ApplyBoosterAsync({Balance::CurrencyValue(Balance::CurrencyType::Hard, 2)}, {}));
         },
         "{}"},
        {"unlock", "POST", "/api/games/unlock",
         R"({"gameId":"orangery","isUnlocked":false,"tempUnlockMinutes":30,"tempUnlockTries":-1})",
         R"({"isUnlocked":false,"tempUnlockEndTime":"2026-03-01T12:30:00Z","tempUnlockTries":0})",
         [&](IGameNetworkService& s) { return written(s.UnlockGameAsync({"orangery", false, 30, -1}, {})); },
         R"({"isUnlocked":false,"tempUnlockEndTime":"2026-03-01T12:30:00Z","tempUnlockTries":0})"},
        {"level won", "PATCH", "/api/games/complete-level",
         R"({"gameId":"potions","level":3,"isBonusLevel":false,"isMaxLevel":true})",
         R"({"inventory":{"items":[{"id":"bomb","count":1}]}})",
         [&](IGameNetworkService& s) { return written(s.CompleteLevelAsync({"potions", 3, false, true}, {})); },
         R"({"inventory":{"items":[{"id":"bomb","count":1}]}})"},
    };
    for (const auto& c : cases) {
        server.Script(c.path, {Reply{.body = c.reply}});
        // The server's count runs on from row to row, so each row is measured against its own
        // start. One more request means that nothing was sent twice.
        const auto before = server.RequestCount();
        EXPECT_EQ(Run(c.call(*games)), c.result) << c.name;
        // Stops the test here if the count is wrong, before the last request is taken from the
        // list.
        ASSERT_EQ(server.RequestCount(), before + 1) << c.name;
        const auto request = server.Requests().back();
        EXPECT_EQ(request.method, c.method) << c.name;
        EXPECT_EQ(request.path, c.path) << c.name;
        EXPECT_EQ(request.body, c.body) << c.name;
    }
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(GameNetworkServiceTest, TheGamesDataIsTheCatalogueAndThenTheStates) {
    server.Script("/api/games", {Reply{.body = R"({"games":[{"id":"potions"},{"id":"orangery"}]})"}});
    // The replies are used in order: the empty one fails the first request for the states, and the
    // second answers the repeat.
    server.Script("/api/games/states",
                  {Reply{.body = ""}, Reply{.body = R"({"games":{"potions":{"isUnlocked":true}}})"}});
    const auto data = Run(games->GetDataAsync({}));
    ASSERT_EQ(data.Config.Games.size(), 2u);
    EXPECT_NE(data.Config.TryGetGame("orangery"), nullptr) << "the lookup is built";
    EXPECT_TRUE(data.State.Games.at("potions").IsUnlocked);

    std::vector<std::string> paths;
    for (const auto& request : server.Requests()) {
        paths.push_back(request.method + " " + request.path);
    }
    // The catalogue is asked for once and the states twice, so a failed states request doesn't
    // start the whole load over.
    EXPECT_EQ(paths, (std::vector<std::string>{"GET /api/games", "GET /api/games/states", "GET /api/games/states"}));
    EXPECT_EQ(dialogs.size(), 1u) << "an empty states reply is a failed send, shown and sent again";
}

TEST_F(GameNetworkServiceTest, AnEmptyReplyToALaunchChangesNothingButOneToAnUnlockIsSentAgain) {
    // For a launch and a completed level an empty body is a valid answer: the optional parts stay
    // unset, and two calls make two requests with no dialog.
    server.Script("/api/games/launch/potions", {Reply{.body = ""}});
    server.Script("/api/games/complete-level", {Reply{.body = ""}});
    const auto launch = Run(games->LaunchGameAsync({"potions"}, {}));
    EXPECT_FALSE(launch.Balance);
    EXPECT_FALSE(launch.Game);
    const auto won = Run(games->CompleteLevelAsync({"potions", 1, false, false}, {}));
    EXPECT_FALSE(won.Balance);
    EXPECT_FALSE(won.Inventory);
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_TRUE(dialogs.empty());

    // An unlock's reply is the game's new state: without one there is nothing to apply, so it is sent again.
    server.Script("/api/games/unlock", {Reply{.body = ""}, Reply{.body = R"({"isUnlocked":true})"}});
    const auto unlocked = Run(games->UnlockGameAsync({"potions", true, 0, 0}, {}));
    EXPECT_TRUE(unlocked.IsUnlocked);
    const auto sent = server.RequestsTo("/api/games/unlock");
    ASSERT_EQ(sent.size(), 2u);
    // The repeat must carry the same body as the first request, so the unlock isn't changed by
    // being sent again.
    EXPECT_EQ(sent[1].body, sent[0].body);
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(GameNetworkServiceTest, AGameIdIsOnePathSegment) {
    // Each slash in the id becomes %2F while the dots stay, so the id can't climb to another
    // resource: a/../../player/1 remains a single segment after launch/.
    server.Script("/api/games/launch/a%2F..%2F..%2Fplayer%2F1", {Reply{.body = "{}"}});
    Run(games->LaunchGameAsync({"a/../../player/1"}, {}));
    EXPECT_EQ(server.Requests().back().path, "/api/games/launch/a%2F..%2F..%2Fplayer%2F1");

    const auto sent = server.RequestCount();
    // The exception arrives through the returned task, not from the call itself, and the unchanged
    // count shows that it comes before any request.
    auto empty = games->LaunchGameAsync({""}, {});
    EXPECT_TRUE(FailedWith<Platform::Core::ArgumentException>(empty)) << "it would address the collection";
    EXPECT_EQ(server.RequestCount(), sent);
}

TEST_F(GameNetworkServiceTest, ABonusLevelLaunchGoesThroughTheBoardsOperationLog) {
    Platform::Tasks::CancellationTokenSource source;
    for (const bool answer : {true, false}) {
        scenario->answer = answer;
        // No loop is run here: the fake's task is complete at once, and the service's task must
        // then be complete too. Both answers are tried, so a fixed result would fail.
        auto launched = games->LaunchGameBonusLevelAsync({"orangery", 17, "orangery"}, source.Token());
        ASSERT_TRUE(launched.IsCompletedSuccessfully());
        EXPECT_EQ(launched.Result(), answer);
    }
    EXPECT_EQ(scenario->calls, (std::vector<std::string>{"orangery 17 orangery", "orangery 17 orangery"}));
    // Cancelling after the calls have ended still shows in the stored token, so it belongs to the
    // caller's source and isn't a new one made by the service.
    source.Cancel();
    EXPECT_TRUE(scenario->tokens.front().IsCancellationRequested()) << "the caller's token";
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(GameNetworkServiceTest, TheServerHasNoResetAndTheCallersTokenEndsACall) {
    auto reset = games->ResetStateAsync({});
    EXPECT_TRUE(FailedWith<Platform::Core::NotImplementedException>(reset));

    // The delay keeps the reply back, so the call is still waiting when the token is cancelled
    // after one step.
    server.Script("/api/games/apply-booster", {Reply{.body = "{}", .delayMilliseconds = 300}});
    Platform::Tasks::CancellationTokenSource source;
    auto booster = games->ApplyBoosterAsync({Balance::CurrencyValue(Balance::CurrencyType::Hard, 1)}, source.Token());
    Step(Tick);
    source.Cancel();
    // Checked right after Cancel, with no further step: the call ends as cancelled without waiting
    // for the reply, and no dialog treats it as a failed send.
    EXPECT_TRUE(booster.IsCanceled());
    EXPECT_TRUE(dialogs.empty());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Testing
