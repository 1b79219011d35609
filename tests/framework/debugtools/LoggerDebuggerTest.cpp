/*
 * Tests the "Log Channels" rows that the logger debugger puts on the debug panel, one switch per
 * log channel. A switch set on a row travels through the component into the process-wide log mask
 * and from there into the preferences. The tests look at each end of that path: the value the row
 * shows, the mask on disk, the refresh requests the panel raises and the lines that reach the
 * console.
 */
#include "framework/common/bases/LoggerDebugger.h"

#include "framework/logging/LogManager.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove;
using Platform::DebugPanel::DebugPanel;
using Platform::DebugPanel::OptionType;
using Platform::DebugPanel::OptionValue;
using Platform::Engine::GameObject;
using Platform::Engine::Preferences;

namespace {

class LoggerDebuggerTest : public Platform::Testing::EngineTest {
protected:
    // The panel is created before the component, and a frame runs so that the rows exist. The
    // refresh subscription comes last, so `refreshed` holds only requests raised by the test body
    // and none from the set-up.
    LoggerDebuggerTest() {
        DebugPanel::Create();
        GameObject::Create("Debug").AddComponent<Common::LoggerDebugger>();
        Step();
        refreshing =
            Panel().OptionRefreshRequested.Subscribe([this](const std::string& name) { refreshed.push_back(name); });
    }
    ~LoggerDebuggerTest() override { DebugPanel::Destroy(); }

    static DebugPanel& Panel() { return *DebugPanel::Instance(); }
    static DebugPanel::OptionPtr Row(const std::string& name) { return Panel().FindOption(name, "Log Channels"); }
    static bool Shown(const std::string& name) { return std::get<bool>(Row(name)->GetValue()); }
    // Reloading drops whatever is only in memory, so a mask that was set but not saved is not seen
    // here. The result is -1 when nothing is stored, which none of the expected masks equals.
    static int32_t StoredMask() {
        Preferences::Reload(); // what is on disk
        return Preferences::GetInt("LogChannels", -1);
    }

    // Fresh preferences, so every test starts from the default mask.
    Platform::Testing::TempDataFolder data;
    std::vector<std::string> refreshed;
    Platform::Core::Subscription refreshing;
};

} // namespace

// The panel holds no other options in this fixture, so the loop can check every option and compare
// the whole list of names in order.
TEST_F(LoggerDebuggerTest, OneSwitchPerChannelInValueOrderWithAllBetweenTutorialAndHint) {
    const std::vector<std::string> expected = {"Engine",
                                               "System",
                                               "UI",
                                               "Analytics",
                                               "Orchestration",
                                               "Network",
                                               "Merge",
                                               "Debug",
                                               "Builder",
                                               "Game",
                                               "User",
                                               "Audio",
                                               "Balance",
                                               "Purchase",
                                               "Swrve",
                                               "Deeplink",
                                               "LocalNotification",
                                               "Kafka",
                                               "Singular",
                                               "Amplitude",
                                               "Loading",
                                               "LogIn",
                                               "Store",
                                               "Quest",
                                               "Book",
                                               "Scenario",
                                               "Tutorial",
                                               "All",
                                               "Hint"};
    std::vector<std::string> names;
    for (const auto& option : Panel().Options()) {
        EXPECT_EQ(option->Category(), "Log Channels");
        EXPECT_EQ(option->Type(), OptionType::Bool);
        EXPECT_FALSE(option->IsReadOnly());
        names.push_back(option->Name());
    }
    EXPECT_EQ(names, expected);
    // The sort priority is the channel's own value. Merge is a single bit, while All is bits 1 to
    // 27 together. That makes All larger than Tutorial, the highest single bit inside it, and
    // smaller than Hint at 0x10000000, hence its place between the two.
    EXPECT_EQ(Row("Merge")->SortPriority(), 0x00000080);
    EXPECT_EQ(Row("All")->SortPriority(), 0x0FFFFFFE);
    // The default mask: everything but Hint.
    EXPECT_TRUE(Shown("All"));
    EXPECT_TRUE(Shown("Merge"));
    EXPECT_FALSE(Shown("Hint"));
}

TEST_F(LoggerDebuggerTest, SwitchingARowStoresTheMaskAndRefreshesOnlyThatRow) {
    EXPECT_TRUE(Row("Hint")->TrySetValue(OptionValue(true)));
    // The default mask plus the Hint bit gives 0x1FFFFFFE.
    EXPECT_EQ(StoredMask(), 0x0FFFFFFE | 0x10000000);
    EXPECT_TRUE(Shown("Hint"));
    EXPECT_EQ(refreshed, std::vector<std::string>{"Hint"});

    // Already on: no switch, no refresh.
    Row("Hint")->TrySetValue(OptionValue(true));
    EXPECT_EQ(StoredMask(), 0x0FFFFFFE | 0x10000000);
    EXPECT_EQ(refreshed.size(), 1u);

    // All takes every channel with it, but only its own row is refreshed.
    Row("All")->TrySetValue(OptionValue(false));
    // Switching All off clears bits 1 to 27 and leaves 0x10000000. The Engine row reads the mask
    // when asked, so it shows off although no refresh was requested for it.
    EXPECT_FALSE(Shown("Engine"));
    EXPECT_TRUE(Shown("Hint"));
    EXPECT_EQ(refreshed, (std::vector<std::string>{"Hint", "All"}));
    // Merge has to be on again before the next step, or setting it to false would be no change and
    // raise no refresh.
    Row("All")->TrySetValue(OptionValue(true));

    Row("Merge")->TrySetValue(OptionValue(false));
    EXPECT_EQ(refreshed.back(), "Merge");
    // The lines go through LogManager and not the panel, which shows that the rows change the mask
    // the process-wide logger really filters by.
    Platform::Testing::LogCapture capture;
    LogManager::GetLogger(LogChannels::Merge).Info("board line");
    LogManager::GetLogger(LogChannels::Network).Info("network line");
    EXPECT_FALSE(capture.Contains("board line"));
    EXPECT_TRUE(capture.Contains("network line"));
}
