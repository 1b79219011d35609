/*
 * Checks the stored preferences through the file behind them: values are set in memory, written by
 * Save and read back after Reload. The fixture gives each test a temporary data folder, since the
 * store itself is static and shared by the whole process. Reload only forgets what is loaded; the
 * file is read at the next use, so tests prepare the file and call Reload, then start capturing
 * the log before the first read. The later tests cover damaged files, changes of folder and how
 * the default folder is chosen.
 */
#include "platform/engine/Preferences.h"

#include "platform/engine/Application.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ScopedEnv.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sstream>

namespace {

using Platform::Core::ConsoleLevel;
using Platform::Engine::Application;
using Platform::Engine::Preferences;
using Platform::Testing::LogCapture;
using Platform::Testing::TempDataFolder;

// Reads in binary mode so that the comparisons see the exact bytes on disk.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream closes on return, so the text is on disk before the next
// Reload.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

using Platform::Testing::ScopedEnv;

class PreferencesTest : public ::testing::Test {
protected:
    // While it lives, its path is the application's data folder, so the tests never touch real
    // preferences.
    TempDataFolder folder;
    std::filesystem::path File() const { return folder.File("preferences.json"); }
};

TEST_F(PreferencesTest, ValuesKeepTheirTypeAcrossSaveAndReload) {
    Preferences::SetInt("int", -42);
    Preferences::SetInt("intMin", std::numeric_limits<int32_t>::min());
    Preferences::SetFloat("float", 0.1f);
    // JSON has no number for NaN or infinity, so these two check that the store writes them in a
    // form it can read back.
    Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("inf", -std::numeric_limits<float>::infinity());
    Preferences::SetString("string", "h\u00e9llo \"quoted\"\n");
    Preferences::SetString("empty", "");
    ASSERT_TRUE(Preferences::Save());

    // Without this the getters would answer from memory and the file would not be tested.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("int"), -42);
    EXPECT_EQ(Preferences::GetInt("intMin"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Preferences::GetFloat("float"), 0.1f);
    // NaN is not equal to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan")));
    EXPECT_EQ(Preferences::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Preferences::GetString("string"), "h\u00e9llo \"quoted\"\n");
    EXPECT_TRUE(Preferences::HasKey("empty"));
    // A stored empty text is a value like any other; the default is for missing keys and for
    // values of another type.
    EXPECT_EQ(Preferences::GetString("empty", "default"), "");
}

TEST_F(PreferencesTest, ReadingAsAnotherTypeOrMissingKeyGivesTheDefault) {
    Preferences::SetInt("int", 7);
    Preferences::SetFloat("float", 2.5f);
    Preferences::SetString("string", "12");

    // No conversion takes place: the int 7 is not read as 7.0, nor the text "12" as the number 12.
    EXPECT_EQ(Preferences::GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(Preferences::GetString("int", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("float", -1), -1);
    EXPECT_EQ(Preferences::GetInt("string", -1), -1);
    EXPECT_EQ(Preferences::GetInt("missing"), 0);
    EXPECT_EQ(Preferences::GetFloat("missing"), 0.f);
    EXPECT_EQ(Preferences::GetString("missing"), "");
    EXPECT_FALSE(Preferences::HasKey("missing"));

    // Setting another type replaces the value and its type.
    Preferences::SetString("int", "now text");
    EXPECT_EQ(Preferences::GetInt("int", -1), -1);
    EXPECT_EQ(Preferences::GetString("int"), "now text");
}

TEST_F(PreferencesTest, ChangesStayInMemoryUntilSave) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    ASSERT_TRUE(Preferences::Save());

    Preferences::SetInt("a", 10);
    Preferences::DeleteKey("b");
    EXPECT_FALSE(Preferences::HasKey("b"));
    // Drops both unsaved changes, so "a" goes back from 10 to 1 and the deleted "b" returns.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_EQ(Preferences::GetInt("b"), 2);

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("a"));
    // Only this save makes the deletion last; the reload after it reads a store without either
    // key.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
    // The file first appears with Save, not when the folder is set up.
    EXPECT_FALSE(std::filesystem::exists(File()));
    Preferences::SetInt("LogChannels", 5);
    ASSERT_TRUE(Preferences::Save());

    // Listing the whole folder catches a leftover temporary under whatever name it was written.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"preferences.json"});
    EXPECT_NE(ReadFile(File()).find("\"LogChannels\""), std::string::npos);
}

TEST_F(PreferencesTest, SaveBeforeAnyReadKeepsWhatTheFileHeld) {
    Preferences::SetInt("kept", 3);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();

    // Save must load first; otherwise it would write an empty store over the file.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("kept"), 3);
}

TEST_F(PreferencesTest, DamagedFileIsReportedOnceAndReplacedOnSave) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text is either unreadable as a whole or holds an "a" that cannot be used. 4294967296 is
    // 2^32, which would become 0 if it were merely cut down to 32 bits.
    const Case cases[] = {
        {"empty file", ""},
        {"broken JSON", "{\"a\": {\"type\": \"int\", "},
        {"not an object", "[1, 2]"},
        {"entry without type", "{\"a\": {\"value\": 1}}"},
        {"int out of range", "{\"a\": {\"type\": \"int\", \"value\": 4294967296}}"},
        {"int holding text", "{\"a\": {\"type\": \"int\", \"value\": \"1\"}}"},
        {"unknown type", "{\"a\": {\"type\": \"bool\", \"value\": true}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(File(), c.text);
        Preferences::Reload();
        // Created after Reload but before the first read, which is when the damage is noticed and
        // logged.
        LogCapture capture;

        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_EQ(Preferences::GetInt("a", -1), -1);
        // Two lookups were made, but the file was read once, so there is one message.
        EXPECT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Count(ConsoleLevel::Error, "preferences.json"), 1u);

        Preferences::SetInt("fresh", 9);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("fresh"), 9);
        // Still the one from the first read: the save put a readable file in place, so reading it
        // again reports nothing new.
        EXPECT_EQ(capture.Count(ConsoleLevel::Error), 1u);
        // Clears the name for the next case. Where nothing was set aside, remove simply returns
        // false.
        std::filesystem::remove(folder.File("preferences.json.unreadable"));
    }
}

