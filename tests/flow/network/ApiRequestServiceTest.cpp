/*
 * Sends API requests to a loopback server and compares the task's outcome with the requests the
 * server saw and the dialogs that were asked for. Two retry layers are at work: the HTTP service
 * repeats a failed request up to `MaxRetriesCount` times, and only then does the API layer show
 * one dialog and perhaps send again. A 401 takes another path, through a token refresh that
 * waiting requests share, and a refresh without a usable token restarts the game. `RunUntilDone`
 * steps the engine until a task ends; checks made without it expect the result within the call.
 */
#include "platform/json/JsonBinding.h"
#include "tests/flow/network/NetworkTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillmoor::Fablegrove::Network::Testing {
namespace {

using ApiRequestServiceTest = NetworkTest;
// The dialog text for a device without internet; a server failure is recorded as "<default>"
// instead.
constexpr const char* NoInternet = "No internet connection. Please try again";

TEST_F(ApiRequestServiceTest, ResolvesPathsUnderTheBaseAndEncodesIds) {
    // `EncodeId` turns each slash into %2F, so "a/../b" stays a single path segment. Unencoded,
    // the ".." could lead to another path than the one intended.
    server.Script("/api/books/a%2F..%2Fb", {Reply{.body = R"({"id":"x","pages":2})"}});
    api->SetToken("t", "r");
    auto task = api->SendApiRequestAsync<Book>("books/" + IApiRequestService::EncodeId("a/../b"), {}, HttpMethod::Get);
    RunUntilDone(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result()->Pages, 2);
    EXPECT_EQ(server.Requests().back().Header("authorization"), "Bearer t");

    // The base address is read at the moment of use.
    server.Script("/other/books", {Reply{.body = "{}"}});
    ASSERT_TRUE(Environment::EnvironmentConfig::TrySetApiEndpoint(server.Url("/other")));
    auto moved = api->SendApiRequestAsync<Book>("books", {}, HttpMethod::Get);
    RunUntilDone(moved);
    EXPECT_TRUE(moved.IsCompletedSuccessfully());
}

TEST_F(ApiRequestServiceTest, TokensNeedBothParts) {
    // Half a pair is not kept: with an empty refresh token the access token is not held either.
    api->SetToken("t", "");
    EXPECT_FALSE(api->Token());
    api->SetToken("t", "r");
    EXPECT_EQ(api->Token(), "t");
    // Invalidating clears both parts, the refresh token included.
    api->InvalidateToken();
    EXPECT_FALSE(api->RefreshTokenValue());
}

TEST_F(ApiRequestServiceTest, OfflineShowsOneDialogPerFailure) {
    Offline();
    // Zero retries means one attempt, hence one dialog. The offline check comes before the
    // sending, so the server sees nothing.
    auto task = api->SendApiRequestAsync<Book>("books", {}, HttpMethod::Get, 0);
    RunUntilDone(task);
    EXPECT_TRUE(FailedWith<NoInternetAccessException>(task));
    EXPECT_EQ(dialogs, std::vector<std::string>{NoInternet});
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(ApiRequestServiceTest, RetriesCountBoundsTheSendsAndEachFailureHasItsDialog) {
    server.Script("/api/fail", {Reply{.status = 500}});
    // Two retries on top of the first send make three, each with its own dialog and each using up
    // all requests of the HTTP layer: with a `MaxRetriesCount` of 5 that is 15 requests.
    auto task = api->SendApiRequestAsync<Book>("fail", {}, HttpMethod::Post, 2);
    RunUntilDone(task);
    EXPECT_TRUE(FailedWith<WebRequestException>(task));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"<default>", "<default>", "<default>"}));
    EXPECT_EQ(server.RequestCount(), 3u * HttpRequestService::MaxRetriesCount);
}

TEST_F(ApiRequestServiceTest, DefaultRetriesSendAgainAfterTheDialogUntilAnswered) {
    // Just enough failures to use up one API send. The next reply answers the first request of the
    // second send, so exactly one dialog lies between them.
    std::vector<Reply> replies(HttpRequestService::MaxRetriesCount, Reply{.status = 500});
    replies.push_back(Reply{.body = R"({"pages":9})"});
    server.Script("/api/flaky", replies);
    auto task = api->SendApiRequestAsync<Book>("flaky", {}, HttpMethod::Get);
    RunUntilDone(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result()->Pages, 9);
    EXPECT_EQ(dialogs.size(), 1u);
}

