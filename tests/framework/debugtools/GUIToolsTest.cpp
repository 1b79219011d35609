/*
 * Tests the debug buttons through a drawer that the fixture installs. It records each button text
 * it is asked to draw and reports a press when that text equals `pressed`, so a test picks the
 * button to press by setting that string before it adds any.
 */
#include "framework/debugtools/GUITools.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Quillmoor::Fablegrove::DebugTools::GUITools;

namespace {

class EnvironmentMenu {
public:
    void UseLocalServer() { ++used; }
    int used = 0;
};

class GUIToolsTest : public ::testing::Test {
protected:
    GUIToolsTest() {
        previous = GUITools::SetButtonDrawer([this](const std::string& text) {
            drawn.push_back(text);
            return text == pressed;
        });
    }
    // Puts back the drawer that was set before, because the fixture's own one captures `this` and
    // would dangle once the test ends.
    ~GUIToolsTest() override { GUITools::SetButtonDrawer(previous); }

    GUITools::ButtonDrawer previous;
    std::vector<std::string> drawn;
    std::string pressed;
};

} // namespace

TEST_F(GUIToolsTest, APressedButtonCallsItsMethodInThatPass) {
    EnvironmentMenu menu;
    pressed = "UseLocalServer";
    FG_GUI_BUTTON_FOR_METHOD(menu, &EnvironmentMenu::UseLocalServer);
    GUITools::AddButtonForMethod(menu, &EnvironmentMenu::UseLocalServer, "Local server");
    int others = 0;
    GUITools::AddButtonForMethod([&others] { ++others; }, "Other");
    // An empty callable is not even drawn, so this text is missing from the expected list.
    GUITools::AddButtonForMethod({}, "Nothing to call");

    EXPECT_EQ(drawn, (std::vector<std::string>{"UseLocalServer", "Local server", "Other"}));
    EXPECT_EQ(menu.used, 1);
    EXPECT_EQ(others, 0);
}

TEST_F(GUIToolsTest, WithoutADrawerNoButtonIsEverPressed) {
    GUITools::SetButtonDrawer({});
    int calls = 0;
    GUITools::AddButtonForMethod([&calls] { ++calls; }, "Restart");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(drawn.empty());
}