TEST_F(PreferencesTest, OnlyTheEntriesThatCannotBeReadAreDropped) {
    // Here "a" and "c" are complete, "b" is a bare number instead of an object and "d" has no
    // value. Each dropped entry gets its own message naming the key.
    WriteFile(File(), "{\"a\": {\"type\": \"int\", \"value\": 1}, \"b\": 3, \"c\": {\"type\": \"string\", "
                      "\"value\": \"kept\"}, \"d\": {\"type\": \"float\"}}");
    Preferences::Reload();
    LogCapture capture;

    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_EQ(Preferences::GetString("c"), "kept");
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_FALSE(Preferences::HasKey("d"));
    EXPECT_EQ(capture.Count(ConsoleLevel::Error, "\"b\""), 1u);
    EXPECT_EQ(capture.Count(ConsoleLevel::Error, "\"d\""), 1u);
    EXPECT_EQ(capture.Lines().size(), 2u);

    // The readable entries survive the next save, and nothing is set aside for a file that could be read.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("preferences.json.unreadable")));
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSaveReplacesIt) {
    const std::string damaged = "{\"a\": {\"type\": \"int\", ";
    WriteFile(File(), damaged);
    Preferences::Reload();
    LogCapture capture;
    // This lookup triggers the read that discovers the damage.
    EXPECT_FALSE(Preferences::HasKey("a"));
    // Reading alone changes nothing on disk.
    EXPECT_EQ(ReadFile(File()), damaged);

    // The save needs the file's name for the new content, so the damaged text is first moved to
    // the ".unreadable" name and a warning tells where it went.
    Preferences::SetInt("fresh", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadFile(folder.File("preferences.json.unreadable")), damaged);
    EXPECT_EQ(capture.Count(ConsoleLevel::Warning, "preferences.json.unreadable"), 1u);

    // Later saves of the same run leave the kept file alone; a second damaged file gets a name of its own.
    ASSERT_TRUE(Preferences::Save());
    // Valid JSON but not an object, so it counts as unreadable as well. The first kept file must
    // survive, hence the "-2" on the second.
    WriteFile(File(), "[]");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("fresh"));
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadFile(folder.File("preferences.json.unreadable")), damaged);
    EXPECT_EQ(ReadFile(folder.File("preferences.json.unreadable-2")), "[]");
}

