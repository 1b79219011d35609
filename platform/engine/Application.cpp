/*
 * Resolves the data folder and passes pause, focus and quit between the window layer and the
 * current World. The path override, the frame rate and the two events live in function-local
 * statics, so they outlast any one World; the pause, focus and quit state belongs to the World,
 * and queries fall back to defaults without one.
 */
#include "platform/engine/Application.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform::Engine {

namespace {

// An empty string means no override is set.
std::string& OverridePath() {
    static std::string path;
    return path;
}

int& TargetFrameRateValue() {
    static int value = -1;
    return value;
}

void LogHandlerFailure(const char* eventName, const std::exception_ptr& error) {
    Core::Console::Error(std::string(eventName) + " handler failed: " + Core::ExceptionTypeName(error) + ": " +
                         Core::ExceptionMessage(error));
}

// An unset variable and an empty one both give "", so callers move on to their next choice in
// either case.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// HOME, else the account's home folder. Never a relative path: a game started without HOME from inside a
// checkout must not leave a data folder in it.
std::filesystem::path HomeFolder() {
    if (auto home = Environment("HOME"); !home.empty()) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A zero result with a null found means the account has no entry, so both are checked. pw_dir
    // points into buffer, and the returned path copies it before buffer is destroyed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    std::error_code ec;
    auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        temp = "/tmp";
    }
    // The user id keeps accounts sharing one temporary folder apart: id 1000 gives
    // "fablegrove-home-1000".
    return temp / ("fablegrove-home-" + std::to_string(::getuid()));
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
    return (HomeFolder() / ".local" / "share" / "fablegrove").string();
}

std::string Application::SetPersistentDataPath(const std::string& path) {
    if (!path.empty()) {
        // Throws when the folder cannot be created, which leaves the previous override in place.
        std::filesystem::create_directories(path);
    }
    auto previous = std::exchange(OverridePath(), path);
    // Has to follow the exchange, so that PersistentDataPath already gives the new folder during
    // the reload.
    Preferences::Reload();
    return previous;
}

void Application::NotifyPause(bool paused) {
    // Without an engine there are no components; listeners still hear about it.
    auto* world = World::TryCurrent();
    // A false result ends the call before listeners hear anything. Without a World there is no
    // stored state to compare with, so repeated reports raise the event each time.
    if (world && !world->SendApplicationPause(paused)) {
        return;
    }
    Paused().InvokeSafe([](const std::exception_ptr& error) { LogHandlerFailure("Application.Paused", error); },
                        paused);
}

void Application::NotifyFocus(bool focused) {
    auto* world = World::TryCurrent();
    if (world && !world->SendApplicationFocus(focused)) {
        return;
    }
    FocusChanged().InvokeSafe(
        [](const std::exception_ptr& error) { LogHandlerFailure("Application.FocusChanged", error); }, focused);
}

bool Application::IsPaused() {
    auto* world = World::TryCurrent();
    return world && world->IsPaused();
}

bool Application::IsFocused() {
    auto* world = World::TryCurrent();
    // Without a World the game counts as focused, and IsPaused as not paused, matching how a new
    // engine starts.
    return !world || world->IsFocused();
}

Core::Event<bool>& Application::Paused() {
    static Core::Event<bool> event;
    return event;
}

Core::Event<bool>& Application::FocusChanged() {
    static Core::Event<bool> event;
    return event;
}

int Application::TargetFrameRate() {
    return TargetFrameRateValue();
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    // Zero and all negative rates become -1, so 60 stays 60 while 0 and -5 both read back as -1.
    TargetFrameRateValue() = framesPerSecond > 0 ? framesPerSecond : -1;
}

void Application::Quit() {
    // Without a World the request is dropped, not kept for a later one.
    if (auto* world = World::TryCurrent()) {
        world->RequestQuit();
    }
}

bool Application::IsQuitRequested() {
    auto* world = World::TryCurrent();
    return world && world->IsQuitRequested();
}

} // namespace Platform::Engine
