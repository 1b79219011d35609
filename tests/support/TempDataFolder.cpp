/*
 * Creates a uniquely named directory, points the application's persistent data path at it, and on
 * destruction restores the earlier path before deleting the directory.
 */
#include "tests/support/TempDataFolder.h"

#include "platform/engine/Application.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace Platform::Testing {

TempDataFolder::TempDataFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "fablegrove-test-XXXXXX").string();
    // The X's are replaced in place, so the pattern must be writable and afterwards holds the real
    // path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    _path = pattern;
    _previous = Platform::Engine::Application::SetPersistentDataPath(_path.string());
}

TempDataFolder::~TempDataFolder() {
    Platform::Engine::Application::SetPersistentDataPath(_previous);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

} // namespace Platform::Testing