// A body that is not JSON must end in an exception, so the caller does not confuse it with the
// empty result of an empty reply.
TEST_F(ApiRequestServiceTest, UnreadableReplyIsAFailureNotANull) {
    server.Script("/api/bad", {Reply{.body = "<html>"}});
    auto task = api->SendApiRequestAsync<Book>("bad", {}, HttpMethod::Get, 0);
    RunUntilDone(task);
    EXPECT_TRUE(FailedWith<ReplyFormatException>(task));
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ApiRequestServiceTest, AnEmptyReplyIsNoneUnlessTheCallNeedsAReply) {
    server.Script("/api/empty", {Reply{.body = ""}});
    auto optional = api->SendApiRequestAsync<Book>("empty", {}, HttpMethod::Get, 0);
    RunUntilDone(optional);
    ASSERT_TRUE(optional.IsCompletedSuccessfully());
    EXPECT_FALSE(optional.Result().has_value());
    EXPECT_TRUE(dialogs.empty());

    // The same empty body is an error for this call. One retry gives two sends of one request
    // each, because the HTTP layer does not repeat an unreadable reply; with the optional call
    // before, that makes three requests.
    auto needed = api->SendApiRequestWithReplyAsync<Book>("empty", {}, HttpMethod::Get, 1);
    RunUntilDone(needed);
    EXPECT_TRUE(FailedWith<ReplyFormatException>(needed));
    EXPECT_EQ(dialogs.size(), 2u) << "one dialog for each of the two sends";
    EXPECT_EQ(server.RequestsTo("/api/empty").size(), 3u);
}

// The server takes only the token "new"; the refresh hands it out for the refresh token "r1".
void ServeTokens(Platform::Testing::LoopbackHttpServer& server, std::string refreshReply) {
    // The delay keeps the refresh running long enough for other 401 replies to arrive and join it.
    // The reply text is captured by value because the route is used after this function has
    // returned.
    server.Route("/api/jwt/refresh",
                 [refreshReply](const ServerRequest&) { return Reply{.body = refreshReply, .delayMilliseconds = 30}; });
    server.Route("/api/item", [](const ServerRequest& r) {
        return r.Header("authorization") == "Bearer new" ? Reply{.body = R"({"pages":1})"} : Reply{.status = 401};
    });
}

