/*
 * Writes a file through a uniquely named temporary that is renamed over the target, reads files
 * back whole, and clears out abandoned temporaries. TemporaryFor builds the temporary names and
 * TemporaryWriter parses them, so a change of format must be made in both. The process id inside
 * the name is what lets the cleanup ask whether the writer is still running.
 */
#include "platform/core/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Platform::Core {

namespace {
// A write may accept fewer bytes than asked, so the loop advances and tries again: if 4 of 10
// bytes are taken, p moves by 4 and 6 remain. On failure errno still holds the cause for the
// caller.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        auto written = ::write(fd, p, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr std::string_view TemporarySuffix = ".tmp";

// "<name>.<pid>-<number>.tmp": the process id of the writer, or nothing when `fileName` is no temporary.
std::optional<long> TemporaryWriter(std::string_view fileName) {
    if (fileName.size() <= TemporarySuffix.size() || !fileName.ends_with(TemporarySuffix)) {
        return std::nullopt;
    }
    auto stem = fileName.substr(0, fileName.size() - TemporarySuffix.size());
    // The last dot is the one that counts, since the target's own name may contain dots:
    // "save.json.412-7.tmp" gives the stem "save.json.412-7", the tag "412-7" and the writer 412.
    const auto dot = stem.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    const auto tag = stem.substr(dot + 1);
    const auto dash = tag.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == tag.size()) {
        return std::nullopt;
    }
    auto allDigits = [](std::string_view text) {
        return text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const auto pidText = tag.substr(0, dash);
    if (!allDigits(pidText) || !allDigits(tag.substr(dash + 1))) {
        return std::nullopt;
    }
    long pid = 0;
    // A run of digits too large for a long fails here, so such a name is not taken for a
    // temporary.
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (ec != std::errc() || end != pidText.data() + pidText.size()) {
        return std::nullopt;
    }
    return pid;
}

std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
    static std::atomic<unsigned long> counter{0};
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about a literal added to a number's text.
    std::string tag(".");
    tag.append(std::to_string(::getpid())).append("-").append(std::to_string(++counter)).append(TemporarySuffix);
    return std::filesystem::path(path).concat(tag);
}

bool ProcessRuns(long pid) {
    // Zero and negative ids make kill address process groups instead of one process.
    if (pid <= 0) {
        return false;
    }
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but
    // may not be signalled by this user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
} // namespace

bool IsWriteTemporaryName(std::string_view fileName) {
    return TemporaryWriter(fileName).has_value();
}

std::size_t RemoveStaleWriteTemporaries(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::size_t removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const auto name = entry.path().filename().string();
        const auto writer = TemporaryWriter(name);
        if (!writer || !entry.is_regular_file(ec)) {
            continue;
        }
        const auto written = entry.last_write_time(ec);
        // A failed time lookup does not count as old, leaving the decision to the process id.
        const bool old = !ec && now - written > std::chrono::hours(1);
        // Temporaries with this process's own id go whatever their age, so call this only while no
        // write of this process is under way in the folder.
        if (old || *writer == ::getpid() || !ProcessRuns(*writer)) {
            if (fs::remove(entry.path(), ec)) {
                ++removed;
            }
        }
    }
    return removed;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    namespace fs = std::filesystem;
    // The temporary file sits next to the target so the rename stays within one file system.
    const auto temporary = TemporaryFor(path);
    std::error_code ec;
    if (path.has_parent_path()) {
        // The result is not checked, because a folder that is still missing makes the open below
        // fail and report the reason.
        fs::create_directories(path.parent_path(), ec);
    }
    // The reason is copied into error before the removal, as later library calls may overwrite the
    // text that strerror returned.
    auto fail = [&](const char* reason) {
        error = reason;
        fs::remove(temporary, ec);
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail(std::strerror(errno));
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved at once because close may change errno. The close stands first in the condition below,
    // so the descriptor is released even after a failed write.
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        return fail(std::strerror(written ? errno : writeErrno));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(std::strerror(errno));
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream content;
    // An empty file sets the fail bit on content, not on in, so it yields an empty string and not
    // an error.
    content << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    return content.str();
}

} // namespace Platform::Core
