/*
 * Checks the user's attributes by themselves, with no service or storage behind them. Values take
 * two routes into the user: set directly as typed values, or parsed from state JSON and handed
 * over as a whole profile; typed reads convert on both. A read that cannot convert gives the
 * caller's default and logs an error, so the tests look at the returned value and the captured log
 * together. The last test leaves the user out and pins the text the state is written as.
 */
#include "flow/user/User.h"

#include "flow/user/UserRecords.h"
#include "platform/json/JsonBinding.h"
#include "tests/support/LogCapture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::User {
namespace {

using Strings = std::vector<std::string>;
using Platform::Core::ConsoleLevel;

class UserTest : public ::testing::Test {
protected:
    // The profile as it comes back from the state file at a new start.
    void LoadProfile(const std::string& stateJson) {
        // Takes the place of the whole profile, so attributes set earlier are gone afterwards.
        user.SetProfile(Platform::Json::Deserialize<UserState>(stateJson).Profile);
    }

    Platform::Testing::LogCapture log;
    Fablegrove::User::User user;
};

TEST_F(UserTest, AValueSetDuringTheRunComesBackAsItWasSet) {
    std::vector<std::string> changed;
    // The handler runs inside SetAttribute, so the list records the keys in the order of the
    // calls.
    auto listening = user.AttributeChanged.Subscribe([&](const std::string& key) {
        changed.push_back(key);
        EXPECT_TRUE(user.HasAttribute(key)) << "raised after the value is in place";
    });

    user.SetAttribute("startedLocations", Strings{"farm", "mill"});
    user.SetAttribute("name", "Ada");
    user.SetAttribute("coins", 12);
    EXPECT_EQ(changed, (Strings{"startedLocations", "name", "coins"}));

    EXPECT_EQ(user.GetAttribute<Strings>("startedLocations"), (Strings{"farm", "mill"}));
    EXPECT_EQ(user.GetAttribute<std::string>("name"), "Ada") << "text is kept, not a pointer to it";
    EXPECT_EQ(user.GetAttribute<int>("coins"), 12);
    // Another type is converted as a value read back from the file would be.
    EXPECT_EQ(user.GetAttribute<std::int64_t>("coins"), 12);
    // The stored "Ada" is a single text and no list, so the conversion fails and the default comes
    // back.
    EXPECT_EQ(user.GetAttribute<Strings>("name", {"fallback"}), (Strings{"fallback"}));
    // An ASSERT, because the next line takes the last log line and needs one to exist.
    ASSERT_EQ(log.Count(ConsoleLevel::Error, "Failed to cast "), 1u);
    // Matches just up to "std::vector<", since the rest of the type's name can differ between
    // standard libraries.
    EXPECT_NE(log.Lines().back().second.find(" to std::vector<"), std::string::npos) << log.Lines().back().second;

    // Setting again replaces.
    user.SetAttribute("coins", 3);
    EXPECT_EQ(user.GetAttribute<int>("coins"), 3);
}

TEST_F(UserTest, ValuesReadBackFromTheFileAreConverted) {
    LoadProfile(R"({"profile":{"startedLocations":["farm"],"coins":5,"gone":null,"name":"Ada"}})");

    EXPECT_EQ(user.GetAttribute<Strings>("startedLocations", {}), Strings{"farm"});
    EXPECT_EQ(user.GetAttribute<int>("coins"), 5);
    EXPECT_EQ(user.GetAttribute<std::string>("name"), "Ada");
    // A missing key is an ordinary case: the default comes back and nothing is logged.
    EXPECT_EQ(user.GetAttribute<int>("missing", 7), 7);
    EXPECT_TRUE(user.HasAttribute("gone"));
    // A key that is present with null is not the same as a missing key: the given 7 is ignored,
    // int yields 0, and the optional below yields nullopt.
    EXPECT_EQ(user.GetAttribute<int>("gone", 7), 0) << "a none value yields none, not the default";
    EXPECT_EQ(user.GetAttribute<std::optional<int>>("gone", 7), std::nullopt);
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);

    // A number asked for as a text list: logged, and the default.
    EXPECT_EQ(user.GetAttribute<Strings>("coins", {"none yet"}), Strings{"none yet"});
    ASSERT_EQ(log.Count(ConsoleLevel::Error), 1u);
    const auto& line = log.Lines().back().second;
    EXPECT_NE(line.find("[User] Failed to cast JSON number to std::vector<"), std::string::npos) << line;
    EXPECT_NE(line.find(": $: expected an array"), std::string::npos) << line;

    EXPECT_EQ(user.GetAttribute<int>("name", 1), 1);
    // Two errors are in the log by now; the search text singles out the second.
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to cast JSON string to int"), 1u);
}

TEST_F(UserTest, TheWholeProfileIsReplacedOrANoneIsRefused) {
    int changes = 0;
    auto listening = user.ProfileChanged.Subscribe([&] { ++changes; });
    LoadProfile(R"({"profile":{"coins":5}})");
    EXPECT_EQ(changes, 1);

    // No profile at all is refused: one error, no ProfileChanged, and coins stays 5.
    user.SetProfile(std::nullopt);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "[User] Failed to update user profile"), 1u);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(user.GetAttribute<int>("coins"), 5);

    // An empty map is a valid profile, unlike none, so it clears the attributes and raises the
    // event.
    user.SetProfile(ProfileMap{});
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(user.HasAttribute("coins"));
}

TEST_F(UserTest, SetValuesAreWrittenInTheOrderTheyWereFirstSet) {
    UserState state;
    state.Profile.insert_or_assign("startedLocations", ProfileValue::Of(Strings{"farm"}));
    state.Profile.insert_or_assign("coins", ProfileValue::Of(3));
    // An empty optional is written as null and keeps its key.
    state.Profile.insert_or_assign("pending", ProfileValue::Of(std::optional<int>()));
    // The key exists already, so its value is replaced in place and it stays ahead of coins in the
    // text.
    state.Profile.insert_or_assign("startedLocations", ProfileValue::Of(Strings{"farm", "mill"}));
    const auto json = Platform::Json::Serialize(state);
    EXPECT_EQ(json, R"({"profile":{"startedLocations":["farm","mill"],"coins":3,"pending":null}})");
    // Reading the text and writing it again must give the same text, so order and null survive the
    // round trip.
    EXPECT_EQ(Platform::Json::Serialize(Platform::Json::Deserialize<UserState>(json)), json);
}

} // namespace
} // namespace Quillmoor::Fablegrove::User
