/*
 * Maps the desktop named by the environment to the command that opens its notification settings,
 * then starts that command. The lookup is a pure function over a fixed table. The start goes
 * through a replaceable launcher held for the whole process, or through SpawnDetached when that
 * launcher is empty. An unknown desktop and a failed start end in different exceptions.
 */
#include "platform/core/SystemSettings.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Spawn.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace Platform::Core {

namespace {

ProgramLauncher& CurrentLauncher() {
    static ProgramLauncher launcher;
    return launcher;
}

struct DesktopSettings {
    std::string_view desktop;
    // Program, then its one argument; an empty second entry means the program takes none.
    std::array<std::string_view, 2> command;
};

// Compared without regard to case; the first desktop of the list that is known wins.
constexpr std::array<DesktopSettings, 7> KnownDesktops = {{
    {"GNOME", {"gnome-control-center", "notifications"}},
    {"Unity", {"gnome-control-center", "notifications"}},
    {"Budgie", {"gnome-control-center", "notifications"}},
    {"Cinnamon", {"cinnamon-settings", "notifications"}},
    {"KDE", {"systemsettings", "kcm_notifications"}},
    {"XFCE", {"xfce4-notifyd-config", ""}},
    {"MATE", {"mate-notification-properties", ""}},
}};

// Folds only ASCII letters, so the result does not depend on the locale.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> NotificationSettingsCommand(std::string_view desktops) {
    while (!desktops.empty()) {
        const auto colon = desktops.find(':');
        // Without a colon this takes the whole remainder. For "ubuntu:GNOME" the first pass finds
        // no match for "ubuntu" and the second matches "GNOME".
        const auto name = desktops.substr(0, colon);
        for (const auto& known : KnownDesktops) {
            if (SameText(name, known.desktop)) {
                std::vector<std::string> command;
                for (auto part : known.command) {
                    // An empty part would otherwise reach the program as an empty argument.
                    if (!part.empty()) {
                        command.emplace_back(part);
                    }
                }
                return command;
            }
        }
        // The npos case needs its own branch: npos + 1 wraps to 0, which would keep the same text
        // and loop forever.
        desktops = colon == std::string_view::npos ? std::string_view() : desktops.substr(colon + 1);
    }
    return {};
}

ProgramLauncher SetSettingsLauncher(ProgramLauncher launcher) {
    return std::exchange(CurrentLauncher(), std::move(launcher));
}

void OpenNotificationSettings() {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    // getenv gives null when the variable is unset, and a string_view or string must not be built
    // from null.
    const auto command = NotificationSettingsCommand(desktops ? desktops : "");
    if (command.empty()) {
        throw NotSupportedException(std::string("No notification settings are known for the desktop \"") +
                                    (desktops ? desktops : "") + "\"");
    }
    const auto& launcher = CurrentLauncher();
    const bool started = launcher ? launcher(command) : SpawnDetached(command);
    if (!started) {
        throw InvalidOperationException("Could not start " + command.front() + " to open the notification settings");
    }
}

} // namespace Platform::Core
