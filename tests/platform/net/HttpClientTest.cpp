/*
 * Runs the HTTP client against a small server on the loopback address, so requests cross real
 * sockets without leaving the machine. A test scripts replies for a path, sends a request and
 * steps the engine until the task ends, since completion is delivered by frames. The tests expect
 * network trouble to arrive as an error inside a successfully completed response, while
 * cancellation shows on the task itself. A last test covers the process-wide reachability
 * override.
 */
#include "platform/net/HttpClient.h"

#include "platform/core/Exceptions.h"
#include "platform/net/Reachability.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackHttpServer.h"

#include <chrono>
#include <gtest/gtest.h>

namespace Platform::Net {
namespace {

using Fault = Testing::LoopbackHttpServer::Fault;
using Reply = Testing::LoopbackHttpServer::Reply;

// The client is declared after the server and so is destroyed before it; requests still open at
// the end of a test are given up while their server exists.
class HttpClientTest : public Testing::EngineTest {
protected:
    // Frames until the task ends, waiting on the sockets in between; bounded by wall-clock time.
    template <class T>
    void RunUntilDone(const Tasks::Task<T>& task, int maxMilliseconds = 5000) {
        // The steady clock is used because a change of the system time must neither cut the wait
        // short nor stretch it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMilliseconds);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            client.WaitForActivity(20);
            Step();
        }
        // A failed ASSERT leaves just this function, which has to return void for it. The caller
        // goes on, so it must not take the task for finished.
        ASSERT_TRUE(task.IsCompleted()) << "request did not finish in time";
    }

    HttpResponse Send(HttpRequest request) {
        auto task = client.SendAsync(std::move(request));
        RunUntilDone(task);
        // A task that failed, was cancelled or ran out of time gives a default response here, so
        // that reading Result() cannot hide the real failure behind a second one.
        return task.IsCompletedSuccessfully() ? task.Result() : HttpResponse{};
    }

