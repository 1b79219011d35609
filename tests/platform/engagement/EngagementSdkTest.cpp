/*
 * Tests the desktop engagement and attribution libraries and the parsing of link queries. A launch
 * link waits in static state until a library with a push listener has started, and is delivered in
 * a later step. Messages and pushes come from a file in the data folder and reach the listeners
 * during the call that shows, presses or opens them. One Listener plays all the listening roles
 * and writes to a single list, so the order across roles can be compared. The captured log is
 * searched for pieces of the keys, which must not appear there.
 */
#include "platform/attribution/DesktopAttributionSdk.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/engagement/DesktopEngagementSdk.h"
#include "platform/json/JsonBinding.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engagement {
namespace {

TEST(EngagementQueryTest, QueriesAndLinksAreParsedIntoParameters) {
    struct Case {
        const char* query;
        Parameters parameters;
    };
    // Malformed input is kept or dropped, not rejected. The broken escapes %zz and %4 stay as
    // written, "flag" without an equals sign gets an empty value, and a pair without a name
    // disappears, as do empty pairs. When a name is repeated the first value wins, so a=1&a=2
    // gives 1.
    const Case cases[] = {
        {"action=reward&rewardId=r1", {{"action", "reward"}, {"rewardId", "r1"}}},
        {"?action=purchase&productId=energy_pack", {{"action", "purchase"}, {"productId", "energy_pack"}}},
        {"name=two+words%21&path=a%2Fb", {{"name", "two words!"}, {"path", "a/b"}}},
        {"bad=%zz%4&flag&=orphan&&", {{"bad", "%zz%4"}, {"flag", ""}}},
        {"a=1&a=2", {{"a", "1"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseQuery(c.query), c.parameters) << c.query;
    }
    EXPECT_EQ(QueryOfLink("fablegrove://open?action=reward&rewardId=r1#top"), "action=reward&rewardId=r1");
    // The question mark comes after the #, so it belongs to the fragment and starts no query.
    EXPECT_EQ(QueryOfLink("fablegrove://open#top?not=query"), "");
    EXPECT_EQ(QueryOfLink("fablegrove://open"), "");
}

// Hears what the library tells the game.
class Listener final : public IPushListener, public IInAppMessageListener, public ICustomButtonListener {
public:
    void OnNotificationReceived(const PushPayload& notification) override {
        // The whole payload is written as JSON, so a comparison covers every key and value in it.
        heard.push_back("received " + Json::Dump(notification));
    }
    void OnOpenedFromPushNotification(const PushPayload& notification) override {
        heard.push_back("opened " + Json::Dump(notification));
    }
    void OnShow(const InAppMessageFormat& format) override { heard.push_back("show " + format.Name); }
    // Left out of the list, so the expected sequences hold "show" and "dismiss" alone.
    void OnShowing(const InAppMessageFormat&) override {}
    void OnDismiss(const InAppMessageFormat& format) override { heard.push_back("dismiss " + format.Name); }
    void OnAction(const std::string& customAction) override { heard.push_back("action " + customAction); }

    std::vector<std::string> heard;
};

class DesktopEngagementSdkTest : public Testing::EngineTest {
protected:
    EngagementConfig Config() {
        EngagementConfig config;
        // The callback captures the fixture, so a library given this config must not call it after
        // the fixture is gone. The tests keep the library in a local variable, which ends first.
        config.ResourcesUpdatedCallback = [this] { ++resourcesUpdated; };
        config.PushListener = listener;
        config.InAppMessages.MessageListener = listener;
        config.InAppMessages.CustomButtonListener = listener;
        return config;
    }

    Testing::TempDataFolder data;
    Testing::LogCapture log;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    int resourcesUpdated = 0;
};

TEST_F(DesktopEngagementSdkTest, TheLaunchLinkArrivesOnceAsAnOpenedPushAndTheKeyIsNeverWritten) {
    // This is called before any library object exists, so the link has to be held outside the
    // instances.
    DesktopEngagementSdk::OpenLaunchLink("fablegrove://open?action=reward&rewardId=r1");
    {
        // Nobody listens yet: the link waits.
        DesktopEngagementSdk early;
        // The empty config has no push listener. Starting and stepping this instance must not use
        // up the link, or the second instance would hear nothing.
        early.Start(42, "SecretKey1234567890", EngagementConfig{});
        Step();
    }
    DesktopEngagementSdk sdk;
    EXPECT_FALSE(sdk.UserId());
    sdk.Start(42, "SecretKey1234567890", Config());
    ASSERT_TRUE(sdk.UserId());
    EXPECT_TRUE(listener->heard.empty()) << "not within the start";
    Step();
    EXPECT_EQ(resourcesUpdated, 1);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{R"(opened {"_sd":"action=reward&rewardId=r1"})"}));

    std::string identified;
    // The reply is checked after the next step, and its id must still match the user id after a
    // second start.
    sdk.Identify("p-1", [&](const std::string& status, const std::string& id) { identified = status + " " + id; }, {});
    sdk.Start(42, "SecretKey1234567890", Config());
    Step();
    EXPECT_EQ(identified, "identified " + *sdk.UserId());
    EXPECT_EQ(resourcesUpdated, 2) << "every start updates the resources";
    EXPECT_EQ(listener->heard.size(), 1u) << "the link only once";
    EXPECT_TRUE(log.Contains("started for application 42"));
    // Searches for the beginning of the key, so a shortened key in the log would be found as well.
    EXPECT_EQ(log.Count("SecretKey"), 0u);
}

TEST_F(DesktopEngagementSdkTest, MessagesAndPushesFromTheFileReachTheListeners) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the library starts.
    std::ofstream(data.File(DesktopEngagementSdk::MessagesFileName))
        << R"({"messages": [{"name": "Welcome", "buttons": [{"label": "Claim", "action": "action=reward&rewardId=w1"},
                                                           {"label": "Close"}]}],
               "pushes": [{"name": "Refill", "payload": {"_sd": "action=purchase&productId=e1"}}]})";
    DesktopEngagementSdk sdk;
    sdk.Start(1, "", Config());
    ASSERT_EQ(sdk.Campaigns().size(), 1u);
    EXPECT_TRUE(sdk.Campaigns()[0]->AreAssetsReady());

    // No step is needed between these calls. The first button has an action, which is reported
    // before the dismissal; the second has none, so it gives a dismissal alone. Opening a push
    // reports it as received and then as opened.
    sdk.ShowMessage("Welcome");
    sdk.PressButton(0);
    sdk.ShowMessage("Welcome");
    sdk.PressButton(1);
    sdk.OpenPush("Refill");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{
                                   "show Welcome", "action action=reward&rewardId=w1", "dismiss Welcome",
                                   "show Welcome", "dismiss Welcome",
                                   R"(received {"_sd":"action=purchase&productId=e1"})",
                                   R"(opened {"_sd":"action=purchase&productId=e1"})"}));

    // A listener that is gone hears nothing.
    listener.reset();
    // No expectation follows: the call just has to get through without a listener.
    sdk.OpenPush("Refill");
}

