/*
 * Turns the command line into Options, or into an error text for the caller to print. Arguments
 * are read left to right, so a repeated option replaces the earlier value, while faults add up.
 * The environment is passed in as a function and is consulted for the data folder after the
 * arguments are read.
 */
#include "tools/localserver/Options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Fablegrove::LocalServer {

namespace {
// The first variable that is set and not empty wins; with none, the folder is relative to the
// working directory.
std::filesystem::path DefaultDataDir(const char* (*environment)(const char*)) {
    if (const char* dir = environment("FABLEGROVE_SERVER_DATA_DIR"); dir && *dir) {
        return dir;
    }
    if (const char* data = environment("XDG_DATA_HOME"); data && *data) {
        return std::filesystem::path(data) / "fablegrove-server";
    }
    if (const char* home = environment("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/fablegrove-server";
    }
    return "fablegrove-server-data";
}
} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error,
                                    const char* (*environment)(const char*)) {
    Options options;
    bool dataDirGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first equals sign only, so `--fault=PATH=KIND` keeps `PATH=KIND` as its
        // value. The rfind from position 0 tests for the leading dashes.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a wrong option later in the line is still reported as
            // an error.
            options.help = true;
            continue;
        }
        // Checked before a value is taken, so an unknown last option is called unknown, not short
        // of a value.
        if (name != "--port" && name != "--data-dir" && name != "--assets" && name != "--token-lifetime" &&
            name != "--fault") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even when it starts with dashes, and the
            // loop then skips it.
            value = arguments[++i];
        }
        if (name == "--port") {
            int port = -1;
            auto [end, failed] = std::from_chars(value->data(), value->data() + value->size(), port);
            // from_chars stops at the first character that does not fit, so `80x` parses as 80 and
            // is caught by the end check; -1 parses in full and is caught by the range.
            if (value->empty() || failed != std::errc() || end != value->data() + value->size() || port < 0 ||
                port > 65535) {
                error = "--port takes a port number from 0 (any free port) to 65535, not \"" + *value + "\"";
                return std::nullopt;
            }
            options.port = port;
        } else if (name == "--data-dir") {
            if (value->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDir = *value;
            dataDirGiven = true;
        } else if (name == "--assets") {
            options.assetsDir = *value;
        } else if (name == "--token-lifetime") {
            double seconds = 0;
            try {
                std::size_t used = 0;
                seconds = std::stod(*value, &used);
                // stod also accepts a number followed by other text: for `1.5s` it uses 3 of 4
                // characters, which is refused here.
                if (used != value->size()) {
                    throw std::invalid_argument("trailing text");
                }
            } catch (const std::exception&) {
                // Text that is no number or is out of range joins the check below through a
                // negative value, so one message serves all cases.
                seconds = -1;
            }
            // Written as a negation so that NaN, which stod can return for `nan`, fails too;
            // isfinite refuses `inf`.
            if (!(seconds > 0) || !std::isfinite(seconds)) {
                error = "--token-lifetime takes a positive number of seconds (0.5 is half a second), not \"" +
                        *value + "\"";
                return std::nullopt;
            }
            options.tokenLifetimeSeconds = seconds;
        } else {
            try {
                options.faults.push_back(Faults::Parse(*value));
            } catch (const std::invalid_argument& e) {
                error = "--fault " + *value + ": " + e.what();
                return std::nullopt;
            }
        }
    }
    if (!dataDirGiven) {
        options.dataDir = DefaultDataDir(environment);
    }
    return options;
}

// The option names, defaults and exit code are written out by hand here, so a change to the parser
// or to main's return values must be repeated in this text.
std::string HelpText() {
    return R"(Usage: fablegrove-server [--port N] [--data-dir DIR] [--assets DIR] [--token-lifetime SECONDS] [--fault RULE]...

The game server for play and tests, on 127.0.0.1 only.

  --port N                 the port (default 8080); 0 picks a free one. The address is printed as
                           "Listening on http://127.0.0.1:N/" before the first request is taken.
  --data-dir DIR           where the players' state is kept (default $FABLEGROVE_SERVER_DATA_DIR, else
                           $XDG_DATA_HOME/fablegrove-server or ~/.local/share/fablegrove-server)
  --assets DIR             the game's assets folder with the server's data files (default: assets)
  --token-lifetime SECONDS how long an access token holds (default 3600; decimals allowed)
  --fault RULE             play a failure instead of answering, PATH=KIND[:ARGUMENT][,count=N][,method=M]
                           with KIND one of status:CODE, delay:MS, hang, empty, malformed, drop
                           (see tools/localserver/README.md); may be given more than once
  --help                   this text

Stops on SIGINT or SIGTERM. Exit code 2: the options, the data files or the port could not be used.
)";
}

} // namespace Fablegrove::LocalServer
