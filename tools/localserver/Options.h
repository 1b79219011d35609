#pragma once

#include "tools/localserver/Faults.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

// The command line. Every option takes its value as the next argument or after "=" (--port=0).
struct Options {
    // 0: a free port, printed at start.
    int port = 8080;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir = "assets";
    double tokenLifetimeSeconds = 3600;
    std::vector<Fault> faults;
    bool help = false;
};

// The options, or none with `error` saying what is wrong. `environment` looks up the variables the
// defaults come from (FABLEGROVE_SERVER_DATA_DIR, XDG_DATA_HOME, HOME).
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error,
                                    const char* (*environment)(const char*));

std::string HelpText();

} // namespace Fablegrove::LocalServer
