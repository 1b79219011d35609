/*
 * Turns the program's arguments into a CommandLine value and checks that the data folder can be
 * written. ParseCommandLine walks the arguments once, left to right, using the small helpers above
 * it to check numbers, sizes and links. The first problem ends the walk through Fail, which fills
 * the caller's error and yields no value. Nothing here prints or exits: usage, help and error
 * texts go back as strings for the caller to show. PrepareDataFolder is separate from parsing and
 * touches the disk; an empty string from it means success.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace Fablegrove::App {

namespace {

namespace fs = std::filesystem;

constexpr int ScreenshotFramesDefault = 30;
// Well inside the range of a 32-bit int, so an accepted count cannot overflow.
constexpr int MaxFrames = 100'000'000;
// Larger than any display, small enough for every renderer's textures.
constexpr int MaxWindowSide = 16'384;

// Accepts plain digits with no leading zero, so "0", "007", "+5" and " 5" are all refused before
// any conversion. The result lies between 1 and max.
std::optional<int> PositiveInteger(const std::string& text, int max) {
    if (text.empty() || text.front() == '0' || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    int value = 0;
    // A number too large for an int comes back as an error code, not as a wrapped value. One that
    // fits is then held against max: "16385" converts, but is refused as a window side.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

// "WIDTHxHEIGHT", both positive whole numbers.
std::optional<std::pair<int, int>> WindowSize(const std::string& text) {
    // Splits at the first lower-case x: "405x720" gives "405" and "720". In "1x2x3" the second
    // part is "2x3", which the digit check refuses, and a missing side is an empty string, refused
    // too.
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const auto width = PositiveInteger(text.substr(0, x), MaxWindowSide);
    const auto height = PositiveInteger(text.substr(x + 1), MaxWindowSide);
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

// The scheme alone is not a link: something must follow its 13 characters.
bool IsLink(const std::string& argument) {
    const std::string scheme = LinkScheme;
    if (argument.size() <= scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // Only the argument is lowered, so LinkScheme itself must stay in lower case. The cast is
        // needed because tolower is undefined for negative char values, which bytes outside ASCII
        // can be.
        if (std::tolower(static_cast<unsigned char>(argument[i])) != scheme[i]) {
            return false;
        }
    }
    return true;
}

// Returns the empty result itself, so a caller can report and leave in one statement.
std::optional<CommandLine> Fail(CommandLineError& error, std::string message) {
    error.ExitCode = 2;
    error.Message = std::move(message) + "\n" + UsageLine();
    return std::nullopt;
}

} // namespace

std::string UsageLine() {
    return "Usage: fablegrove [--data-dir DIR] [--environment FILE] [--screenshot FILE] [--frames N] "
           "[--window WxH] [--version] [--help] [LINK]";
}

// The defaults are written out by hand here, so a change to ScreenshotFramesDefault needs the same
// change in this text.
std::string HelpText() {
    return UsageLine() + "\n"
                         "\n"
                         "Options (each also as --option=value):\n"
                         "  --data-dir DIR       keep preferences and save files in DIR\n"
                         "                       (default $FABLEGROVE_DATA_DIR, else $XDG_DATA_HOME/fablegrove,\n"
                         "                       else ~/.local/share/fablegrove)\n"
                         "  --environment FILE   deployment settings: the game server's address and the outside\n"
                         "                       services (default $FABLEGROVE_ENVIRONMENT, else\n"
                         "                       assets/environment.json)\n"
                         "  --screenshot FILE    write a PNG of the last frame; works with no display\n"
                         "  --frames N           run N frames (a positive whole number), then exit\n"
                         "                       (default: until the window closes; 30 with --screenshot)\n"
                         "  --window WxH         open a window of W x H pixels (405x720, 1280x720); the\n"
                         "                       1080 x 1920 screen is drawn into it as large as it fits\n"
                         "                       (default: fitted to the display)\n"
                         "  --version            print the version and exit\n"
                         "  --help, -h           print this text and exit\n"
                         "  LINK                 a fablegrove:// link to open, as the desktop hands it over; its\n"
                         "                       query is a deeplink, e.g.\n"
                         "                       fablegrove://open?action=reward&rewardId=ID\n"
                         "                       fablegrove://open?action=purchase&productId=ID\n"
                         "\n"
                         "Environment:\n"
                         "  FABLEGROVE_DATA_DIR      the data folder when --data-dir is not given\n"
                         "  FABLEGROVE_ENVIRONMENT   the settings file when --environment is not given\n"
                         "\n"
                         "Files:\n"
                         "  DIR/engagement-messages.json   in-app messages and pushes of the engagement stand-in,\n"
                         "                                 tried from the debug panel's \"Engagement SDK\" rows\n"
                         "\n"
                         "Keys:\n"
                         "  F1                       show or hide the debug panel (Games > Orangery opens the catch game)\n";
}

// A repeated option overwrites its earlier value, while a second link is an error. --help and
// --version do not stop the walk, so a bad argument after them still fails the whole line. The
// error is written only on failure.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, CommandLineError& error) {
    CommandLine options;
    bool framesGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first "=" only, so a value may hold more of them. A link does not start
        // with "--" and keeps the "=" signs of its query.
        if (name.rfind("--", 0) == 0) {
            if (const auto equals = name.find('='); equals != std::string::npos) {
                inlineValue = name.substr(equals + 1);
                name.resize(equals);
            }
        }
        // An empty argument also lands here and is refused as neither option nor link.
        if (name.rfind("-", 0) != 0) {
            if (!IsLink(name)) {
                return Fail(error, "Not an option and not a " + std::string(LinkScheme) + " link: " + name);
            }
            if (options.Link) {
                return Fail(error, "Only one link can be opened, not also " + name);
            }
            options.Link = name;
            continue;
        }
        // Handled before values are looked up, so a flag does not swallow the argument after it.
        const bool flag = name == "--help" || name == "-h" || name == "--version";
        if (flag) {
            if (inlineValue) {
                return Fail(error, name + " takes no value");
            }
            (name == "--version" ? options.Version : options.Help) = true;
            continue;
        }
        // Checked before a value is taken, so a mistyped last option is reported as unknown and
        // not as lacking a value.
        const bool known = name == "--data-dir" || name == "--environment" || name == "--screenshot" ||
                           name == "--frames" || name == "--window";
        if (!known) {
            return Fail(error, "Unknown option: " + arguments[i]);
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Steps past the value so the loop does not read it again. The next argument is taken
            // whatever it looks like: "--data-dir --help" names a folder "--help".
            value = arguments[++i];
        } else {
            return Fail(error, name + " needs a value");
        }
        // Catches "--data-dir=" as well as an empty next argument.
        if (value.empty()) {
            return Fail(error, name + " needs a value");
        }
        if (name == "--data-dir") {
            options.DataDir = value;
        } else if (name == "--environment") {
            options.Environment = value;
        } else if (name == "--screenshot") {
            options.Screenshot = value;
        } else if (name == "--window") {
            const auto size = WindowSize(value);
            if (!size) {
                return Fail(error, "--window takes a size as WIDTHxHEIGHT in pixels, not \"" + value + "\"");
            }
            options.WindowWidth = size->first;
            options.WindowHeight = size->second;
        } else {
            // Only --frames is left here, because the check for known names let five through and
            // four are handled above.
            const auto frames = PositiveInteger(value, MaxFrames);
            if (!frames) {
                return Fail(error, "--frames takes a positive whole number, not \"" + value + "\"");
            }
            options.Frames = *frames;
            framesGiven = true;
        }
    }
    // Decided after the loop, so --frames counts whether it stands before or after --screenshot.
    if (!options.Screenshot.empty() && !framesGiven) {
        options.Frames = ScreenshotFramesDefault;
    }
    return options;
}

std::string PrepareDataFolder(const std::string& path) {
    std::error_code ec;
    const fs::path folder(path);
    const auto status = fs::status(folder, ec);
    if (status.type() != fs::file_type::not_found && !ec && !fs::is_directory(status)) {
        return "The data folder " + path + " is a file, not a folder";
    }
    if (!fs::exists(status)) {
        // Makes missing parent folders too.
        fs::create_directories(folder, ec);
        if (ec) {
            return "The data folder " + path + " cannot be made: " + ec.message();
        }
    }
    // Write and remove a small file: a folder that cannot be written loses every save.
    const auto probe = folder / (".write-check-" + std::to_string(::getpid()));
    {
        // The inner block closes the file before it is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        // Without the flush the two bytes could still sit in the buffer and a full disk would go
        // unnoticed. A failed open leaves the stream failed as well, so this one test covers both.
        if (!out.flush()) {
            fs::remove(probe, ec);
            return "The data folder " + path + " cannot be written";
        }
    }
    fs::remove(probe, ec);
    return {};
}

} // namespace Fablegrove::App
