#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Core {

// Opens the desktop's page of notification settings, where the desktop in use has one we know:
// GNOME and its relatives, KDE Plasma, Xfce (from XDG_CURRENT_DESKTOP). Throws NotSupportedException when
// none is known (Exceptions.h) and InvalidOperationException when the settings program could not be started.
void OpenNotificationSettings();

// The command that opens the notification settings of the named desktop (an XDG_CURRENT_DESKTOP value,
// a colon-separated list), or empty when none is known.
std::vector<std::string> NotificationSettingsCommand(std::string_view desktops);

using ProgramLauncher = std::function<bool(const std::vector<std::string>& arguments)>;

// Replaces how OpenNotificationSettings starts the program (tests record instead); an empty launcher
// restores the system one. Returns the previous launcher.
ProgramLauncher SetSettingsLauncher(ProgramLauncher launcher);

} // namespace Platform::Core
