/*
 * Checks the handling of the command line, from parsing up to the exit status of the built game.
 * Two tests run tables of argument lists through ParseCommandLine and compare the options, or the
 * error's message, exit code and usage line. The others look at the help text, prepare data
 * folders below a temporary one, and start the executable through the shell to read its output and
 * status.
 */
#include "app/CommandLine.h"

#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <utility>

namespace {

using Fablegrove::App::CommandLine;
using Fablegrove::App::CommandLineError;
using Fablegrove::App::ParseCommandLine;
using Args = std::vector<std::string>;

TEST(CommandLineTest, OptionsAndTheirValues) {
    struct Case {
        Args args;
        std::optional<std::string> dataDir;
        std::optional<std::string> environment;
        std::string screenshot;
        int frames;
        // The last two members have defaults, so rows that concern neither the window nor a link
        // can leave them out.
        std::pair<int, int> window = {0, 0};
        std::optional<std::string> link = std::nullopt;
    };
    // Values may follow as the next argument or after the first equals sign, so
    // "--environment=a=b.json" yields "a=b.json". Frames is 0 by default but 30 once a screenshot
    // is asked for, unless a number is given, as with 5 here. A link's scheme matches in any case
    // and the link is kept as typed.
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt, "", 0},
        {{"--window", "405x720"}, std::nullopt, std::nullopt, "", 0, {405, 720}},
        {{"--window=1280x720", "--frames=2"}, std::nullopt, std::nullopt, "", 2, {1280, 720}},
        {{"fablegrove://open?action=reward&rewardId=r1"}, std::nullopt, std::nullopt, "", 0, {0, 0},
         "fablegrove://open?action=reward&rewardId=r1"},
        {{"--frames", "5", "FableGrove://open?action=purchase"}, std::nullopt, std::nullopt, "", 5, {0, 0},
         "FableGrove://open?action=purchase"},
        {{"--data-dir", "d", "--environment", "e.json"}, "d", "e.json", "", 0},
        {{"--data-dir=d", "--environment=e.json"}, "d", "e.json", "", 0},
        {{"--screenshot", "s.png"}, std::nullopt, std::nullopt, "s.png", 30},
        {{"--screenshot=s.png", "--frames=5"}, std::nullopt, std::nullopt, "s.png", 5},
        {{"--frames", "1"}, std::nullopt, std::nullopt, "", 1},
        {{"--environment=a=b.json"}, std::nullopt, "a=b.json", "", 0},
    };
    for (const auto& c : cases) {
        CommandLineError error;
        const auto options = ParseCommandLine(c.args, error);
        // Stops the test on a refusal, since the comparisons below dereference the options.
        ASSERT_TRUE(options.has_value()) << error.Message;
        EXPECT_EQ(options->DataDir, c.dataDir);
        EXPECT_EQ(options->Environment, c.environment);
        EXPECT_EQ(options->Screenshot, c.screenshot);
        EXPECT_EQ(options->Frames, c.frames);
        EXPECT_EQ(std::pair(options->WindowWidth, options->WindowHeight), c.window);
        EXPECT_EQ(options->Link, c.link);
    }
}

// Each row gives only a part of the expected message, so the full wording is spelled out once per
// option and the similar rows just name the refused value.
TEST(CommandLineTest, RefusedCommandLinesSayWhyAndShowTheUsage) {
    struct Case {
        Args args;
        const char* message;
    };
    // The numbers must be consumed whole and lie in range: trailing letters, a leading zero, a
    // sign, zero and a value too big for an integer are all refused. A link needs the game's own
    // scheme and something after it, and only one may be given.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames takes a positive whole number, not \"abc\""},
        {{"--frames", "-1"}, "not \"-1\""},
        {{"--frames", "0"}, "not \"0\""},
        {{"--frames", "5abc"}, "not \"5abc\""},
        {{"--frames=07"}, "not \"07\""},
        {{"--frames", "99999999999999999999"}, "not \"99999999999999999999\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--window", "405"}, "--window takes a size as WIDTHxHEIGHT in pixels, not \"405\""},
        {{"--window=0x720"}, "not \"0x720\""},
        {{"--window=405x"}, "not \"405x\""},
        {{"--window=405x720x2"}, "not \"405x720x2\""},
        {{"--window=-405x720"}, "not \"-405x720\""},
        {{"--window=99999x720"}, "not \"99999x720\""},
        {{"--window"}, "--window needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--environment"}, "--environment needs a value"},
        {{"--bogus"}, "Unknown option: --bogus"},
        {{"stray"}, "Not an option and not a fablegrove:// link: stray"},
        {{"https://example.com/?action=reward"}, "not a fablegrove:// link: https://example.com/?action=reward"},
        {{"fablegrove://"}, "not a fablegrove:// link: fablegrove://"},
        {{"fablegrove://a", "fablegrove://b"}, "Only one link can be opened, not also fablegrove://b"},
        {{"--version=1"}, "--version takes no value"},
    };
    for (const auto& c : cases) {
        CommandLineError error;
        EXPECT_FALSE(ParseCommandLine(c.args, error).has_value()) << c.message;
        EXPECT_EQ(error.ExitCode, 2);
        EXPECT_NE(error.Message.find(c.message), std::string::npos) << error.Message;
        // The usage line has to come with every refusal, whatever the reason.
        EXPECT_NE(error.Message.find(Fablegrove::App::UsageLine()), std::string::npos);
    }
}

