/*
 * Serves HTTP on the loopback address by passing requests for any path to Handle, which plays a
 * fault or calls Dispatch and then logs one line. Dispatch routes the path, checks the bearer,
 * runs the handler and saves the player, the last three under _worldMutex, so handlers never run
 * side by side. Fault waits happen outside that lock and end when Stop sets _stopping. Bind has to
 * succeed before Run, which blocks until Stop is called elsewhere.
 */
#include "tools/localserver/Server.h"

#include "tools/localserver/resources/Resources.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace Fablegrove::LocalServer {

namespace {
// Connections served at once; a request held by a hang keeps its worker.
constexpr std::size_t Workers = 64;
constexpr const char* ContentType = "application/json; charset=utf-8";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Undoes the percent-encoding of one segment: "a%2Fb" becomes "a/b", as 2 * 16 + 15 = 47 is the
// slash. A "%" without two hex digits after it is a BadRequest. "+" stays as it is, since it means
// a space only in form data.
std::string Decode(const std::string& segment) {
    std::string text;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            text += segment[i];
            continue;
        }
        // For "%2F" i + 2 is 2 and the size 3, so both digits are there; "%2" fails the test
        // before either is read.
        const int high = i + 2 < segment.size() ? HexValue(segment[i + 1]) : -1;
        const int low = i + 2 < segment.size() ? HexValue(segment[i + 2]) : -1;
        if (high < 0 || low < 0) {
            throw BadRequest("the path has a broken percent-encoding");
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}

// The root path gives one empty segment, not an empty list, which is also what the router makes of
// an empty pattern.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        segments.push_back(Decode(path.substr(start, slash - start)));
        if (slash == std::string::npos) {
            return segments;
        }
        start = slash + 1;
    }
}

std::optional<std::string> BearerOf(const httplib::Request& in) {
    const auto header = in.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    // Only the header's side is lowercased, so `scheme` must stay in lower case. "Bearer abc"
    // gives "abc"; a scheme with nothing after it counts as no token.
    if (header.size() <= scheme.size() ||
        !std::equal(scheme.begin(), scheme.end(), header.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        return std::nullopt;
    }
    return header.substr(scheme.size());
}
} // namespace

Server::Server(const ServerSettings& settings, Log& log)
    : _log(log), _world(std::make_unique<World>(settings.dataDir, settings.assetsDir, settings.tokenLifetime)),
      _http(std::make_unique<httplib::Server>()) {
    for (const auto& fault : settings.faults) {
        _faults.Add(fault);
    }
    // The groups fill _router here, before any request is served, so Dispatch can search it
    // without a lock.
    ResourceSetup setup{_router, *_world};
    for (auto addGroup : ResourceGroups) {
        addGroup(setup);
    }

    // Idle connections close soon, so a stop never waits long for them.
    _http->set_keep_alive_timeout(1);
    // A reply goes out as its headers and then its body; without this the body of a small reply on a kept
    // connection waits for the client's delayed acknowledgement of the headers, some 40 ms.
    _http->set_tcp_nodelay(true);
    // httplib takes ownership of the pool.
    _http->new_task_queue = [] { return new httplib::ThreadPool(Workers); };
    auto handle = [this](const httplib::Request& in, httplib::Response& out) { Handle(in, out); };
    _http->Get(".*", handle);
    _http->Post(".*", handle);
    _http->Put(".*", handle);
    _http->Patch(".*", handle);
    _http->Delete(".*", handle);
}

Server::~Server() {
    Stop();
}

int Server::Bind(int port) {
    if (port == 0) {
        // Gives -1 on failure too, so the caller has one value to test for both ways of binding.
        return _http->bind_to_any_port("127.0.0.1");
    }
    return _http->bind_to_port("127.0.0.1", port) ? port : -1;
}

void Server::Run() {
    _http->listen_after_bind();
}

void Server::Stop() {
    {
        // The flag changes under the mutex, so a Wait that has just tested it cannot fall asleep
        // and miss the notification. Held requests must be released, or their workers would keep
        // Run from ending.
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopped.notify_all();
    _http->stop();
}

// The wait gives up the mutex, so many requests can be held together. _stopping is never reset:
// after Stop each call returns true at once.
bool Server::Wait(int milliseconds) {
    std::unique_lock lock(_stopMutex);
    if (milliseconds < 0) {
        _stopped.wait(lock, [this] { return _stopping; });
        return true;
    }
    return _stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return _stopping; });
}

