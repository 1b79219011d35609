/*
 * Runs a server executable as a child process for tests and talks to it over plain HTTP. Start
 * forks the child with its output appended to a log file, then reads that log until the line with
 * the chosen port appears; Url and the HTTP calls depend on that port. Stop asks the child to end,
 * kills it if it lingers and clears the pid and port, so Start can launch again on the same data
 * folder. The same spawn and wait helpers serve RunToEnd, which needs no object. PlainClient turns
 * each call into one Answer, where status 0 stands for no reply.
 */
#include "tests/tools/LocalServerProcess.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Fablegrove::LocalServer::Testing {

namespace {
constexpr const char* Executable = FG_LOCALSERVER_EXECUTABLE;

std::filesystem::path MakeScratch() {
    // mkdtemp replaces the six X's in this string itself, so after the call `pattern` holds the
    // real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "fg-localserver-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("no temporary folder for the server");
    }
    return pattern;
}

// Waits up to `timeout` for the child to end; its exit code (128 + signal), or none while it runs.
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // Checked before the deadline, so even a zero timeout polls the child once. A child that
        // exits with 3 gives 3; one ended by SIGKILL (9) gives 128 + 9 = 137.
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
} // namespace

// The log and data paths are built from _scratch, so _scratch must stay declared before them in
// the class: members are initialised in declaration order.
LocalServerProcess::LocalServerProcess(std::vector<std::string> arguments, std::filesystem::path assets)
    : _arguments(std::move(arguments)), _assets(std::move(assets)), _scratch(MakeScratch()),
      _dataDir(_scratch / "data"), _output(_scratch / "server.log") {
    Start();
}

LocalServerProcess::~LocalServerProcess() {
    // The order matters: the server ends first so that its log is complete, and the log is copied
    // out before its folder is removed. File errors go into `ignored`, as a destructor must not
    // throw.
    Stop();
    // The server's log stays for a look: build/<preset>/test-output/localserver/<suite>.<test>.log.
    std::error_code ignored;
    // Null when no test is running, and then no log is kept. Two servers in one test share a log
    // name, so the one destroyed last leaves its log.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        const auto folder = std::filesystem::path(FG_TEST_OUTPUT_DIR) / "localserver";
        std::filesystem::create_directories(folder, ignored);
        std::filesystem::copy_file(_output, folder / (std::string(test->test_suite_name()) + "." + test->name() + ".log"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::filesystem::remove_all(_scratch, ignored);
}

std::filesystem::path LocalServerProcess::TestAssets() {
    return std::filesystem::path(FG_SOURCE_DIR) / "tests/tools/assets";
}

std::filesystem::path LocalServerProcess::GameAssets() {
    return std::filesystem::path(FG_SOURCE_DIR) / "assets";
}

pid_t LocalServerProcess::Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    // Built before fork because allocating memory in the child could deadlock if another thread
    // held the allocator's lock. The pointers borrow from `arguments`, and execv needs the closing
    // null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(Executable));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would ever come, so the
        // child leaves by itself. Linux ties that signal to the thread that forked, which must
        // therefore outlive the server.
        if (::getppid() != parent) {
            ::_exit(126);
        }
        // Appending keeps the output of earlier runs when the server is restarted.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        ::execv(Executable, argv.data());
        ::_exit(127);
    }
    if (pid < 0) {
        throw std::runtime_error("the server could not be started");
    }
    return pid;
}

void LocalServerProcess::Start() {
    if (_pid > 0) {
        return;
    }
    std::vector<std::string> arguments{"--port", "0", "--data-dir", _dataDir.string(), "--assets", _assets.string()};
    arguments.insert(arguments.end(), _arguments.begin(), _arguments.end());
    // The log may already hold an address from an earlier run. With 300 bytes there, the search
    // below begins at byte 300 and can't pick up the old port.
    const auto before = Output().size();
    _pid = Spawn(arguments, _output);

    // The closing slash guards against a half-written line: "...:80" of port 8080 doesn't match
    // until the whole number and the slash are in the file.
    static const std::regex address(R"(Listening on http://127\.0\.0\.1:(\d+)/)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto output = Output().substr(before);
        std::smatch match;
        if (std::regex_search(output, match, address)) {
            _port = std::stoi(match[1]);
            return;
        }
        // Also serves as the pause between two reads of the log.
        if (auto ended = WaitFor(_pid, std::chrono::milliseconds(10))) {
            // WaitFor has already reaped the child, so its pid may be reused and must not be
            // signalled by a later Stop.
            _pid = -1;
            FAIL() << "the server ended with " << *ended << " before serving:\n" << output;
        }
    }
    Stop();
    FAIL() << "the server printed no address in time:\n" << Output();
}

