#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace Fablegrove::LocalServer::Testing {

// The built fablegrove-server as a child process on a free port, with a data folder of its own that lasts
// as long as this object (so a restart keeps it). Its output goes to a file the test can read, kept in the
// build's test-output/localserver folder afterwards; the process is stopped when this object goes, and
// dies with the test process if that ends first.
class LocalServerProcess {
public:
    // `arguments` come after --port 0, --data-dir and --assets.
    explicit LocalServerProcess(std::vector<std::string> arguments = {},
                                std::filesystem::path assets = TestAssets());
    ~LocalServerProcess();
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    // The tests' own data files (tests/tools/assets), whose values the tests know.
    static std::filesystem::path TestAssets();
    // The game's data files (assets/).
    static std::filesystem::path GameAssets();

    // Starts it and waits for its address; a server that does not come up fails the test with its output.
    void Start();
    // SIGTERM, then waits for it to end; its exit code.
    int Stop();
    void Restart();

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "/") const;
    const std::filesystem::path& DataDir() const { return _dataDir; }
    // A folder of this test's own, removed with this object.
    const std::filesystem::path& Scratch() const { return _scratch; }
    // Everything the server has written so far.
    std::string Output() const;
    std::size_t CountLines(std::string_view text) const;

    // Runs the server with just these arguments until it ends (at most 20 seconds); its exit code and output.
    static std::pair<int, std::string> RunToEnd(const std::vector<std::string>& arguments);

private:
    static pid_t Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output);

    std::vector<std::string> _arguments;
    std::filesystem::path _assets;
    std::filesystem::path _scratch;
    std::filesystem::path _dataDir;
    std::filesystem::path _output;
    pid_t _pid = -1;
    int _port = 0;
};

// A file's whole text; empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

// A copy of the test data files with one of them replaced, removed with this object.
class CustomAssets {
public:
    CustomAssets(const std::string& relative, const std::string& text);
    ~CustomAssets();
    CustomAssets(const CustomAssets&) = delete;
    CustomAssets& operator=(const CustomAssets&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// One answer of a plain HTTP request.
struct Answer {
    // 0 when no answer came (the connection failed or closed, or the wait ran out).
    int status = 0;
    std::string body;
    std::map<std::string, std::string> headers;

    // The body as JSON; a body that is not JSON is a test failure.
    nlohmann::json Json() const;
    std::string Header(const std::string& name) const;
};

// Plain requests to the server, without the game's client: what a misbehaving or hand-made caller sends.
class PlainClient {
public:
    explicit PlainClient(int port, double timeoutSeconds = 10) : _port(port), _timeoutSeconds(timeoutSeconds) {}

    // With "Authorization: Bearer <token>" when a token is given.
    Answer Send(const std::string& method, const std::string& path, std::optional<std::string> body = std::nullopt,
                std::optional<std::string> token = std::nullopt) const;
    // With that "Authorization" header as it is.
    Answer SendAuthorized(const std::string& method, const std::string& path, std::optional<std::string> body,
                          const std::string& authorization) const;

    struct Tokens {
        std::string playerId;
        std::string token;
        std::string refreshToken;
    };
    // POST "login" for the device; a log-in that fails fails the test.
    Tokens LogIn(const std::string& deviceId) const;

private:
    Answer Raw(const std::string& method, const std::string& path, std::optional<std::string> body,
               std::optional<std::string> authorization) const;

    int _port;
    double _timeoutSeconds;
};

} // namespace Fablegrove::LocalServer::Testing
