#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

// A failure the server plays instead of answering, for tests of the client's error handling. Written on
// the command line as `--fault PATH=KIND[:ARGUMENT][,count=N][,method=METHOD]`:
//   PATH      a resource path as sent, without the leading "/" ("inventory", "rewards/welcome"); a
//             trailing "*" matches every path that starts with what comes before it ("*" alone: all)
//   KIND      status:CODE (that status with an error body), delay:MS (then the normal answer), hang (no
//             answer until the server stops), empty (200 without a body), malformed (200 with a body that
//             is not JSON), drop (the connection closes in the middle of the reply)
//   count=N   only the first N matching requests; without it, every one
//   method=M  only requests with that method
// Except for delay, the request is not handled: the player's state does not change.
struct Fault {
    enum class Kind { Status, Delay, Hang, Empty, Malformed, Drop };
    Kind kind = Kind::Status;
    int argument = 0;
    std::string pattern;
    std::optional<std::string> method;
    std::optional<int> remaining;
    // The rule as written, for the start-up log.
    std::string text;

    bool Matches(const std::string& requestMethod, const std::string& path) const;
};

// The rules; the first one that matches a request (and has uses left) is played.
class Faults {
public:
    // Throws std::invalid_argument saying what is wrong with the rule.
    static Fault Parse(const std::string& rule);

    void Add(Fault fault);
    const std::vector<Fault>& Rules() const { return _rules; }
    // The fault for this request, one of its uses counted; none for a request that is served normally.
    std::optional<Fault> Take(const std::string& method, const std::string& path);

private:
    std::mutex _mutex;
    std::vector<Fault> _rules;
};

} // namespace Fablegrove::LocalServer
