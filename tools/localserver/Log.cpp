/*
 * Composes the whole stamped line before taking the lock, so threads wait for each other only
 * while writing.
 */
#include "tools/localserver/Log.h"

#include "tools/localserver/Time.h"

namespace Fablegrove::LocalServer {

void Log::Line(const std::string& text) {
    std::string line = ToIso(UtcNow());
    line += ' ';
    line += text;
    line += '\n';
    std::lock_guard lock(_mutex);
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace Fablegrove::LocalServer
