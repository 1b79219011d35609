/*
 * Tests how the desktop named in the environment is turned into a command that opens the
 * notification settings, and how that command is started. The first test checks the mapping alone,
 * as a plain function from text to command. The fixture then replaces the launcher with one that
 * records commands, so no settings program is started while the outcome of a launch can still be
 * chosen.
 */
#include "platform/core/SystemSettings.h"

#include "platform/core/Exceptions.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::Core::NotificationSettingsCommand;
using Command = std::vector<std::string>;

TEST(SystemSettingsTest, TheDesktopPicksTheSettingsProgram) {
    struct Case {
        const char* desktops;
        Command command;
    };
    // The text is a colon-separated list matched without regard to case, and an unknown entry is
    // passed over: "Unknown:KDE" gives the KDE command. When no entry is known the command is
    // empty.
    const Case cases[] = {
        {"GNOME", {"gnome-control-center", "notifications"}},
        {"ubuntu:GNOME", {"gnome-control-center", "notifications"}},
        {"kde", {"systemsettings", "kcm_notifications"}},
        {"XFCE", {"xfce4-notifyd-config"}},
        {"Unknown:KDE", {"systemsettings", "kcm_notifications"}},
        {"", {}},
        {"sway", {}},
        {"::", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NotificationSettingsCommand(c.desktops), c.command) << c.desktops;
    }
}

// Sets XDG_CURRENT_DESKTOP and a recording launcher for one test.
class OpenNotificationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv("XDG_CURRENT_DESKTOP")) {
            _oldDesktop = old;
        }
        // The launcher captures this fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed.
        Platform::Core::SetSettingsLauncher([this](const Command& command) {
            launched.push_back(command);
            return launches;
        });
    }
    void TearDown() override {
        Platform::Core::SetSettingsLauncher({});
        // A variable that was not set is unset again rather than set to empty text; the optional
        // keeps those two cases apart.
        _oldDesktop ? ::setenv("XDG_CURRENT_DESKTOP", _oldDesktop->c_str(), 1) : ::unsetenv("XDG_CURRENT_DESKTOP");
    }

    std::vector<Command> launched;
    bool launches = true;

private:
    std::optional<std::string> _oldDesktop;
};

TEST_F(OpenNotificationSettingsTest, AKnownDesktopStartsItsSettings) {
    ::setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    Platform::Core::OpenNotificationSettings();
    EXPECT_EQ(launched, (std::vector<Command>{{"gnome-control-center", "notifications"}}));
}

TEST_F(OpenNotificationSettingsTest, FailuresReachTheCaller) {
    ::unsetenv("XDG_CURRENT_DESKTOP");
    // Without a known desktop the call throws before the launcher is reached, which the empty
    // record confirms.
    EXPECT_THROW(Platform::Core::OpenNotificationSettings(), Platform::Core::NotSupportedException);
    EXPECT_TRUE(launched.empty());

    ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    // A launcher that returns false makes the call throw a different exception, whose message
    // names the program that did not start.
    launches = false;
    try {
        Platform::Core::OpenNotificationSettings();
        FAIL() << "expected a failure";
    } catch (const Platform::Core::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("systemsettings"), std::string::npos);
    }
}

} // namespace