TEST_F(PreferencesTest, StaleTemporariesOfDeadWritersAreRemovedOnFirstRead) {
    // A writer that died mid-save (no process has id 2^22+1 on a default system) and an unrelated file.
    WriteFile(folder.File("preferences.json.4194305-1.tmp"), "{");
    WriteFile(folder.File("notes.tmp"), "mine");
    Preferences::Reload();
    // The lookup is what makes the store read its folder and clear out leftovers; Reload alone is
    // not relied on for that. The other file ends in ".tmp" too but does not carry the preferences
    // name, so it stays.
    EXPECT_FALSE(Preferences::HasKey("a"));

    EXPECT_FALSE(std::filesystem::exists(folder.File("preferences.json.4194305-1.tmp")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("notes.tmp")));
}

TEST_F(PreferencesTest, FileThatCannotBeReadIsReportedAndSaveFails) {
    // A folder under the file's name exists but cannot be read as a file, which makes this an
    // error and not the quiet case of a missing file.
    std::filesystem::create_directory(File());
    Preferences::Reload();
    LogCapture capture;

    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(capture.Count(ConsoleLevel::Error, "preferences.json"), 1u);

    // A folder in the way cannot be replaced by rename; the failure is reported, not thrown.
    Preferences::SetInt("a", 1);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(capture.Count(ConsoleLevel::Error, "could not save"), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.File("preferences.json.tmp")));
}

TEST_F(PreferencesTest, MissingFileStartsEmptyWithoutAnyMessage) {
    // A first run has no file, which is normal and logs nothing. A file that exists but is empty
    // is reported, as the damaged cases above show.
    LogCapture capture;
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PreferencesTest, EachDataFolderHasItsOwnPreferences) {
    Preferences::SetInt("where", 1);
    ASSERT_TRUE(Preferences::Save());
    int reloads = 0;
    // The result is kept in a variable so that the subscription lasts through both changes of
    // folder.
    auto subscription = Preferences::Reloaded().Subscribe([&] { ++reloads; });
    {
        // Creating the second folder switches the data path and announces one reload; leaving the
        // block switches back and announces another, which makes two.
        TempDataFolder other;
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(Application::PersistentDataPath(), other.Path().string());
        EXPECT_FALSE(Preferences::HasKey("where"));
        Preferences::SetInt("where", 2);
        ASSERT_TRUE(Preferences::Save());
    }
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(Application::PersistentDataPath(), folder.Path().string());
    // Comes from the first folder's file; the 2 saved in the other folder must not leak in.
    EXPECT_EQ(Preferences::GetInt("where"), 1);
}

TEST_F(PreferencesTest, SetPersistentDataPathCreatesTheFolder) {
    // Neither level exists yet, so the call has to create both.
    const auto nested = folder.Path() / "a" / "b";
    const auto previous = Application::SetPersistentDataPath(nested.string());
    EXPECT_EQ(previous, folder.Path().string());
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    Preferences::SetInt("x", 1);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_TRUE(std::filesystem::exists(nested / "preferences.json"));
    // Puts the fixture's folder back, so that the nested path does not remain the data path after
    // this test.
    Application::SetPersistentDataPath(previous);
}

TEST(ApplicationTest, DefaultDataPathFollowsTheEnvironment) {
    // Drop the fixture's folder (if any) so the environment decides.
    const auto previous = Application::SetPersistentDataPath("");
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The first variable wins and is used as it stands, while the other two get a folder name
    // added. The last two rows expect the same path: an empty variable counts as not set.
    const Case cases[] = {
        {"/tmp/fg-data", "/tmp/xdg", "/home/u", "/tmp/fg-data"},
        {nullptr, "/tmp/xdg", "/home/u", "/tmp/xdg/fablegrove"},
        {"", "", "/home/u", "/home/u/.local/share/fablegrove"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/fablegrove"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv dataDir("FABLEGROVE_DATA_DIR", c.dataDir);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // Asked anew for each row, so the path must follow the current environment and not an
        // earlier answer.
        EXPECT_EQ(Application::PersistentDataPath(), c.expected);
    }
    {
        // Without HOME the account's home folder is used: never a path relative to wherever the game started.
        ScopedEnv dataDir("FABLEGROVE_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        const std::filesystem::path path = Application::PersistentDataPath();
        EXPECT_TRUE(path.is_absolute()) << path;
        EXPECT_EQ(path.filename(), "fablegrove");
    }
    {
        // An explicit folder wins over the environment.
        TempDataFolder folder;
        // Set after the folder was created, and still the folder's path is returned.
        ScopedEnv dataDir("FABLEGROVE_DATA_DIR", "/tmp/fg-data");
        EXPECT_EQ(Application::PersistentDataPath(), folder.Path().string());
    }
    Application::SetPersistentDataPath(previous);
}

} // namespace
