#include "platform/core/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Platform::Core {

namespace {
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
} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error) {
    namespace fs = std::filesystem;
    // The temporary file sits next to the target so the rename stays within one file system.
    const auto temporary = fs::path(path).concat(".tmp");
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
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
    content << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    return content.str();
}

} // namespace Platform::Core
