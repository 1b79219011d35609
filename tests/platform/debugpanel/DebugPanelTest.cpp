/*
 * Tests a debug panel that holds a list of options, and the option definitions themselves. The
 * panel is one instance for the whole process, reached through static functions, so the tests
 * destroy it when they finish to keep options from leaking into the next test. An option is either
 * an action to run or a typed value read and written through callbacks. The panel tests use
 * actions, and the definition tests work on options without any panel.
 */
#include "platform/debugpanel/DebugPanel.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform::DebugPanel;
using Platform::Core::ArgumentException;
using Platform::Core::InvalidOperationException;

namespace {

// The action does nothing but must be there, since an option made from an empty callable is
// refused with an exception.
std::shared_ptr<OptionDefinition> Button(const std::string& name, const std::string& category, int priority = 0) {
    return OptionDefinition::FromAction(
        name, category, [] {}, priority);
}

// Joins category and name, so a comparison shows the order and also tells apart options of the
// same name in different categories.
std::vector<std::string> Labels(const std::vector<std::shared_ptr<OptionDefinition>>& options) {
    std::vector<std::string> labels;
    for (const auto& option : options) {
        labels.push_back(option->Category() + "/" + option->Name());
    }
    return labels;
}

class DebugPanelTest : public ::testing::Test {
protected:
    // The reference is bound to the process-wide panel, so it is valid only until the destructor
    // below destroys that panel. A test on this fixture must not call Destroy itself and then go
    // on using it.
    DebugPanelTest() : panel(DebugPanel::Create()) {}
    ~DebugPanelTest() override { DebugPanel::Destroy(); }
    DebugPanel& panel;
};

// The values are spread out on purpose of the tests below: they travel as plain integers, so a
// member's position in the list cannot stand in for its value.
enum class Channel { Board = 1, Merge = 4, Hint = 0x10000000 };

} // namespace

TEST(DebugPanelInstanceTest, IsAbsentUntilCreatedAndGoneAfterDestroy) {
    // Another test may have left a panel in the process, so the checks for absence start by
    // removing it.
    DebugPanel::Destroy();
    EXPECT_FALSE(DebugPanel::Exists());
    EXPECT_EQ(DebugPanel::Instance(), nullptr);

    DebugPanel& created = DebugPanel::Create();
    EXPECT_TRUE(DebugPanel::Exists());
    EXPECT_EQ(DebugPanel::Instance(), &created);
    EXPECT_TRUE(created.AddOption(Button("Reset", "Default")));
    // The reset option added above must survive the second Create, hence the count of one.
    EXPECT_EQ(&DebugPanel::Create(), &created) << "a second Create keeps the panel and its options";
    EXPECT_EQ(created.OptionCount(), 1u);

    DebugPanel::Destroy();
    EXPECT_FALSE(DebugPanel::Exists());
    EXPECT_EQ(DebugPanel::Create().OptionCount(), 0u) << "a new panel starts empty";
    DebugPanel::Destroy();
}

TEST_F(DebugPanelTest, RefusesNullAndOptionsWhoseNameStandsInTheirCategory) {
    // The pointer is kept so that both the same object and a look-alike with equal name and
    // category can be offered again. Both are refused, while the same name in another category is
    // accepted.
    const auto reset = Button("Reset", "Default");
    EXPECT_TRUE(panel.AddOption(reset));
    EXPECT_FALSE(panel.AddOption(reset));
    EXPECT_FALSE(panel.AddOption(Button("Reset", "Default")));
    EXPECT_TRUE(panel.AddOption(Button("Reset", "Quest")));
    // Null is answered with false, as a duplicate is, and not with an exception.
    EXPECT_FALSE(panel.AddOption(nullptr));
    EXPECT_EQ(Labels(panel.Options()), (std::vector<std::string>{"Default/Reset", "Quest/Reset"}));
    EXPECT_EQ(panel.FindOption("Reset", "Default"), reset);
    // The lookup needs both parts to match: "Reset" exists twice here, but not under "Merge".
    EXPECT_EQ(panel.FindOption("Reset", "Merge"), nullptr);
}