TEST_F(ApiRequestServiceTest, ConcurrentUnauthorizedRequestsShareOneRefresh) {
    ServeTokens(server, R"({"token":"new","refreshToken":"r2"})");
    api->SetToken("old", "r1");
    std::vector<Platform::Tasks::Task<std::optional<Book>>> tasks;
    constexpr int Requests = 100;
    // All requests are started before the engine is stepped, while the old token is held.
    for (int i = 0; i < Requests; ++i) {
        tasks.push_back(api->SendApiRequestAsync<Book>("item", {}, HttpMethod::Get));
    }
    for (auto& task : tasks) {
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
    auto refreshes = server.RequestsTo("/api/jwt/refresh");
    // Whether a 401 comes in during the refresh or after it, it must not start another one. A
    // second refresh would send a refresh token that the first has already replaced.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].method, "POST");
    EXPECT_EQ(refreshes[0].body, R"({"refreshToken":"r1"})");
    EXPECT_EQ(refreshes[0].Header("authorization"), "Bearer old");
    // Each request was sent once with the old token and once more with the new one.
    const auto sends = server.RequestsTo("/api/item");
    ASSERT_EQ(sends.size(), 2u * Requests);
    EXPECT_EQ(std::count_if(sends.begin(), sends.end(),
                            [](const auto& request) { return request.Header("authorization") == "Bearer new"; }),
              Requests);
    // An expired token is handled without the player noticing, so none of the 100 first replies
    // may open a dialog.
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(api->Token(), "new");
    EXPECT_EQ(api->RefreshTokenValue(), "r2");
    EXPECT_FALSE(api->IsTokenRefreshInProgress());
}

TEST_F(ApiRequestServiceTest, RefreshWithoutATokenRestartsAndCancelsTheWaiters) {
    // An empty token and a missing one must be treated alike, even though a refresh token came
    // with both.
    const char* badReplies[] = {R"({"token":"","refreshToken":"r2"})", R"({"refreshToken":"r2"})"};
    for (const char* reply : badReplies) {
        // The count is set back for each reply, so a restart from the first pass cannot satisfy
        // the check of the second.
        restarts = 0;
        ServeTokens(server, reply);
        api->SetToken("old", "r1");
        auto first = api->SendApiRequestAsync<Book>("item", {}, HttpMethod::Get);
        auto second = api->SendApiRequestAsync<Book>("item", {}, HttpMethod::Get);
        RunUntilDone(first);
        RunUntilDone(second);
        // Both tasks have ended by now; the extra frames give a second restart the chance to show,
        // since two waiting requests may cause only one.
        StepFrames(3, Tick);
        EXPECT_TRUE(first.IsCanceled()) << reply;
        EXPECT_TRUE(second.IsCanceled()) << reply;
        EXPECT_FALSE(api->Token()) << reply;
        EXPECT_EQ(restarts, 1) << reply;
        EXPECT_TRUE(dialogs.empty());
    }
}

TEST_F(ApiRequestServiceTest, EndlessUnauthorizedIsAnOrdinaryFailureAfterBoundedRefreshes) {
    server.Route("/api/jwt/refresh",
                 [](const ServerRequest&) { return Reply{.body = R"({"token":"still-bad","refreshToken":"r"})"}; });
    // The server rejects every token, while each refresh succeeds and hands out one that looks
    // usable. Without a bound, this would go round for ever.
    server.Script("/api/item", {Reply{.status = 401}});
    api->SetToken("old", "r1");
    // No retries, so the number of refreshes is that of a single send. After the last one the 401
    // counts as an ordinary failure, with one dialog and no restart.
    auto task = api->SendApiRequestAsync<Book>("item", {}, HttpMethod::Get, 0);
    RunUntilDone(task);
    EXPECT_TRUE(FailedWith<WebRequestException>(task));
    EXPECT_EQ(server.RequestsTo("/api/jwt/refresh").size(),
              static_cast<std::size_t>(ApiRequestService::MaxTokenRefreshesPerSend));
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(restarts, 0);
}

TEST_F(ApiRequestServiceTest, RestartWhileADialogIsOpenEndsTheRequestAfterItCloses) {
    Offline();
    holdDialogs = true;
    auto task = api->SendApiRequestAsync<Book>("books", {}, HttpMethod::Get);
    // The offline failure happens within the call, so the dialog is open before any frame has run.
    ASSERT_EQ(dialogs.size(), 1u);
    orchestration->Restart();
    StepFrames(3, Tick);
    EXPECT_FALSE(task.IsCompleted()) << "the dialog stays until the player closes it";
    // Closing the dialog resumes the request at once. It has to notice the restart before sending
    // again, as another offline attempt would open a second dialog.
    openDialog->SetResult();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(dialogs.size(), 1u) << "no further dialog even though still offline";
}

TEST_F(ApiRequestServiceTest, CallerCancellationAndDisposalEndRequests) {
    // The delay keeps both requests in flight, so each is ended by its cancellation and not by a
    // reply.
    server.Script("/api/slow", {Reply{.body = "{}", .delayMilliseconds = 200}});
    Platform::Tasks::CancellationTokenSource caller;
    auto byCaller = api->SendApiRequestAsync<Book>("slow", caller.Token(), HttpMethod::Get);
    auto byDisposal = api->SendApiRequestAsync<Book>("slow", {}, HttpMethod::Get);
    // Ends only the request that was given this token; the other one is ended by disposing the
    // service. Neither counts as a failure, so no dialog appears.
    caller.Cancel();
    EXPECT_TRUE(byCaller.IsCanceled());
    api->Dispose();
    EXPECT_TRUE(byDisposal.IsCanceled());
    EXPECT_TRUE(dialogs.empty());
    // Follows the `Dispose()` above, so the service does not leave the test in its disposed state.
    api->Initialize();
}

} // namespace
} // namespace Quillmoor::Fablegrove::Network::Testing