TEST_F(DesktopEngagementSdkTest, TheDebugPanelStandsForTheSystemsPermissionToNotifyFromTheStart) {
    // The panel exists before the library object, which puts its option there without being
    // started.
    DebugPanel::DebugPanel::Create();
    {
        DesktopEngagementSdk sdk;
        EXPECT_TRUE(sdk.AreNotificationsPermitted());
        Step();
        const auto option =
            DebugPanel::DebugPanel::Instance()->FindOption("Notifications permitted", DesktopEngagementSdk::DebugCategory);
        ASSERT_NE(option, nullptr) << "before the library starts";
        EXPECT_TRUE(option->TrySetValue(DebugPanel::OptionValue(false)));
        // The new value is read back through the library at once, with no step in between.
        EXPECT_FALSE(sdk.AreNotificationsPermitted());
        EXPECT_TRUE(log.Contains("notifications not permitted by the system"));
    }
    EXPECT_EQ(DebugPanel::DebugPanel::Instance()->OptionCount(), 0u) << "the rows go with the library";
    // The panel is static, so it would otherwise stay on for later tests.
    DebugPanel::DebugPanel::Destroy();
}

TEST(DesktopAttributionSdkTest, TheKeyAndTheSecretAreNeverWritten) {
    Testing::LogCapture log;
    Attribution::DesktopAttributionSdk sdk;
    sdk.SetApiKey("word_0123abcd");
    sdk.SetApiSecret("0123456789abcdef0123456789abcdef");
    sdk.Start();
    // The last argument says whether an existing value may be replaced. The second call passes
    // false, so "a" stays.
    sdk.SetGlobalProperty("App", "a", true);
    sdk.SetGlobalProperty("App", "b", false);
    EXPECT_EQ(sdk.GlobalProperties().at("App"), "a") << "kept unless replacing is asked for";
    EXPECT_TRUE(log.Contains("started"));
    EXPECT_FALSE(log.Contains("without"));
    // These digits occur in both the key and the secret, so one search covers the two.
    EXPECT_EQ(log.Count("0123"), 0u);
}

} // namespace
} // namespace Platform::Engagement
