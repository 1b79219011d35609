/*
 * Reads JSON files and replaces files in one step, turning failures into a DataError that names
 * the path. The write order matters: the data is flushed before the rename, so the new name never
 * leads to text that is not yet on the disk.
 */
#include "tools/localserver/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Fablegrove::LocalServer {

namespace {
// Reads errno, so it must run directly after the failed call, before another one can change it.
[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
    throw DataError(path.string() + ": " + what + ": " + std::strerror(errno));
}

// Writes everything or fails.
void WriteAll(int fd, const std::string& text, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from what is done; a call
        // interrupted by a signal is repeated.
        const auto written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(path, "cannot be written");
        }
        done += static_cast<std::size_t>(written);
    }
}
} // namespace

void WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    auto temporary = path;
    temporary += TemporarySuffix;
    // O_TRUNC lets a temporary file left by an earlier crash be reused.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(temporary, "cannot be created");
    }
    try {
        WriteAll(fd, text, temporary);
        if (::fsync(fd) != 0) {
            Fail(temporary, "cannot be flushed");
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // unlink may overwrite errno, and the message must give the reason of the rename.
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        Fail(path, "cannot be replaced");
    }
    // The rename itself lasts once the folder's entry is on the disk.
    const int folder = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

Json ReadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw DataError(path.string() + ": cannot be opened");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // An empty file also ends here, since empty text is not a JSON document.
        return Json::parse(text.str());
    } catch (const std::exception& e) {
        throw DataError(path.string() + ": is not valid JSON: " + e.what());
    }
}

} // namespace Fablegrove::LocalServer
