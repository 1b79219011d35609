#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace Platform::Testing {

// A real HTTP server on 127.0.0.1 with an ephemeral port, serving from its own thread, so that the client
// under test (on the main thread) goes through real sockets. Routes answer with scripted replies, in
// order, the last one repeating; every request is recorded.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path; // not decoded
        std::string query;
        std::map<std::string, std::string> headers{}; // names in lower case
        std::string body{};

        bool HasHeader(const std::string& lowerName) const { return headers.count(lowerName) > 0; }
        std::string Header(const std::string& lowerName) const;
    };

    enum class Fault {
        None,
        // Never answers until the server stops; the client's attempt limit cuts it.
        Hang,
        // Sends the status line and headers announcing a body, then closes the connection.
        DropConnection,
    };

    struct Reply {
        int status = 200;
        std::string body{};
        std::string contentType = "application/json; charset=utf-8";
        int delayMilliseconds = 0;
        Fault fault = Fault::None;
        std::map<std::string, std::string> headers{};
    };

    // Computes a reply from the request; runs on the server thread.
    using Handler = std::function<Reply(const Request&)>;

    // Connections served at the same time.
    static constexpr std::size_t MaxConnections = 128;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "/") const;

    // Any method on `path`; replies in order, the last repeating. Unknown paths answer 404.
    void Script(const std::string& path, std::vector<Reply> replies);
    void Route(const std::string& path, Handler handler);

    std::vector<Request> Requests() const;
    std::vector<Request> RequestsTo(const std::string& path) const;
    std::size_t RequestCount() const;

    // Releases hanging handlers and stops serving; also done by the destructor.
    void Stop();

private:
    void Serve(const Request& request, Reply& reply);

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
    std::vector<Request> _requests;
    std::map<std::string, Handler> _handlers;
    std::map<std::string, std::pair<std::vector<Reply>, std::size_t>> _scripts;
};

} // namespace Platform::Testing
