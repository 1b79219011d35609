#include "platform/engine/Application.h"

#include "platform/engine/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace Platform::Engine {

namespace {

std::string& OverridePath() {
    static std::string path;
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string Application::PersistentDataPath() {
    if (!OverridePath().empty()) {
        return OverridePath();
    }
    if (auto dir = Environment("FABLEGROVE_DATA_DIR"); !dir.empty()) {
        return dir;
    }
    if (auto xdg = Environment("XDG_DATA_HOME"); !xdg.empty()) {
        return (std::filesystem::path(xdg) / "fablegrove").string();
    }
    // Without HOME (some service accounts) the relative folder keeps the game usable.
    return (std::filesystem::path(Environment("HOME")) / ".local" / "share" / "fablegrove").string();
}

std::string Application::SetPersistentDataPath(const std::string& path) {
    if (!path.empty()) {
        std::filesystem::create_directories(path);
    }
    auto previous = std::exchange(OverridePath(), path);
    Preferences::Reload();
    return previous;
}

} // namespace Platform::Engine
