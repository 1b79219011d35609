/*
 * Covers atomic file writes and the temporary files they go through: how such a file's name is
 * recognised, that a write leaves other writers' temporaries alone, and which leftovers a cleanup
 * deletes. The tests work on real files in a temporary folder and compare contents and existence
 * afterwards. The names tie the tests together, since the cleanup acts on names of the form that
 * the first test pins down.
 */
#include "platform/core/FileSystem.h"

#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

using Platform::Testing::TempDataFolder;
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(FileSystemTest, WriteTemporaryNames) {
    struct Case {
        const char* name;
        bool temporary;
    };
    // A match needs a non-empty base name, then a dot, digits, a dash, digits and a closing
    // ".tmp". The last row has that shape but is refused, as its 23-digit number does not fit a
    // 64-bit integer.
    const Case cases[] = {
        {"preferences.json.123-4.tmp", true},
        {"UserNetworkService.1-1.tmp", true},
        {"a.0-0.tmp", true},
        {"preferences.json.tmp", false},
        {"preferences.json", false},
        {".1-2.tmp", false},
        {"a.-2.tmp", false},
        {"a.1-.tmp", false},
        {"a.x1-2.tmp", false},
        {"a.1-2.tmp.json", false},
        {"a.1_2.tmp", false},
        {"a.99999999999999999999999-1.tmp", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::Core::IsWriteTemporaryName(c.name), c.temporary) << c.name;
    }
}

TEST(FileSystemTest, EachWriteUsesATemporaryOfItsOwn) {
    TempDataFolder folder;
    const auto target = folder.File("save.json");
    // Another writer is half way through its own write of the same file.
    const auto theirs = folder.File("save.json.4194305-7.tmp");
    Write(theirs, "their half");

    std::string error;
    ASSERT_TRUE(Platform::Core::WriteFileAtomically(target, "first", error)) << error;
    ASSERT_TRUE(Platform::Core::WriteFileAtomically(target, "second", error)) << error;

    EXPECT_EQ(Read(target), "second");
    EXPECT_EQ(Read(theirs), "their half");
    // Two files are expected, the target and the other writer's temporary. A temporary left behind
    // by either write would raise the count.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST(FileSystemTest, OnlyStaleTemporariesAreRemoved) {
    TempDataFolder folder;
    // The first number in the name is a process id, and 4194305 lies just above the highest id
    // Linux hands out, so no running process can own this file.
    const auto dead = folder.File("a.json.4194305-1.tmp");
    // The current process's own id does not protect a file: this one is expected to go as well.
    const auto ours = folder.File("a.json." + std::to_string(::getpid()) + "-1.tmp");
    const auto live = folder.File("a.json.1-1.tmp"); // process 1 always runs
    const auto plain = folder.File("a.json.tmp");
    for (const auto& path : {dead, ours, live, plain}) {
        Write(path, "x");
    }
    // Process 1 is running, as for the live file above, but this file is two hours old, and that
    // age alone makes it stale.
    const auto old = folder.File("b.json.1-2.tmp");
    Write(old, "x");
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));

    // The three are dead, ours and old. The plain name has no process id and number, so it does
    // not count as a write temporary.
    EXPECT_EQ(Platform::Core::RemoveStaleWriteTemporaries(folder.Path()), 3u);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(plain));
    // A folder that does not exist has nothing to remove.
    EXPECT_EQ(Platform::Core::RemoveStaleWriteTemporaries(folder.File("missing")), 0u);
}

} // namespace
