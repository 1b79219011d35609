/*
 * Tests the logger from the channel mask to the finished console line. The mask is read from the
 * preferences on first use, held in memory, and saved again only when it really changes; info and
 * warning lines pass through it, errors and exceptions do not. The fixture gives each test an
 * empty data folder, a console capture and a logger of its own, while the tests of LogManager use
 * the process-wide logger, which has to start again with each new folder.
 */
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Preferences.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <stdexcept>

namespace {

using namespace Quillmoor::Fablegrove;
using Platform::Core::ConsoleLevel;
using Platform::Engine::Preferences;
using Platform::Testing::LogCapture;
using Platform::Testing::TempDataFolder;

// Bits 1 to 27, which is LogChannels::All. Hint (0x10000000) and None have bits outside it, so
// both are off by default.
constexpr int32_t DefaultMask = 0x0FFFFFFE;

class LoggerTest : public ::testing::Test {
protected:
    // Strips the time stamp so lines can be compared whole.
    static std::string WithoutTime(const std::string& line) { return line.size() > 14 ? line.substr(14) : line; }

    // Returns no value when the key is absent, so a test can tell "nothing was stored" from a
    // stored mask that happens to equal the default.
    std::optional<int32_t> StoredMask() {
        Preferences::Reload(); // what is on disk, not what is in memory
        if (!Preferences::HasKey(Logger::LogChannelsKey)) {
            return std::nullopt;
        }
        return Preferences::GetInt(Logger::LogChannelsKey);
    }

    // Members are built in this order, so the empty folder and the capture are in place before the
    // logger exists, and they outlive it.
    TempDataFolder folder;
    LogCapture capture;
    Logger logger;
};

TEST_F(LoggerTest, FreshInstallFiltersByTheDefaultMask) {
    struct Case {
        const char* name;
        void (Logger::*write)(LogChannels, std::string_view);
        LogChannels channel;
        std::optional<ConsoleLevel> expected;
    };
    // An info or warning line needs every bit of its channel in the mask: Merge|Hint is
    // 0x10000080, of which the default mask holds only 0x80, so the line is dropped. Errors and
    // exceptions pass even on Hint, and an assert is not written even on Engine, which is on.
    const Case cases[] = {
        {"info on Tutorial", &Logger::Info, LogChannels::Tutorial, ConsoleLevel::Message},
        {"info on Hint", &Logger::Info, LogChannels::Hint, std::nullopt},
        {"info on None", &Logger::Info, LogChannels::None, std::nullopt},
        {"info on Merge|Hint", &Logger::Info, LogChannels::Merge | LogChannels::Hint, std::nullopt},
        {"warning on Network", &Logger::Warning, LogChannels::Network, ConsoleLevel::Warning},
        {"warning on Hint", &Logger::Warning, LogChannels::Hint, std::nullopt},
        {"error on Hint", &Logger::Error, LogChannels::Hint, ConsoleLevel::Error},
        {"exception text on Hint", &Logger::Exception, LogChannels::Hint, ConsoleLevel::Error},
        {"assert on Engine", &Logger::Assert, LogChannels::Engine, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        capture.Clear();
        (logger.*c.write)(c.channel, "text");
        if (c.expected) {
            ASSERT_EQ(capture.Lines().size(), 1u);
            EXPECT_EQ(capture.Lines()[0].first, *c.expected);
        } else {
            EXPECT_TRUE(capture.Lines().empty());
        }
    }
    EXPECT_EQ(static_cast<int32_t>(logger.Channels()), DefaultMask);
    // Reading the default is no change, so nothing was stored.
    EXPECT_EQ(StoredMask(), std::nullopt);
}

TEST_F(LoggerTest, AssertIsNeverWrittenAndErrorsIgnoreTheMask) {
    // The two extremes, every named bit set and no bit at all, must give the same result for these
    // three levels.
    for (auto mask : {LogChannels::All | LogChannels::Hint | LogChannels::None, static_cast<LogChannels>(0)}) {
        logger.SetChannels(mask);
        capture.Clear();
        logger.Assert(LogChannels::Merge, "a");
        logger.Error(LogChannels::Merge, "e");
        logger.Exception(LogChannels::Merge, "x");
        EXPECT_EQ(capture.Count("[Assert]"), 0u);
        EXPECT_EQ(capture.Count(ConsoleLevel::Error, "[Error] [Merge] e"), 1u);
        EXPECT_EQ(capture.Count(ConsoleLevel::Error, "[Exception] [Merge] x"), 1u);
    }
}

TEST_F(LoggerTest, LineHasUtcTimeLevelChannelAndMessage) {
    // The clock is read on both sides of the call because the second may turn in between; the
    // stamp in the line has to equal one of the two readings.
    const auto before = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    logger.Warning(LogChannels::Network, "text");
    const auto after = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());

    ASSERT_EQ(capture.Lines().size(), 1u);
    const auto& line = capture.Lines()[0].second;
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\[\d\d-\d\d:\d\d:\d\d\] \[Warning\] \[Network\] text)"))) << line;

