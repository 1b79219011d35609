/*
 * Starts external programs through posix_spawnp and keeps their pids in a process-wide list. Each
 * launch on Linux first sweeps that list for finished children; elsewhere the result is false.
 */
#include "platform/core/Spawn.h"

#include <algorithm>

#if defined(__linux__)
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace Platform::Core {

#if defined(__linux__)
namespace {
// Launched programs are reaped on later calls so they do not linger as zombies; nothing waits for them.
std::vector<pid_t>& Launched() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapFinished() {
    auto& pids = Launched();
    // WNOHANG makes waitpid return 0 while the child still runs, so only those pids stay. A reaped
    // pid or an error drops the entry.
    std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
} // namespace
#endif

bool SpawnDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) {
        return false;
    }
#if defined(__linux__)
    ReapFinished();
    // posix_spawnp takes non-const char pointers, so argv points into these copies, which must
    // outlive the call.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (auto& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    Launched().push_back(pid);
    return true;
#else
    return false;
#endif
}

} // namespace Platform::Core
