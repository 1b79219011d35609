/*
 * Tests the HTTP layer against a loopback server: the headers and bodies it sends, which failures
 * it repeats and after what waits, and what it writes to the log. Replies are scripted per path,
 * and the last one scripted goes on answering further requests. Frames must be stepped for replies
 * and waits to progress, while an offline failure or a cancellation shows within the call. The
 * server's request count is the main evidence, as it tells a failure that was repeated from one
 * that came straight back.
 */
#include "platform/json/JsonBinding.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Network::Testing {
// A request body with a token field, used to check that tokens the client sends are masked in the
// log as well as those it receives.
struct TokenBody {
    std::string refreshToken;
    FG_JSON_FIELDS(TokenBody, FG_FIELD(refreshToken))
};
} // namespace Quillmoor::Fablegrove::Network::Testing

// These stand at global scope with full type names, which is why the namespace is closed above and
// opened again below.
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Network::Testing::Book);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Network::Testing::TokenBody);

namespace Quillmoor::Fablegrove::Network::Testing {
namespace {

using HttpRequestServiceTest = NetworkTest;

TEST_F(HttpRequestServiceTest, SetsJsonHeadersAndTheBearerTokenOnlyWhenHeld) {
    server.Script("/r", {Reply{.body = R"({"id":"b1","pages":3})"}});
    struct Case {
        HttpMethod value;
        const char* method;
        bool withBody;
        std::optional<std::string> token;
    };
    // Rows with and without a token alternate, so a bearer header left over from an earlier
    // request would show up in the next one.
    const Case cases[] = {
        {HttpMethod::Get, "GET", false, std::nullopt},  {HttpMethod::Delete, "DELETE", false, "t1"},
        {HttpMethod::Put, "PUT", false, std::nullopt},  {HttpMethod::Patch, "PATCH", true, "t2"},
        {HttpMethod::Post, "POST", true, std::nullopt},
    };
    for (const auto& c : cases) {
        Platform::Tasks::Task<std::optional<Book>> task;
        if (c.withBody) {
            // With a body, the first template argument is the type sent and the second the type
            // read; without one, the single argument is the reply.
            task = http->SendApiRequestAsync<Book, Book>(server.Url("/r"), Book{"in", 1}, c.value, c.token);
        } else {
            task = http->SendApiRequestAsync<Book>(server.Url("/r"), c.value, c.token);
        }
        RunUntilDone(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << c.method;
        EXPECT_EQ(task.Result()->Pages, 3);
        auto seen = server.Requests().back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.Header("content-type"), HttpRequestService::ApplicationJson) << c.method;
        EXPECT_EQ(seen.Header("accept"), HttpRequestService::ApplicationJson) << c.method;
        EXPECT_EQ(seen.HasHeader("authorization"), c.token.has_value()) << c.method;
        if (c.token) {
            EXPECT_EQ(seen.Header("authorization"), "Bearer " + *c.token);
        }
        // The exact text is compared, so field names and order count too. The JSON content type is
        // expected even where the body is empty.
        EXPECT_EQ(seen.body, c.withBody ? R"({"id":"in","pages":1})" : "") << c.method;
    }
}

TEST_F(HttpRequestServiceTest, PlainGetHasNoExtraHeadersAndEmptyReplyIsNone) {
    server.Script("/doc", {Reply{.body = ""}});
    // Unlike `SendApiRequestAsync`, this call sets neither the content type nor a token, and an
    // empty body gives a successful task without a value.
    auto task = http->GetJsonRequestAsync<Book>(server.Url("/doc"));
    RunUntilDone(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.Result().has_value());
    auto seen = server.Requests().back();
    EXPECT_FALSE(seen.HasHeader("content-type"));
    EXPECT_FALSE(seen.HasHeader("authorization"));
}

TEST_F(HttpRequestServiceTest, RetriesFailedRequestsFiveTimesWithGrowingWaits) {
    server.Script("/fail", {Reply{.status = 500}});
    auto task = http->SendApiRequestAsync<Book>(server.Url("/fail"), HttpMethod::Get);
    // Waits until the first failure has come back, not just gone out: one request counted and none
    // in flight. The time is taken from there, so the request's own duration is not measured as
    // waiting.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1 && client->InFlightCount() == 0; }));
    // The first wait is exactly one second.
    auto startNs = engine.RealtimeNs();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 2; }));
    auto firstWaitMs = (engine.RealtimeNs() - startNs) / 1'000'000;
    EXPECT_GE(firstWaitMs, 1000);
    // `Tick` is in seconds, so this allows two frames in milliseconds on top of the wait, which
    // can end only when a frame is stepped.
    EXPECT_LE(firstWaitMs, 1000 + 2 * 1000 * Tick);
    RunUntilDone(task);
    EXPECT_TRUE(FailedWith<WebRequestException>(task));
    // Five sends have four waits between them, each 1.5 times the one before. The last check takes
    // a second off their sum, so at least 7.125 seconds must have passed.
    EXPECT_EQ(server.RequestCount(), 5u);
    // 1000 + 1500 + 2250 + 3375 ms of waits in all.
    EXPECT_GE(engine.RealtimeNs() - startNs, 8'125'000'000 - 1'000'000'000);
}

