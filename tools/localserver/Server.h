#pragma once

#include "tools/localserver/Faults.h"
#include "tools/localserver/Http.h"
#include "tools/localserver/Log.h"
#include "tools/localserver/Router.h"
#include "tools/localserver/World.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Fablegrove::LocalServer {

struct ServerSettings {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    Sessions::Clock::duration tokenLifetime;
    std::vector<Fault> faults;
};

// The game server on 127.0.0.1: every request goes through the faults, the router, the bearer check and
// its resource, one at a time, and is logged in one line.
class Server {
public:
    // Reads the data files and opens the data folder; a DataError says which file or folder is wrong.
    Server(const ServerSettings& settings, Log& log);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds 127.0.0.1:`port` (0: a free port) and returns the port; -1 when it cannot be bound.
    int Bind(int port);
    // Serves until Stop.
    void Run();
    // Ends Run, releasing the requests held by a hang.
    void Stop();

private:
    void Handle(const httplib::Request& in, httplib::Response& out);
    // The reply to one request that plays no fault: route, bearer check, resource, save.
    Reply Dispatch(Request& request);
    // Waits `milliseconds` or until Stop; true when stopped.
    bool Wait(int milliseconds);

    Log& _log;
    Faults _faults;
    Router _router;
    std::unique_ptr<World> _world;
    std::mutex _worldMutex;
    std::unique_ptr<httplib::Server> _http;

    std::mutex _stopMutex;
    std::condition_variable _stopped;
    bool _stopping = false;
};

} // namespace Fablegrove::LocalServer