// Looks for fragments only, so the help may be reworded around them, but these names and defaults
// must stay in it.
TEST(CommandLineTest, HelpNamesTheEnvironmentTheKeysAndTheDefaults) {
    const auto help = Fablegrove::App::HelpText();
    for (const char* text : {"FABLEGROVE_DATA_DIR", "FABLEGROVE_ENVIRONMENT", "F1", "assets/environment.json",
                             "~/.local/share/fablegrove", "30 with --screenshot", "--option=value",
                             "fablegrove://open?action=reward&rewardId=ID", "engagement-messages.json"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

// An empty string means success; otherwise the result is the message to show. The cases are a
// nested folder that has to be made with its parent, a plain file in its place, a path below a
// file, and a place that takes no new folders.
TEST(CommandLineTest, TheDataFolderMustBeAFolderThatCanBeWritten) {
    Platform::Testing::TempDataFolder temp;
    const auto file = temp.File("plain-file").string();
    std::ofstream(file) << "x";

    EXPECT_EQ(Fablegrove::App::PrepareDataFolder(temp.File("new/deeper").string()), "");
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("new/deeper")));
    EXPECT_TRUE(std::filesystem::is_empty(temp.File("new/deeper"))) << "the write check leaves nothing behind";
    EXPECT_EQ(Fablegrove::App::PrepareDataFolder(file), "The data folder " + file + " is a file, not a folder");
    EXPECT_NE(Fablegrove::App::PrepareDataFolder(file + "/below").find("The data folder " + file + "/below cannot be made"),
              std::string::npos);
    // The kernel's /proc refuses new folders even to root, so this case does not depend on who
    // runs the tests.
    EXPECT_NE(Fablegrove::App::PrepareDataFolder("/proc/fablegrove-data").find("cannot be made"), std::string::npos);
}

// The built game refuses a bad command line before it opens anything.
TEST(CommandLineTest, TheGameExitsWithTwoAndOneClearLine) {
    Platform::Testing::TempDataFolder temp;
    const auto file = temp.File("plain-file").string();
    std::ofstream(file) << "x";
    struct Case {
        std::string args;
        std::string message;
    };
    // The row with the plain file repeats --data-dir after the one every command already has, so
    // its message shows that the later value is used. An empty message marks the row with the
    // missing settings file.
    const Case cases[] = {
        {"--frames abc", "--frames takes a positive whole number"},
        {"--data-dir " + file, "is a file, not a folder"},
        {"--environment=" + temp.File("missing.json").string(), ""},
    };
    for (const auto& c : cases) {
        const auto output = temp.File("output.txt").string();
        // The dummy SDL drivers let the game run without a display or sound device. Both output
        // streams go to one file, which each run overwrites.
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + FG_GAME_EXECUTABLE +
                                    " --data-dir=" + temp.File("data").string() + " " + c.args + " >" + output +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        // The value from std::system is a wait status, and its exit code means something only
        // after a normal exit. A game ended by a signal fails here.
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        // A missing settings file is not a mistake in the command line's form, so it ends with 1
        // where the refused options end with 2.
        if (c.message.empty()) {
            // A settings file that is missing is named in the error.
            EXPECT_EQ(WEXITSTATUS(status), 1) << text.str();
            EXPECT_NE(text.str().find("missing.json"), std::string::npos) << text.str();
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 2) << text.str();
            EXPECT_NE(text.str().find(c.message), std::string::npos) << text.str();
        }
        EXPECT_EQ(text.str().find("Fablegrove 0"), std::string::npos) << "no version line on an error exit";
    }
}

} // namespace