// Returns 0 when nothing is running, 137 when the server had to be killed after 15 seconds, and -1
// if its end was not seen even then.
int LocalServerProcess::Stop() {
    if (_pid <= 0) {
        return 0;
    }
    ::kill(_pid, SIGTERM);
    auto ended = WaitFor(_pid, std::chrono::seconds(15));
    if (!ended) {
        ::kill(_pid, SIGKILL);
        ended = WaitFor(_pid, std::chrono::seconds(5));
    }
    _pid = -1;
    _port = 0;
    return ended.value_or(-1);
}

// The port is chosen anew, so a Url or PlainClient made earlier may point to the old one.
void LocalServerProcess::Restart() {
    Stop();
    Start();
}

std::string LocalServerProcess::Url(const std::string& path) const {
    std::string url = "http://127.0.0.1:";
    url += std::to_string(_port);
    url += path;
    return url;
}

std::string LocalServerProcess::Output() const {
    return ReadTextFile(_output);
}

// Counts matching lines, not matches, over all runs in the log: a line holding `text` twice adds
// 1.
std::size_t LocalServerProcess::CountLines(std::string_view text) const {
    std::istringstream lines(Output());
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::pair<int, std::string> LocalServerProcess::RunToEnd(const std::vector<std::string>& arguments) {
    const auto scratch = MakeScratch();
    const auto output = scratch / "out.log";
    const pid_t pid = Spawn(arguments, output);
    auto ended = WaitFor(pid, std::chrono::seconds(20));
    if (!ended) {
        ::kill(pid, SIGKILL);
        ended = WaitFor(pid, std::chrono::seconds(5));
    }
    // Read before the folder, and the log with it, is removed.
    auto text = ReadTextFile(output);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return {ended.value_or(-1), text};
}

std::string ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CustomAssets::CustomAssets(const std::string& relative, const std::string& text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "fg-assets-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("no folder for the data files");
    }
    _path = pattern;
    // The target folder exists already, so the contents of the test assets land directly in it.
    std::filesystem::copy(LocalServerProcess::TestAssets(), _path, std::filesystem::copy_options::recursive);
    std::ofstream(_path / relative, std::ios::trunc) << text;
}

CustomAssets::~CustomAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

nlohmann::json Answer::Json() const {
    try {
        return nlohmann::json::parse(body);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not JSON (" << e.what() << "): " << body;
        // Becomes a JSON null. ADD_FAILURE is used since FAIL returns no value and only fits void
        // functions.
        return nullptr;
    }
}

// The name must match in case; a missing header and an empty one both give an empty string.
std::string Answer::Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

Answer PlainClient::Send(const std::string& method, const std::string& path, std::optional<std::string> body,
                         std::optional<std::string> token) const {
    return Raw(method, path, std::move(body), token ? std::optional<std::string>("Bearer " + *token) : std::nullopt);
}

Answer PlainClient::SendAuthorized(const std::string& method, const std::string& path, std::optional<std::string> body,
                                   const std::string& authorization) const {
    return Raw(method, path, std::move(body), authorization);
}

Answer PlainClient::Raw(const std::string& method, const std::string& path, std::optional<std::string> body,
                        std::optional<std::string> authorization) const {
    httplib::Client client("127.0.0.1", _port);
    // Fractions survive the conversion: 0.25 seconds becomes 250000 microseconds. Connecting and
    // reading each get this limit separately.
    const auto timeout = std::chrono::duration<double>(_timeoutSeconds);
    client.set_connection_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
    client.set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
    httplib::Request request;
    request.method = method;
    request.path = path;
    if (authorization) {
        request.set_header("Authorization", *authorization);
    }
    // Every request carries a length, as the game's client sends it, even without a body.
    request.body = body.value_or("");
    request.set_header("Content-Type", "application/json; charset=utf-8");
    request.set_header("Content-Length", std::to_string(request.body.size()));
    auto result = client.send(request);
    Answer answer;
    if (!result) {
        return answer;
    }
    answer.status = result->status;
    answer.body = result->body;
    for (const auto& [name, value] : result->headers) {
        // When a header is repeated under the same name, the first value is kept.
        answer.headers.emplace(name, value);
    }
    return answer;
}

PlainClient::Tokens PlainClient::LogIn(const std::string& deviceId) const {
    const auto answer = Send("POST", "/login", nlohmann::json{{"deviceId", deviceId}}.dump());
    // Doesn't end the test: after a failed log-in the caller goes on with empty tokens.
    EXPECT_EQ(answer.status, 200) << answer.body;
    Tokens tokens;
    if (answer.status == 200) {
        const auto json = answer.Json();
        tokens.playerId = json.value("playerId", "");
        tokens.token = json.value("token", "");
        tokens.refreshToken = json.value("refreshToken", "");
    }
    return tokens;
}

} // namespace Fablegrove::LocalServer::Testing