TEST_F(DebugPanelTest, RemoveReportsWhetherThePanelHeldTheOption) {
    const auto reset = Button("Reset", "Default");
    const auto skip = Button("Skip", "Quest");
    ASSERT_TRUE(panel.AddOption(reset));
    ASSERT_TRUE(panel.AddOption(skip));

    // A look-alike definition is not the one the panel holds.
    EXPECT_FALSE(panel.RemoveOption(Button("Reset", "Default")));
    // Removal by pointer goes by identity. The second attempt returns false because the panel no
    // longer holds the object.
    EXPECT_TRUE(panel.RemoveOption(reset));
    EXPECT_FALSE(panel.RemoveOption(reset));
    EXPECT_FALSE(panel.RemoveOption(nullptr));

    // Removal by name needs the right category as well, so "Skip" stays until it is asked for
    // under "Quest".
    EXPECT_FALSE(panel.RemoveOption("Skip", "Default"));
    EXPECT_TRUE(panel.RemoveOption("Skip", "Quest"));
    EXPECT_FALSE(panel.RemoveOption("Skip", "Quest"));
    EXPECT_EQ(panel.OptionCount(), 0u);
    EXPECT_TRUE(panel.AddOption(reset)) << "a removed option can come back";
}

TEST_F(DebugPanelTest, OptionsAreOrderedByCategoryThenPriorityThenInsertion) {
    // The options are added out of order so that no part of the result comes from insertion alone.
    // Categories sort by name, then lower priorities come first: in "Merge" that is -1, 0, 5, 5.
    // The two fives tie, so "Third" stays ahead of "Fourth" because it was added first. In "Log
    // Channels", 0x0FFFFFFE is just below 0x10000000, which puts "Top" before "Hint".
    for (const auto& option :
         {Button("Third", "Merge", 5), Button("Last", "Quest", 0), Button("First", "Merge", -1),
          Button("Fourth", "Merge", 5), Button("Second", "Merge", 0), Button("Top", "Log Channels", 0x0FFFFFFE),
          Button("Hint", "Log Channels", 0x10000000), Button("Board", "Log Channels", 1)}) {
        ASSERT_TRUE(panel.AddOption(option));
    }
    EXPECT_EQ(Labels(panel.Options()),
              (std::vector<std::string>{"Log Channels/Board", "Log Channels/Top", "Log Channels/Hint", "Merge/First",
                                        "Merge/Second", "Merge/Third", "Merge/Fourth", "Quest/Last"}));
    // Each category is listed once, in the same order as the options.
    EXPECT_EQ(panel.Categories(), (std::vector<std::string>{"Log Channels", "Merge", "Quest"}));
}

TEST_F(DebugPanelTest, RaisesChangesForAddsRemovalsAndRefreshes) {
    int changes = 0;
    std::vector<std::string> refreshed;
    // The subscriptions are kept in locals so that they stay active until the end of the test.
    auto changed = panel.OptionsChanged.Subscribe([&] { ++changes; });
    auto refresh = panel.OptionRefreshRequested.Subscribe([&](const std::string& name) { refreshed.push_back(name); });

    const auto reset = Button("Reset", "Default");
    panel.AddOption(reset);
    panel.AddOption(reset);           // refused
    panel.RemoveOption("Other", "x"); // nothing to remove
    panel.RemoveOption(reset);
    // One add and one removal succeeded. The refused add and the removal that found nothing raise
    // no change.
    EXPECT_EQ(changes, 2);

    // A refresh passes on the name it was given; no option called "Hint" has been added to the
    // panel.
    panel.Refresh("Hint");
    EXPECT_EQ(refreshed, (std::vector<std::string>{"Hint"}));
}

TEST(OptionDefinitionTest, ActionsRunAndHaveNoValue) {
    int runs = 0;
    const auto option = OptionDefinition::FromAction(
        "Reset", "Default", [&runs] { ++runs; }, 3);
    EXPECT_TRUE(option->IsAction());
    EXPECT_FALSE(option->IsReadOnly());
    EXPECT_EQ(option->SortPriority(), 3);
    option->Invoke();
    EXPECT_EQ(runs, 1);
    // Reading a value from an action is an error, while trying to set one is merely refused with
    // false.
    EXPECT_THROW(option->GetValue(), InvalidOperationException);
    EXPECT_FALSE(option->TrySetValue(true));
}