void Server::Handle(const httplib::Request& in, httplib::Response& out) {
    const auto started = std::chrono::steady_clock::now();
    Request request;
    request.method = in.method;
    // As sent: the segments are decoded one by one, so "%2F" inside an id never splits it.
    request.path = in.target.substr(0, in.target.find('?'));
    if (!request.path.empty() && request.path.front() == '/') {
        request.path.erase(0, 1);
    }
    request.body = in.body;
    request.bearer = BearerOf(in);

    Reply reply;
    // Taken before routing and the bearer check, so a fault can also replace what would have been
    // a 404 or a 401.
    const auto fault = _faults.Take(request.method, request.path);
    if (fault && fault->kind == Fault::Kind::Delay) {
        // The result is ignored: a delay cut short by Stop still gets its normal reply.
        Wait(fault->argument);
    }
    if (!fault || fault->kind == Fault::Kind::Delay) {
        reply = Dispatch(request);
    } else {
        reply.note = "fault " + fault->text;
        switch (fault->kind) {
        case Fault::Kind::Status:
            reply.status = fault->argument;
            reply.body = ToText(Json{{"error", "fault injected by --fault"}});
            break;
        case Fault::Kind::Empty:
            break;
        case Fault::Kind::Malformed:
            reply.body = R"({"broken": )";
            break;
        case Fault::Kind::Hang:
            Wait(-1);
            reply.status = 503;
            break;
        case Fault::Kind::Drop:
            // Announces more than it sends: the provider gives up and the connection closes mid-body.
            out.status = 200;
            out.set_content_provider(1000, ContentType,
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            break;
        case Fault::Kind::Delay:
            break;
        }
    }
    // Drop has already set up `out` with its own content provider, which must not be replaced by a
    // complete body.
    if (!fault || fault->kind != Fault::Kind::Drop) {
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            out.set_header(name, value);
        }
        out.set_content(reply.body, ContentType);
    }

    // Includes a fault's delay or hang and the time spent waiting for the world lock.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    std::string line = request.method;
    line += " /";
    line += request.path;
    line += ' ';
    line += std::to_string(reply.status);
    line += ' ';
    line += std::to_string(elapsed);
    line += "ms";
    if (!reply.note.empty()) {
        line += ": ";
        line += reply.note;
    }
    _log.Line(line);
}

Reply Server::Dispatch(Request& request) {
    try {
        request.segments = Segments(request.path);
        const auto match = _router.Find(request);
        if (match.outcome == Router::Outcome::NoResource) {
            return Reply::Error(404, "no resource " + request.method + " /" + request.path);
        }
        if (match.outcome == Router::Outcome::NoMethod) {
            auto reply = Reply::Error(405, "/" + request.path + " takes " + match.allowed);
            reply.headers.emplace_back("Allow", match.allowed);
            return reply;
        }

        // Broken paths, 404 and 405 are answered above without waiting for this lock. From here it
        // covers the sessions, the handler and the save.
        std::lock_guard lock(_worldMutex);
        Call call{request, *_world};
        if (match.route->access == Access::Player) {
            std::string reason;
            const auto playerId = _world->sessions.PlayerOf(request.bearer, reason);
            Player* stored = playerId ? _world->players.Find(*playerId) : nullptr;
            // Null in two cases: the token was refused, or it is valid but its player is gone.
            // `reason` explains only the first.
            if (!stored) {
                auto reply = Reply::Error(401, playerId ? "the player no longer exists" : reason);
                reply.headers.emplace_back("WWW-Authenticate", "Bearer");
                return reply;
            }
            call.Use(*stored);
        }
        auto reply = match.route->handler(call);
        // The test is on call.player, not on the route's access. An error reply that the handler
        // returns still leads to the save; an exception skips it.
        if (call.player) {
            _world->players.SaveIfChanged(*call.player);
            if (reply.note.empty() && reply.status < 400) {
                reply.note = "player " + call.player->id;
            }
        }
        return reply;
    } catch (const RequestError& e) {
        // A RequestError brings its own status; other standard exceptions become a 500.
        return Reply::Error(e.Status(), e.what());
    } catch (const std::exception& e) {
        return Reply::Error(500, e.what());
    }
}

} // namespace Fablegrove::LocalServer
