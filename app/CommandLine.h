#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Fablegrove::App {

// What the game was asked to do on its command line.
struct CommandLine {
    std::optional<std::string> DataDir;
    std::optional<std::string> Environment;
    std::string Screenshot;
    // A fablegrove:// link the game was opened with (the desktop's way of handing the game a deeplink).
    std::optional<std::string> Link;
    // 0: run until the window closes.
    int Frames = 0;
    // The window's size in pixels; 0 x 0 fits it to the display.
    int WindowWidth = 0;
    int WindowHeight = 0;
    bool Help = false;
    bool Version = false;
};

// A command line that could not be used: the exit code (2) and what to print on the error stream.
struct CommandLineError {
    int ExitCode = 2;
    std::string Message;
};

// The scheme of the links the game opens.
inline constexpr const char* LinkScheme = "fablegrove://";

// Reads the arguments after the program name. Every option takes its value as the next argument or after
// "=" (--frames=30). --frames takes a positive whole number; --screenshot without --frames runs 30;
// --window takes WIDTHxHEIGHT. One argument that is not an option may be a fablegrove:// link (the scheme in
// any case).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, CommandLineError& error);

// The one usage line.
std::string UsageLine();
// --help: the options, the environment variables and the keys, with their defaults.
std::string HelpText();

// Makes the data folder if it is missing and checks that files can be written in it. Empty when it can be
// used; otherwise what is wrong with which path.
std::string PrepareDataFolder(const std::string& path);

} // namespace Fablegrove::App