    Testing::LoopbackHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAndReadsTheAnswer) {
    // The path is scripted without the query, although the requests carry "?x=1". The one reply in
    // the list has to serve five requests, one per method.
    server.Script("/echo", {Reply{.status = 201, .body = R"({"ok":true})", .headers = {{"X-Reply", "yes"}}}});
    const struct {
        HttpMethod value;
        const char* method;
    } methods[] = {{HttpMethod::Get, "GET"},
                   {HttpMethod::Post, "POST"},
                   {HttpMethod::Put, "PUT"},
                   {HttpMethod::Patch, "PATCH"},
                   {HttpMethod::Delete, "DELETE"}};
    for (const auto& [value, method] : methods) {
        // GET and DELETE go out with an empty body, and the server must see it empty too; the
        // other three carry the JSON text.
        bool withBody = std::string(method) != "GET" && std::string(method) != "DELETE";
        HttpRequest request{.method = value,
                            .url = server.Url("/echo?x=1"),
                            .headers = {{"Content-Type", "application/json"}, {"X-Token", "abc"}},
                            .body = withBody ? R"({"a":1})" : ""};
        auto response = Send(request);
        EXPECT_TRUE(response.IsSuccess()) << method;
        EXPECT_EQ(response.status, 201) << method;
        EXPECT_EQ(response.body, R"({"ok":true})") << method;
        // The server sends "X-Reply" and the lookup asks for "x-reply": header names are matched
        // without regard to case.
        EXPECT_EQ(response.Header("x-reply"), "yes") << method;
        // The requests run one after another, so the last one recorded belongs to this round of
        // the loop.
        auto seen = server.Requests().back();
        EXPECT_EQ(seen.method, method);
        EXPECT_EQ(seen.path, "/echo");
        EXPECT_EQ(seen.query, "x=1");
        EXPECT_EQ(seen.Header("x-token"), "abc");
        EXPECT_EQ(seen.Header("content-type"), "application/json");
        EXPECT_EQ(seen.body, withBody ? R"({"a":1})" : "") << method;
    }
}

TEST_F(HttpClientTest, ResolvesOnAFrameNotInline) {
    server.Script("/a", {Reply{.body = "x"}});
    auto task = client.SendAsync(HttpRequest{.url = server.Url("/a")});
    // No frame has run since sending, so the task must still be open. Callers can attach their
    // continuations before a result exists.
    EXPECT_FALSE(task.IsCompleted());
    RunUntilDone(task);
    EXPECT_EQ(client.InFlightCount(), 0u);
}

TEST_F(HttpClientTest, ReportsFaultsInTheResponse) {
    struct Case {
        const char* name;
        Reply reply;
        long status;
        HttpError error;
        std::string body;
    };
    // An answer with a status, even 500 or a body that is not JSON, is no transport error: the
    // client reports what came and leaves its meaning to the caller. With the connection dropped
    // there is no status, which shows as 0.
    const Case cases[] = {
        {"server error", Reply{.status = 500, .body = "boom"}, 500, HttpError::None, "boom"},
        {"unauthorized", Reply{.status = 401, .body = ""}, 401, HttpError::None, ""},
        {"empty body", Reply{.status = 200, .body = ""}, 200, HttpError::None, ""},
        {"malformed body", Reply{.status = 200, .body = "{not json"}, 200, HttpError::None, "{not json"},
        {"slow but in time", Reply{.status = 200, .body = "late", .delayMilliseconds = 100}, 200, HttpError::None,
         "late"},
        {"redirect not followed", Reply{.status = 302, .headers = {{"Location", "/elsewhere"}}}, 302, HttpError::None,
         ""},
        {"dropped connection", Reply{.fault = Fault::DropConnection}, 0, HttpError::Transport, ""},
    };
    for (const auto& c : cases) {
        // The same path is scripted anew for each case, so the reply in force is that of the
        // latest call.
        server.Script("/fault", {c.reply});
        auto response = Send(HttpRequest{.url = server.Url("/fault")});
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_EQ(response.error, c.error) << c.name;
        // The body is compared when an answer arrived; otherwise a message has to explain the
        // failure.
        if (c.error == HttpError::None) {
            EXPECT_EQ(response.body, c.body) << c.name;
        } else {
            EXPECT_FALSE(response.errorMessage.empty()) << c.name;
        }
        // Only a 2xx brings what was asked for: an unfollowed redirect is a failure like a 4xx or 5xx.
        EXPECT_EQ(response.IsSuccess(), c.status >= 200 && c.status < 300) << c.name;
    }
    // Location pointed at this path, so a request recorded for it would mean that the client had
    // followed the redirect.
    EXPECT_TRUE(server.RequestsTo("/elsewhere").empty());
}

TEST_F(HttpClientTest, AReplyBeyondTheLimitIsAFailureWithoutItsBody) {
    struct Case {
        std::size_t bodyBytes;
        std::size_t limit;
        bool fits;
    };
    // The limit itself still fits: 16 bytes pass a limit of 16 and 17 do not. A limit of 0 accepts
    // an empty body and does not mean unlimited. The last case goes one byte over the default.
    const Case cases[] = {{16, 16, true}, {17, 16, false}, {0, 0, true}, {1, 0, false},
                          {Platform::Net::DefaultMaxResponseBytes + 1, Platform::Net::DefaultMaxResponseBytes, false}};
    for (const auto& c : cases) {
        server.Script("/big", {Reply{.body = std::string(c.bodyBytes, 'x')}});
        auto response = Send(HttpRequest{.url = server.Url("/big"), .maxResponseBytes = c.limit});
        EXPECT_EQ(response.IsSuccess(), c.fits) << c.bodyBytes;
        EXPECT_EQ(response.error, c.fits ? HttpError::None : HttpError::TooLarge) << c.bodyBytes;
        // Nothing of a reply that is too large is handed on, so a caller cannot mistake a cut-off
        // body for a complete one.
        EXPECT_EQ(response.body.size(), c.fits ? c.bodyBytes : 0u) << c.bodyBytes;
        if (!c.fits) {
            EXPECT_NE(response.errorMessage.find("larger than " + std::to_string(c.limit)), std::string::npos);
        }
    }
}

TEST_F(HttpClientTest, AttemptLimitCutsAHangingServer) {
    server.Script("/hang", {Reply{.fault = Fault::Hang}});
    auto started = std::chrono::steady_clock::now();
    auto task = client.SendAsync(HttpRequest{.url = server.Url("/hang"), .timeoutMilliseconds = 300});
    RunUntilDone(task);
    auto elapsed = std::chrono::steady_clock::now() - started;
    // Running out of time still completes the task successfully; the timeout is read from the
    // response's error field.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result().error, HttpError::Timeout);
    EXPECT_EQ(task.Result().status, 0);
    // The attempt is limited to 300 ms. The lower bound leaves 50 ms for timer rounding, and the
    // upper one stays under the 5000 ms of RunUntilDone, so it is the request's own limit that
    // must have ended the wait.
    EXPECT_GE(elapsed, std::chrono::milliseconds(250));
    EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailure) {
    // A port that was just free: nothing listens on it any more.
    int port = 0;
    {
        Testing::LoopbackHttpServer closed;
        // The port number is copied out before the block ends, because the server is destroyed
        // there and gives the port up.
        port = closed.Port();
    }
    auto response = Send(HttpRequest{.url = "http://127.0.0.1:" + std::to_string(port) + "/x"});
    EXPECT_EQ(response.error, HttpError::Transport);
    EXPECT_EQ(response.status, 0);
}

TEST_F(HttpClientTest, OnlyHttpSchemesAreUsed) {
    // A file address is refused with the same error as a failed connection, and nothing of the
    // file may appear in the body.
    auto response = Send(HttpRequest{.url = "file:///etc/hostname"});
    EXPECT_EQ(response.error, HttpError::Transport);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, CancellationAbortsAtOnce) {
    server.Script("/hang", {Reply{.fault = Fault::Hang}});
    Tasks::CancellationTokenSource source;
    auto task = client.SendAsync(HttpRequest{.url = server.Url("/hang")}, source.Token());
    // Gives the request up to five rounds to reach the server, so that the cancellation normally
    // meets an exchange under way and not one still connecting.
    for (int i = 0; i < 5 && server.RequestCount() == 0; ++i) {
        client.WaitForActivity(50);
        Step();
    }
    source.Cancel();
    // No Step comes between Cancel and these checks: the task ends and the request leaves the
    // in-flight list within the call to Cancel.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(client.InFlightCount(), 0u);

    // A token cancelled beforehand gives a task that is already cancelled when SendAsync returns.
    Tasks::CancellationTokenSource already;
    already.Cancel();
    auto early = client.SendAsync(HttpRequest{.url = server.Url("/hang")}, already.Token());
    EXPECT_TRUE(early.IsCanceled());
}

TEST_F(HttpClientTest, ManyRequestsInFlightTogether) {
    // The reply repeats the query, so "/n?3" is answered with "3" and a response handed to the
    // wrong task would be noticed. The 50 ms delay keeps the requests open side by side.
    server.Route("/n", [](const Testing::LoopbackHttpServer::Request& r) {
        return Reply{.body = r.query, .delayMilliseconds = 50};
    });
    std::vector<Tasks::Task<HttpResponse>> tasks;
    for (int i = 0; i < 8; ++i) {
        tasks.push_back(client.SendAsync(HttpRequest{.url = server.Url("/n?" + std::to_string(i))}));
    }
    // Waiting for one task steps the client for all of them, so later tasks may be done before
    // their turn comes.
    for (int i = 0; i < 8; ++i) {
        RunUntilDone(tasks[i]);
        EXPECT_EQ(tasks[i].Result().body, std::to_string(i));
    }
}

TEST(ReachabilityTest, OverrideReplacesTheDeviceAnswer) {
    SetInternetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(InternetReachability(), NetworkReachability::NotReachable);
    SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // The override outlasts the test unless it is taken back. What the device then answers depends
    // on the machine, so the last call is made without a check on its value.
    SetInternetReachabilityOverride(std::nullopt);
    (void)InternetReachability();
}

} // namespace
} // namespace Platform::Net