TEST(OptionDefinitionTest, ValuesGoThroughGetterAndSetterOfTheirOwnType) {
    bool flag = false;
    // The callbacks hold references to the locals above, so those locals have to outlive the
    // option.
    const auto toggle = OptionDefinition::FromBool(
        "Enabled", "Audio", [&] { return flag; }, [&](bool v) { flag = v; });
    EXPECT_EQ(toggle->Type(), OptionType::Bool);
    EXPECT_FALSE(toggle->IsReadOnly());
    EXPECT_TRUE(toggle->TrySetValue(true));
    EXPECT_TRUE(flag);
    EXPECT_EQ(toggle->GetValue(), OptionValue(true));
    // C++ would turn 1 into true, but the option value keeps its own type and no conversion takes
    // place.
    EXPECT_FALSE(toggle->TrySetValue(1)) << "an int is not a bool";
    EXPECT_TRUE(flag);
    // This is the reverse of the action case: an option with a value has nothing to invoke.
    EXPECT_THROW(toggle->Invoke(), InvalidOperationException);

    float volume = 0.5f;
    const auto slider = OptionDefinition::FromFloat(
        "Volume", "Audio", [&] { return volume; }, [&](float v) { volume = v; });
    EXPECT_TRUE(slider->TrySetValue(0.25f));
    EXPECT_EQ(slider->GetValue(), OptionValue(0.25f));
    EXPECT_FALSE(slider->TrySetValue(true)) << "a bool is not a float";

    std::string text = "hello";
    const auto label = OptionDefinition::FromText(
        "Greeting", "Default", [&] { return text; }, [&](std::string v) { text = std::move(v); });
    EXPECT_TRUE(label->TrySetValue(std::string("bye")));
    EXPECT_EQ(text, "bye");

    // No setter is given, which makes the option read-only. The later attempt fails even though 7
    // has the right type.
    const auto readOnly = OptionDefinition::FromInt("Coins", "Balance", [] { return 42; });
    EXPECT_TRUE(readOnly->IsReadOnly());
    EXPECT_EQ(readOnly->GetValue(), OptionValue(42));
    EXPECT_FALSE(readOnly->TrySetValue(7));
}

TEST(OptionDefinitionTest, EnumerationsTravelAsIntegersWithTheirMemberNames) {
    Channel channel = Channel::Board;
    // The option stores member names with integer values and converts between these and the
    // enumeration when it calls the getter and setter.
    const auto option = OptionDefinition::FromEnum<Channel>(
        "Channel", "Log Channels", {{"Board", 1}, {"Merge", 4}, {"Hint", 0x10000000}}, [&] { return channel; },
        [&](Channel value) { channel = value; });
    EXPECT_EQ(option->Type(), OptionType::Enum);
    EXPECT_EQ(option->GetValue(), OptionValue(1));
    // 0x10000000 is the value of Hint, so the setter receives Channel::Hint although an integer
    // was passed in.
    EXPECT_TRUE(option->TrySetValue(0x10000000));
    EXPECT_EQ(channel, Channel::Hint);
    EXPECT_EQ(option->EnumMembers().size(), 3u);
    EXPECT_EQ(option->EnumMemberName(4), "Merge");
    // Three is the number of members but not the value of one, so there is no name for it.
    EXPECT_EQ(option->EnumMemberName(3), std::nullopt);
    // A member's name is not accepted as its value, since the option takes integers.
    EXPECT_FALSE(option->TrySetValue(std::string("Merge")));
}

TEST(OptionDefinitionTest, NeedsANameAndSomethingToCall) {
    // The three cases are an empty name, an empty action and an empty getter. Each is refused when
    // the option is made, not when it is first used.
    EXPECT_THROW(OptionDefinition::FromAction("", "Default", [] {}), ArgumentException);
    EXPECT_THROW(OptionDefinition::FromAction("Reset", "Default", {}), ArgumentException);
    EXPECT_THROW(OptionDefinition::FromBool("Enabled", "Default", {}), ArgumentException);
}
