// fablegrove-server: the local game server (see README.md beside this file).
#include "tools/localserver/Log.h"
#include "tools/localserver/Options.h"
#include "tools/localserver/Server.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// ParseOptions takes a pointer to a function returning `const char*`; std::getenv returns `char*`,
// so its address would not fit.
const char* Variable(const char* name) {
    return std::getenv(name);
}

// Returns 2, the exit code the help text gives for unusable options, data files or port.
int Fail(const std::string& message) {
    std::fprintf(stderr, "fablegrove-server: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace Fablegrove::LocalServer;
    std::string error;
    const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error, &Variable);
    if (!options) {
        return Fail(error + " (--help lists the options)");
    }
    if (options->help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    // The signals of a stop reach the one thread that waits for them, whatever the server's threads do.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server or a thread exists, because new threads inherit the mask. With one
    // thread left unblocked, a signal could end the process by its default action before sigwait
    // takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    Log log;
    try {
        const auto lifetime = std::chrono::duration_cast<Sessions::Clock::duration>(
            std::chrono::duration<double>(options->tokenLifetimeSeconds));
        Server server(ServerSettings{options->dataDir, options->assetsDir, lifetime, options->faults}, log);
        const int port = server.Bind(options->port);
        if (port <= 0) {
            return Fail("127.0.0.1:" + std::to_string(options->port) + " cannot be bound (in use?)");
        }
        std::ostringstream started;
        started << "Data folder " << options->dataDir.string() << ", assets " << options->assetsDir.string()
                << ", tokens last " << options->tokenLifetimeSeconds << " s";
        log.Line(started.str());
        for (const auto& fault : options->faults) {
            log.Line("Fault " + fault.text);
        }
        // Uses the port Bind returned, since the option may be 0 for any free one.
        log.Line("Listening on http://127.0.0.1:" + std::to_string(port) + "/");

        std::thread stopper([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        server.Run();
        // Run ends after a stop, or when serving failed: wake the waiting thread either way.
        pthread_kill(stopper.native_handle(), SIGTERM);
        // The thread refers to `server`, so it must end before the server is destroyed at the end
        // of this block; its handle is also valid for the wake-up only until this join.
        stopper.join();
        log.Line("Stopped");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