    // Builds the expected stamp in UTC, like the logger. It takes 13 characters and a terminator,
    // which fit the 16-byte buffer.
    auto stamp = [](std::time_t t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[16];
        std::strftime(text, sizeof text, "[%d-%H:%M:%S]", &utc);
        return std::string(text);
    };
    // The stamp is 13 characters long, brackets included. The 14th is the space that WithoutTime
    // cuts off along with it.
    const auto written = line.substr(0, 13);
    EXPECT_TRUE(written == stamp(before) || written == stamp(after)) << written;
}

TEST_F(LoggerTest, ChannelNameOfSingleAndCombinedValues) {
    struct Case {
        LogChannels channel;
        const char* name;
    };
    // All is named as one value and not as its 27 channels. A single bit without a name turns the
    // whole value into a signed decimal number: Merge (128) with 0x40000000 (1073741824) gives
    // 1073741952, with no mention of Merge.
    const Case cases[] = {
        {LogChannels::Network, "Network"},
        {LogChannels::None, "None"},
        {LogChannels::UI, "UI"},
        {LogChannels::Hint, "Hint"},
        {LogChannels::All, "All"},
        {LogChannels::Merge | LogChannels::Hint, "Merge, Hint"},
        {LogChannels::Engine | LogChannels::System, "Engine, System"},
        {LogChannels::All | LogChannels::Hint, "All, Hint"},
        {LogChannels::All | LogChannels::Hint | LogChannels::None, "None, All, Hint"},
        {static_cast<LogChannels>(0), "0"},
        {static_cast<LogChannels>(0x20000000), "536870912"},
        {LogChannels::Merge | static_cast<LogChannels>(0x40000000), "1073741952"},
        {static_cast<LogChannels>(-1), "-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.channel), c.name);
        // Format builds the line without asking the mask, so channels that are off can be checked
        // here too.
        EXPECT_EQ(WithoutTime(logger.Format(LogLevel::Log, c.channel, "m")), std::string("[Log] [") + c.name + "] m");
    }
}

TEST_F(LoggerTest, LevelNamesInTheLine) {
    const std::pair<LogLevel, const char*> levels[] = {
        {LogLevel::Error, "Error"}, {LogLevel::Assert, "Assert"},       {LogLevel::Warning, "Warning"},
        {LogLevel::Log, "Log"},     {LogLevel::Exception, "Exception"},
    };
    for (const auto& [level, name] : levels) {
        EXPECT_EQ(WithoutTime(logger.Format(level, LogChannels::Game, "m")), std::string("[") + name + "] [Game] m");
    }
}

TEST_F(LoggerTest, SwitchingHintOnTheDefaultMaskStoresIt) {
    // 0x0FFFFFFE with bit 0x10000000 turned on gives 0x1FFFFFFE.
    logger.SwitchChannel(LogChannels::Hint);
    EXPECT_EQ(static_cast<int32_t>(logger.Channels()), 0x1FFFFFFE);
    EXPECT_EQ(StoredMask(), 0x1FFFFFFE);

    logger.Info(LogChannels::Hint, "now visible");
    EXPECT_EQ(capture.Count(ConsoleLevel::Message, "[Hint] now visible"), 1u);
}

TEST_F(LoggerTest, SwitchAllTurnsEveryChannelOnThenOffAndLeavesHint) {
    // With only Merge missing, All already counts as off, because HasChannel wants every bit of
    // the value it is given.
    logger.SetChannels((LogChannels::All | LogChannels::Hint) & ~LogChannels::Merge);
    EXPECT_FALSE(logger.HasChannel(LogChannels::All));
    EXPECT_TRUE(logger.HasChannel(LogChannels::Network | LogChannels::Hint));

    // A combined value is switched as a unit: as it is not fully on, all its bits are set.
    // Flipping bit by bit would instead leave Merge as the only one of the 27 channels that is on.
    logger.SwitchChannel(LogChannels::All);
    EXPECT_EQ(logger.Channels(), LogChannels::All | LogChannels::Hint);
    EXPECT_TRUE(logger.HasChannel(LogChannels::All));

    // Now All is complete, so the same call clears its 27 bits. Hint lies outside them and stays.
    logger.SwitchChannel(LogChannels::All);
    EXPECT_EQ(logger.Channels(), LogChannels::Hint);
    EXPECT_FALSE(logger.HasChannel(LogChannels::Engine));
    // A value of zero asks for no bits, so it counts as present whatever the mask is.
    EXPECT_TRUE(logger.HasChannel(static_cast<LogChannels>(0)));
    EXPECT_EQ(StoredMask(), static_cast<int32_t>(LogChannels::Hint));
}

TEST_F(LoggerTest, AddAndRemoveChangeOnlyTheGivenBits) {
    // Merge is 0x80 and Network 0x40, together the 0xC0 of the next check, which leaves
    // 0x0FFFFF3E.
    logger.RemoveChannel(LogChannels::Merge | LogChannels::Network);
    EXPECT_EQ(static_cast<int32_t>(logger.Channels()), DefaultMask & ~0xC0);
    // Merge returns and Hint is new, but Network stays off: the mask becomes 0x1FFFFFBE.
    logger.AddChannel(LogChannels::Merge | LogChannels::Hint);
    EXPECT_EQ(static_cast<int32_t>(logger.Channels()), (DefaultMask & ~0x40) | 0x10000000);
    EXPECT_EQ(StoredMask(), (DefaultMask & ~0x40) | 0x10000000);
}

TEST_F(LoggerTest, SettingTheHeldMaskAgainWritesNothing) {
    logger.SetChannels(LogChannels::Merge);
    // An unsaved change elsewhere shows whether the store was saved again.
    Preferences::SetInt("marker", 1);
    // Three calls that leave the mask as it is: the same mask again, a bit that is already on and
    // a bit that is already off.
    logger.SetChannels(LogChannels::Merge);
    logger.AddChannel(LogChannels::Merge);
    logger.RemoveChannel(LogChannels::Hint);

    // The marker was only in memory. Had one of the three calls saved the preferences, the marker
    // would have gone to disk with them and survived this reload.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("marker"));
    EXPECT_EQ(Preferences::GetInt(Logger::LogChannelsKey), static_cast<int32_t>(LogChannels::Merge));
}

TEST_F(LoggerTest, StoredMaskIsReadOnceAndUsedAsIs) {
    // The logger was built before this line and still picks up the value, so the mask is read on
    // first use and not in the constructor. With -1 every bit is on, Hint included, and bits
    // without a name are kept.
    Preferences::SetInt(Logger::LogChannelsKey, -1);
    logger.Info(LogChannels::Hint, "all bits on");
    EXPECT_EQ(capture.Count("all bits on"), 1u);

    // Held from now on: a later change of the preference alone does not reach the logger.
    Preferences::SetInt(Logger::LogChannelsKey, 0);
    EXPECT_EQ(static_cast<int32_t>(logger.Channels()), -1);

    // A reload (new data folder) makes it read again.
    Preferences::Reload();
    // A text under the key cannot be read as a number, so the logger falls back to the default
    // mask.
    Preferences::SetString(Logger::LogChannelsKey, "not a number");
    EXPECT_EQ(static_cast<int32_t>(logger.Channels()), DefaultMask);
}

TEST_F(LoggerTest, ProcessLoggerForgetsItsMaskWithEachDataFolder) {
    {
        // The first folder ends with this block, after Hint was switched on in it. If the
        // process-wide logger kept its mask, Hint would still be on under the second folder.
        TempDataFolder first;
        LogManager::SwitchChannel(LogChannels::Hint);
        EXPECT_TRUE(LogManager::HasChannel(LogChannels::Hint));
    }
    TempDataFolder second;
    EXPECT_FALSE(LogManager::HasChannel(LogChannels::Hint));
    EXPECT_EQ(static_cast<int32_t>(LogManager::Logger().Channels()), DefaultMask);
}

// Lives in the unnamed namespace, so the logged type name starts with "(anonymous namespace)::".
// Moving or renaming it changes the expected texts below.
struct TestFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a std::logic_error that carries `inner` as its nested exception. `inner` must not be
// null, because rethrowing a null exception_ptr is undefined.
std::exception_ptr Nested(std::exception_ptr inner, const std::string& outerMessage) {
    try {
        std::rethrow_exception(inner);
    } catch (...) {
        try {
            // throw_with_nested takes the exception being handled as the nested one, so it has to
            // run inside the handler that caught `inner`.
            std::throw_with_nested(std::logic_error(outerMessage));
        } catch (...) {
            return std::current_exception();
        }
    }
}

TEST_F(LoggerTest, ExceptionReportsTheInnerExceptionOneLevelDeep) {
    const auto timeout = std::make_exception_ptr(Platform::Core::TimeoutException("took too long"));
    const auto plain = std::make_exception_ptr(TestFailure("plain"));
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::string text;
    };
    // The logger reports the directly nested exception in place of the outer one, and goes no
    // deeper: of outer, middle and plain it writes middle. That middle one was itself thrown by
    // throw_with_nested as a library type derived from std::logic_error, yet the line has to name
    // std::logic_error. A thrown int has a type name but no message.
    const Case cases[] = {
        {"plain", plain, "(anonymous namespace)::TestFailure: plain\n"},
        {"nested", Nested(timeout, "wrapper"), "Platform::Core::TimeoutException: took too long\n"},
        {"nested twice", Nested(Nested(plain, "middle"), "outer"), "std::logic_error: middle\n"},
        {"not a std::exception", std::make_exception_ptr(42), "int: \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        capture.Clear();
        logger.Exception(LogChannels::Network, c.error);
        // The same through a reference to the caught exception.
        try {
            // Rethrown so that the overload for a std::exception reference is used too. The int is
            // no std::exception and lands in the last handler, which keeps the count at two lines
            // for every case.
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            logger.Exception(LogChannels::Network, e);
        } catch (...) {
            logger.Exception(LogChannels::Network, std::current_exception());
        }
        ASSERT_EQ(capture.Lines().size(), 2u);
        for (const auto& [level, line] : capture.Lines()) {
            EXPECT_EQ(level, ConsoleLevel::Error);
            EXPECT_EQ(WithoutTime(line), "[Exception] [Network] " + c.text);
        }
    }
}

TEST_F(LoggerTest, HandlesWriteOnTheirChannel) {
    // The handle writes through the process-wide logger and not the fixture's `logger`; the fresh
    // data folder gives that one the default mask, where Quest is on.
    const auto log = LogManager::GetLogger(LogChannels::Quest);
    EXPECT_EQ(log.Channel(), LogChannels::Quest);
    log.Info("i");
    log.Warning("w");
    log.Error("e");
    log.Assert("a");
    log.Exception("x");
    log.Exception(std::make_exception_ptr(TestFailure("p")));
    log.Exception(TestFailure("r"));
    std::vector<std::string> lines;
    for (const auto& [level, line] : capture.Lines()) {
        lines.push_back(WithoutTime(line));
    }
    // Seven calls give six lines, as the assert is not written. The exception overloads end their
    // line with a newline, the plain text form does not.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[Log] [Quest] i",
                         "[Warning] [Quest] w",
                         "[Error] [Quest] e",
                         "[Exception] [Quest] x",
                         "[Exception] [Quest] (anonymous namespace)::TestFailure: p\n",
                         "[Exception] [Quest] (anonymous namespace)::TestFailure: r\n",
                     }));

    // Hint is off by default; the handle filters like the logger.
    capture.Clear();
    LogManager::GetLogger(LogChannels::Hint).Info("hidden");
    EXPECT_TRUE(capture.Lines().empty());

    // A default-made handle belongs to no logger, and writing through it throws instead of
    // dropping the line.
    EXPECT_THROW(Log().Info("unbound"), Platform::Core::InvalidOperationException);
}

} // namespace