TEST_F(HttpRequestServiceTest, FailuresThatAreNotRetried) {
    struct Case {
        const char* name;
        Reply reply;
    };
    // The 401 is left to the caller, which can refresh the token. The other two are replies that
    // arrived but cannot be read: one is cut off, the other is valid JSON with text where a number
    // belongs.
    const Case cases[] = {
        {"401 goes back at once", Reply{.status = 401}},
        {"unreadable reply", Reply{.body = "{\"pages\": \"many\""}},
        {"wrong type", Reply{.body = R"({"pages":"many"})"}},
    };
    for (const auto& c : cases) {
        server.Script("/once", {c.reply});
        // The server's count runs on through the loop, so each row is measured from its own start.
        auto before = server.RequestCount();
        auto task = http->SendApiRequestAsync<Book>(server.Url("/once"), HttpMethod::Get);
        RunUntilDone(task);
        EXPECT_TRUE(task.IsFaulted()) << c.name;
        EXPECT_EQ(server.RequestCount(), before + 1) << c.name;
    }
}

TEST_F(HttpRequestServiceTest, RedirectsAndOversizedRepliesAreFailedSends) {
    struct Case {
        const char* name;
        Reply reply;
        const char* logged;
    };
    // A followed redirect would let a captive portal's page pass for the server's answer. The last
    // row is a single byte over the size limit.
    const Case cases[] = {
        {"captive portal", Reply{.status = 302, .headers = {{"Location", "http://portal.test/"}}},
         "redirects are not followed"},
        {"not modified", Reply{.status = 304}, "with status 304"},
        {"too large", Reply{.body = std::string(Platform::Net::DefaultMaxResponseBytes + 1, ' ')}, "larger than"},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so the five expected lines come from this row's five sends
        // alone.
        Platform::Testing::LogCapture capture;
        server.Script("/odd", {c.reply});
        const auto before = server.RequestCount();
        auto task = http->SendApiRequestAsync<Book>(server.Url("/odd"), HttpMethod::Get);
        RunUntilDone(task);
        EXPECT_TRUE(FailedWith<WebRequestException>(task)) << c.name;
        // Sent again like any other failure, each failure logged with its reason and no body.
        EXPECT_EQ(server.RequestCount(), before + 5) << c.name;
        EXPECT_EQ(capture.Count(c.logged), 5u) << c.name;
        EXPECT_FALSE(capture.Contains("Response from")) << c.name;
    }
}

TEST_F(HttpRequestServiceTest, OfflineDeviceSendsNothing) {
    Offline();
    auto task = http->SendApiRequestAsync<Book>(server.Url("/r"), HttpMethod::Get);
    // Checked without stepping a frame: the task has already failed when the call returns.
    EXPECT_TRUE(FailedWith<NoInternetAccessException>(task));
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpRequestServiceTest, CancellationDuringAWaitStopsTheRetries) {
    server.Script("/fail", {Reply{.status = 503}});
    Platform::Tasks::CancellationTokenSource source;
    auto task = http->SendApiRequestAsync<Book>(server.Url("/fail"), HttpMethod::Get, std::nullopt, source.Token());
    // The first failure is in and nothing is in flight, so the cancellation falls into the wait
    // before the second send.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1 && client->InFlightCount() == 0; }));
    source.Cancel();
    EXPECT_TRUE(task.IsCanceled());
    // Frames go on after the cancellation, to give a retry that was still pending the chance to
    // reach the server.
    StepFrames(100, Tick);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpRequestServiceTest, LogsNeverShowTokens) {
    Platform::Testing::LogCapture capture;
    // Three places a token can hide: at the top level, in a nested object under a differently
    // cased name, and inside a list.
    server.Script(
        "/t",
        {Reply{.body = R"({"token":"secret-a","user":{"RefreshToken":"secret-b"},"list":[{"token":"secret-c"}]})"}});
    // This body is not JSON, so there are no fields to mask; the log gives its length instead, and
    // "token=secret-d" is 14 bytes.
    server.Script("/raw", {Reply{.body = "token=secret-d"}});
    auto first = http->SendApiRequestAsync<TokenBody, Platform::Json::JsonValue>(
        server.Url("/t"), TokenBody{"secret-e"}, HttpMethod::Post, std::string("secret-f"));
    RunUntilDone(first);
    auto second = http->GetJsonRequestAsync<Platform::Json::JsonValue>(server.Url("/raw"));
    RunUntilDone(second);
    // These checks show that both directions were logged at all; without them an empty log would
    // pass the two counts at the end.
    EXPECT_TRUE(capture.Contains("Request to " + server.Url("/t")));
    EXPECT_TRUE(capture.Contains("Response from: " + server.Url("/t")));
    EXPECT_TRUE(capture.Contains("***"));
    EXPECT_TRUE(capture.Contains("14 bytes"));
    // All six values share this word, so one count covers the reply fields, the raw body, the sent
    // body and the bearer token.
    EXPECT_EQ(capture.Count("secret"), 0u);
    EXPECT_EQ(capture.Count("Bearer"), 0u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Network::Testing
