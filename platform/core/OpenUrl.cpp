#include "platform/core/OpenUrl.h"

#include <utility>
#include <vector>

#if defined(__linux__)
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#endif

#if defined(__linux__)
extern char** environ;
#endif

namespace Platform::Core {

namespace {

UrlOpener& CurrentOpener() {
    static UrlOpener opener;
    return opener;
}

#if defined(__linux__)
// Launched openers are reaped on later calls so they do not linger as zombies; nothing waits for them.
std::vector<pid_t>& Launched() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapFinished() {
    auto& pids = Launched();
    std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
#endif

} // namespace

bool OpenUrl(std::string_view url) {
    const std::string address(url);
    if (const auto& opener = CurrentOpener()) {
        return opener(address);
    }
    return OpenUrlWithSystem(address);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    return std::exchange(CurrentOpener(), std::move(opener));
}

bool OpenUrlWithSystem(const std::string& url) {
    if (url.empty() || url.front() == '-') {
        return false;
    }
#if defined(__linux__)
    ReapFinished();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    Launched().push_back(pid);
    return true;
#else
    return false;
#endif
}

} // namespace Platform::Core
