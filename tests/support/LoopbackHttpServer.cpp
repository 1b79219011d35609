#include "tests/support/LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
// The library's default backlog of 5 drops connection attempts when a test opens many at once on a busy
// machine; each dropped one waits for the kernel's retry, a second and more.
#define CPPHTTPLIB_LISTEN_BACKLOG 512
#include <httplib.h>
#include <stdexcept>

namespace Platform::Testing {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

std::string LoopbackHttpServer::Request::Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

LoopbackHttpServer::LoopbackHttpServer() : _server(std::make_unique<httplib::Server>()) {
    // Short keep-alive so that stopping never waits long for idle connections.
    _server->set_keep_alive_timeout(1);
    // A worker stays with its connection until the keep-alive ends, so a test with many requests in flight
    // at once needs as many workers; with fewer, they queue for a second each and a loaded machine times out.
    _server->new_task_queue = [] { return new httplib::ThreadPool(MaxConnections); };
    auto handle = [this](const httplib::Request& in, httplib::Response& out) {
        Request request;
        request.method = in.method;
        // As it went on the wire, percent-encoding kept.
        auto question = in.target.find('?');
        request.path = in.target.substr(0, question);
        request.query = question == std::string::npos ? std::string() : in.target.substr(question + 1);
        for (const auto& [name, value] : in.headers) {
            request.headers.emplace(Lower(name), value);
        }
        request.body = in.body;
        Reply reply;
        Serve(request, reply);
        if (reply.delayMilliseconds > 0) {
            std::unique_lock lock(_mutex);
            _released.wait_for(lock, std::chrono::milliseconds(reply.delayMilliseconds), [this] { return _stopping; });
        }
        if (reply.fault == Fault::Hang) {
            std::unique_lock lock(_mutex);
            _released.wait(lock, [this] { return _stopping; });
            return;
        }
        out.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            out.set_header(name, value);
        }
        if (reply.fault == Fault::DropConnection) {
            // Announces more than it sends: the provider gives up, so the connection closes mid-body.
            out.set_content_provider(1000, reply.contentType,
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        out.set_content(reply.body, reply.contentType);
    };
    for (auto method : {&httplib::Server::Get, &httplib::Server::Post, &httplib::Server::Put, &httplib::Server::Patch,
                        &httplib::Server::Delete}) {
        (_server.get()->*method)(R"(/.*)", handle);
    }
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) {
        throw std::runtime_error("loopback test server could not bind");
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop before the accept loop has started would be missed by it, so wait for it (bounded).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

void LoopbackHttpServer::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _released.notify_all();
    _server->stop();
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackHttpServer::Script(const std::string& path, std::vector<Reply> replies) {
    std::lock_guard lock(_mutex);
    _scripts[path] = {std::move(replies), 0};
}

void LoopbackHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(_mutex);
    _handlers[path] = std::move(handler);
}

void LoopbackHttpServer::Serve(const Request& request, Reply& reply) {
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(request);
        auto script = _scripts.find(request.path);
        if (script != _scripts.end() && !script->second.first.empty()) {
            auto& [replies, next] = script->second;
            reply = replies[std::min(next, replies.size() - 1)];
            ++next;
            return;
        }
        auto route = _handlers.find(request.path);
        if (route == _handlers.end()) {
            reply.status = 404;
            reply.body = "";
            return;
        }
        handler = route->second;
    }
    reply = handler(request);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::RequestsTo(const std::string& path) const {
    std::lock_guard lock(_mutex);
    std::vector<Request> result;
    std::copy_if(_requests.begin(), _requests.end(), std::back_inserter(result),
                 [&](const Request& r) { return r.path == path; });
    return result;
}

std::size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

} // namespace Platform::Testing
