/*
 * Checks when a "currency is full" reminder is sent, delayed or taken back, using a real balance
 * model and handle with a fake clock and notification centre. Losing the focus makes the handle
 * work out each fill time and send reminders; regaining it cancels them. The handle keeps two
 * values per currency in the preferences, the reminder's id and its fire time, and the fire time
 * starts the cooldown. Tests set the definitions, the balance and the stored times first, then
 * switch the focus and compare what was sent and stored.
 */
#include "economy/localnotification/CurrencyIsFullNotificationHandle.h"

#include "economy/balance/BalanceModel.h"
#include "framework/balance/CurrencyType.h"
#include "platform/engine/Application.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/flow/localnotification/LocalNotificationTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::LocalNotification::Testing {
namespace {

using Balance::CurrencyType;
using Balance::Testing::Config;
using Balance::Testing::Start;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

// In milliseconds, the unit in which the balance configuration gives the time per unit.
constexpr std::int64_t TwoMinutes = 120'000;

// Counts from midnight of the fixed start day, so the times in a test all lie on one date and can
// be compared directly.
DateTime At(int hours, int minutes) {
    return Start.Date() + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes);
}

// One currency's refill and the moment it stands at.
struct Currency {
    // Holds the time per unit and the cap; a charge time of 0 means no refill and a cap of -1
    // means no limit.
    Balance::CurrencyConfig config;
    std::int64_t value = 0;
    // The moment the unit under way began, not the moment the value was read. The time to full
    // counts from here.
    DateTime lastChargeTime;
};

// The reminders handle on a real balance with the service, the settings and an in-memory notification centre.
// The definitions: EnergyIsFull (cooldown 240 minutes) and TokenIsFull (cooldown 30 minutes); none for the
// other currencies.
class Reminders {
public:
    // The balance is initialized before the handle that reads it, and the handle gets its model
    // and service before its own Initialize(). The rig starts last, when the handle is already
    // listening.
    explicit Reminders(DateTime now) : rig(now, Definitions()) {
        balance->Common::AService::Inject(analytics);
        balance->Initialize();
        rig.clock->tick = now;
        handle->Init(rig.model, rig.service);
        handle->Initialize();
        rig.Start();
    }
    // The reverse of the start: the handle goes first because it works on the balance.
    ~Reminders() {
        handle->Dispose();
        balance->Dispose();
    }

    static std::shared_ptr<const Platform::Assets::TextAsset> Definitions() {
        return std::make_shared<const Platform::Assets::TextAsset>(
            Platform::Assets::TextAsset{"definitions", R"({"notifications": [
                {"id": "EnergyIsFull", "title": "Energy", "message": "Energy is full", "cooldownMinutes": 240},
                {"id": "TokenIsFull", "title": "Token", "message": "Tokens are full", "cooldownMinutes": 30}]})"});
    }

    // The currencies the log-in brings; the others refill never.
    void SetBalance(const std::map<CurrencyType, Currency>& currencies) {
        std::map<CurrencyType, Balance::CurrencyConfig> configs;
        Balance::BalanceState state;
        for (const auto& [type, currency] : currencies) {
            configs[type] = currency.config;
            Balance::CurrencyState one;
            one.SetValue(currency.value);
            one.SetLastChargeTime(currency.lastChargeTime);
            state.CurrencyStates[type] = one;
        }
        // The configuration goes in before the state, so the values arrive when their caps and
        // rates are already known.
        balance->SetBalanceConfig(configs);
        balance->UpdateBalanceState(state, true);
    }
    // The fake clock has two readings, and both move together so that they never disagree about
    // the present.
    void MoveClock(DateTime now) {
        rig.clock->now = now;
        rig.clock->tick = now;
    }
    // Gives 0 when no time is stored.
    std::int32_t StoredLastTime(CurrencyType type) {
        return rig.settings.storage->GetInt(CurrencyIsFullNotificationHandle::LastTimeKey(type), 0);
    }
    // Writes under the handle's own key and in its format, whole Unix seconds in 32 bits, so the
    // handle takes it for a time of its own.
    void StoreLastTime(CurrencyType type, DateTime time) {
        rig.settings.storage->SetInt(CurrencyIsFullNotificationHandle::LastTimeKey(type),
                                     static_cast<std::int32_t>(time.ToUnixTimeSeconds()));
    }
    // "<title> at <day hh:mm:ss of its fire time>" for each notification sent, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const auto& one : rig.centre->sent) {
            sent.push_back(one.Content.Title + " at " + one.Content.FireTime.ToString("dd HH:mm:ss"));
        }
        return sent;
    }

    // Has to stay the first member: the balance and the handle below are built from its clock and
    // storage.
    LocalNotificationRig rig;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Balance::BalanceModel> balance = std::make_shared<Balance::BalanceModel>(rig.clock);
    std::shared_ptr<CurrencyIsFullNotificationHandle> handle =
        std::make_shared<CurrencyIsFullNotificationHandle>(balance, rig.settings.storage, rig.clock);
};

// Uses the same format as Sent(), so an expected line can be compared as text.
std::string Line(const char* title, DateTime time) {
    return std::string(title) + " at " + time.ToString("dd HH:mm:ss");
}

class CurrencyIsFullNotificationHandleTest : public Platform::Testing::EngineTest {
protected:
    Platform::Testing::LogCapture log;
};

TEST_F(CurrencyIsFullNotificationHandleTest, AFocusLossRemindsOfEachCappedRefillingCurrencyWhenItIsFull) {
    struct Case {
        const char* name;
        std::map<CurrencyType, Currency> balance;
        DateTime now;
        // The fire time of an earlier reminder; without one no cooldown applies.
        std::optional<DateTime> lastReminder;
        std::vector<std::string> sent;
    };
    // Builds a balance of energy alone; the defaults are a cap of 50 and a unit per 2 minutes, and
    // a case overrides just what it is about.
    const auto energy = [](std::int64_t value, DateTime last, std::int64_t cap = 50, std::int64_t charge = TwoMinutes) {
        return std::map<CurrencyType, Currency>{{CurrencyType::Energy, {Config(charge, cap, true), value, last}}};
    };
    // The fire time is the later of the fill time and the end of the cooldown. 40 of 50 lacks 10
    // units, so 20 minutes: 12:20, or 12:19 if the unit began at 11:59. A reminder at 12:00 blocks
    // until 16:00, which beats the fill time of 13:00. One at 8:00 blocks until 12:00 and one at
    // 8:20 until 12:20, so neither delays a fill at 12:20.
    const Case cases[] = {
        {"40 of 50, a unit per 2 minutes",
         energy(40, At(12, 0)),
         At(12, 0),
         std::nullopt,
         {Line("Energy", At(12, 20))}},
        {"the unit under way counts from its start",
         energy(40, At(11, 59)),
         At(12, 0),
         std::nullopt,
         {Line("Energy", At(12, 19))}},
        {"full", energy(50, At(12, 0)), At(12, 0), std::nullopt, {}},
        {"above the cap", energy(65, At(12, 0)), At(12, 0), std::nullopt, {}},
        {"no cap", energy(10, At(12, 0), -1), At(12, 0), std::nullopt, {}},
        {"a cap of 0", energy(0, At(12, 0), 0), At(12, 0), std::nullopt, {}},
        {"no refill", energy(10, At(12, 0), 50, 0), At(12, 0), std::nullopt, {}},
        // Fired at 12:00 with a cooldown of 240 minutes; short again at 12:30, full at 13:00.
        {"held back by the cooldown", energy(35, At(12, 30)), At(12, 30), At(12, 0), {Line("Energy", At(16, 0))}},
        {"the cooldown is over before it fills",
         energy(40, At(12, 0)),
         At(12, 0),
         At(8, 0),
         {Line("Energy", At(12, 20))}},
        {"the cooldown ends as it fills", energy(40, At(12, 0)), At(12, 0), At(8, 20), {Line("Energy", At(12, 20))}},
    };
    for (const auto& c : cases) {
        // A new set of objects per case, so the centre's list holds only what this case sent.
        Reminders reminders(c.now);
        reminders.rig.Load();
        reminders.SetBalance(c.balance);
        // Stored before the focus is lost, because that is when the cooldown is looked at.
        if (c.lastReminder) {
            reminders.StoreLastTime(CurrencyType::Energy, *c.lastReminder);
        }
        Platform::Engine::Application::NotifyFocus(false);
        EXPECT_EQ(reminders.Sent(), c.sent) << c.name;
        if (!c.sent.empty()) {
            const auto& sent = reminders.rig.centre->sent.front();
            // What is stored is the time the reminder will fire, not the time it was sent, so the
            // cooldown runs from the moment the player sees it.
            EXPECT_EQ(reminders.StoredLastTime(CurrencyType::Energy), sent.Content.FireTime.ToUnixTimeSeconds())
                << c.name;
            // The id is kept so that a later return, even in another run, can cancel this
            // reminder.
            EXPECT_EQ(reminders.rig.settings.storage->GetInt("Energy_notificationId"), sent.Id) << c.name;
        }
        // The focus belongs to the whole application, so it is given back before the next case
        // loses it again.
        Platform::Engine::Application::NotifyFocus(true);
    }
}

TEST_F(CurrencyIsFullNotificationHandleTest, RemindersGoOutInTheOrderOfTheirTimesAndOnlyForCurrenciesWithADefinition) {
    Reminders reminders(At(12, 0));
    reminders.rig.Load();
    // Energy is listed first but lacks 15 units of 2 minutes, while Token lacks 2 units of 5
    // minutes. Token is full earlier and has to go out first.
    reminders.SetBalance({
        {CurrencyType::Energy, {Config(TwoMinutes, 50), 35, At(12, 0)}}, // full at 12:30
        {CurrencyType::Star, {Config(60'000, 5), 3, At(12, 0)}},         // refills, but has no definition
        {CurrencyType::Token, {Config(5 * 60'000, 10), 8, At(12, 0)}},   // full at 12:10
        {CurrencyType::Dust, {Config(0, -1), 0, DateTime()}},
    });
    Platform::Engine::Application::NotifyFocus(false);
    EXPECT_EQ(reminders.Sent(), (std::vector<std::string>{Line("Token", At(12, 10)), Line("Energy", At(12, 30))}));
    // Star would fill up, so its definition is looked up; the miss is logged once and does not
    // stop the other reminders.
    EXPECT_EQ(log.Count("Failed to get local notification: StarIsFull"), 1u);
    EXPECT_EQ(log.Count("DustIsFull"), 0u) << "a currency that never refills is not looked up";
    EXPECT_EQ(reminders.rig.settings.storage->GetInt("Token_notificationId"), reminders.rig.centre->sent[0].Id);
    EXPECT_EQ(reminders.rig.settings.storage->GetInt("Energy_notificationId"), reminders.rig.centre->sent[1].Id);
    // Besides the id per currency, a common list holds the ids of the reminders sent, in the order
    // they went out.
    EXPECT_EQ(reminders.rig.settings.storage->Load<std::vector<std::int32_t>>("LocalNotificationIds"),
              (std::vector<std::int32_t>{reminders.rig.centre->sent[0].Id, reminders.rig.centre->sent[1].Id}));
}

TEST_F(CurrencyIsFullNotificationHandleTest, WithNotificationsOffNothingReachesTheCentreButTheTimesMoveOn) {
    Reminders reminders(At(12, 0));
    // Switched off before the loading, so the setting already holds when the definitions arrive.
    reminders.rig.settings.settings->SetAreNotificationsEnabled(false);
    reminders.rig.Load();
    reminders.SetBalance({{CurrencyType::Energy, {Config(TwoMinutes, 50), 40, At(12, 0)}}});
    Platform::Engine::Application::NotifyFocus(false);
    EXPECT_TRUE(reminders.rig.centre->sent.empty());
    // The time is planned and stored as if the reminder had gone out: 10 missing units of 2
    // minutes give 12:20.
    EXPECT_EQ(reminders.StoredLastTime(CurrencyType::Energy), At(12, 20).ToUnixTimeSeconds());
    EXPECT_TRUE(reminders.rig.settings.storage->HasKey("Energy_notificationId"));
    // The default of -1 tells a stored 0 from a missing key. The 0 stands for a reminder that
    // never got a real id.
    EXPECT_EQ(reminders.rig.settings.storage->GetInt("Energy_notificationId", -1), 0);
    EXPECT_FALSE(reminders.rig.settings.storage->HasKey("LocalNotificationIds"));
    Platform::Engine::Application::NotifyFocus(true);
    EXPECT_TRUE(reminders.rig.centre->cancelled.empty()) << "an id of 0 is never cancelled";
}

TEST_F(CurrencyIsFullNotificationHandleTest, BackBeforeTheReminderFiresCancelsItAndGivesItsCooldownBack) {
    Reminders reminders(At(12, 0));
    reminders.rig.Load();
    reminders.SetBalance({{CurrencyType::Energy, {Config(TwoMinutes, 50), 40, At(12, 0)}}});
    Platform::Engine::Application::NotifyFocus(false);
    ASSERT_EQ(reminders.rig.centre->sent.size(), 1u);
    // Copied now, because the next focus loss adds a second reminder to the list.
    const auto first = reminders.rig.centre->sent[0].Id;

    // Fifteen minutes before the reminder is due, so the player has not seen it yet.
    reminders.MoveClock(At(12, 5));
    Platform::Engine::Application::NotifyFocus(true);
    EXPECT_EQ(reminders.rig.centre->cancelled, std::vector<std::int32_t>{first});
    EXPECT_EQ(reminders.rig.centre->dismissed, std::vector<std::int32_t>{first}) << "off the shade too";
    EXPECT_FALSE(reminders.rig.settings.storage->HasKey("Energy_notificationId"));
    // The stored time moves back by the whole cooldown, from 12:20 to 08:20. Adding the 240
    // minutes again gives 12:20, so the unseen reminder blocks nothing beyond its own time. Left
    // at 12:20, it would hold the next one back until 16:20.
    EXPECT_EQ(reminders.StoredLastTime(CurrencyType::Energy),
              (At(12, 20) - TimeSpan::FromMinutes(240)).ToUnixTimeSeconds());

    // The next loss may remind as early as the cancelled reminder would have, and no earlier.
    Platform::Engine::Application::NotifyFocus(false);
    // The balance is still 40 counted from 12:00, so the fill time and the end of the cooldown
    // both fall on 12:20.
    EXPECT_EQ(reminders.Sent(), (std::vector<std::string>{Line("Energy", At(12, 20)), Line("Energy", At(12, 20))}));

    // Back after it fired: it is cancelled all the same, and its cooldown holds.
    reminders.MoveClock(At(12, 30));
    Platform::Engine::Application::NotifyFocus(true);
    EXPECT_EQ(reminders.rig.centre->cancelled.size(), 2u);
    // At 12:30 the stored 12:20 has passed, so the reminder counts as seen and its time is not
    // moved back. The next one may come at 16:20 at the earliest.
    EXPECT_EQ(reminders.StoredLastTime(CurrencyType::Energy), At(12, 20).ToUnixTimeSeconds());
}

TEST_F(CurrencyIsFullNotificationHandleTest, AReminderLeftByTheLastRunIsCancelledOnceTheDefinitionsArrive) {
    // The last run went to the background with a reminder for 12:20 and ended there.
    Reminders reminders(At(12, 10));
    // An id written straight to the preferences, as a finished run would leave it; this run's
    // centre has never sent it.
    reminders.rig.settings.storage->SetInt("Energy_notificationId", 77);
    reminders.StoreLastTime(CurrencyType::Energy, At(12, 20));
    // The balance arrives with the log-in; nothing is cancelled before the loading brings the definitions.
    reminders.SetBalance({{CurrencyType::Energy, {Config(TwoMinutes, 50), 45, At(12, 10)}}});
    // Without the definitions the handle does not know the cooldown it would have to give back, so
    // the id must wait in the preferences until then.
    EXPECT_TRUE(reminders.rig.centre->cancelled.empty());
    reminders.rig.Load();
    EXPECT_EQ(reminders.rig.centre->cancelled, std::vector<std::int32_t>{77});
    EXPECT_FALSE(reminders.rig.settings.storage->HasKey("Energy_notificationId"));
    // The new run started at 12:10, before the reminder was due, so the cooldown is given back as
    // in a return within one run: 12:20 becomes 08:20.
    EXPECT_EQ(reminders.StoredLastTime(CurrencyType::Energy),
              (At(12, 20) - TimeSpan::FromMinutes(240)).ToUnixTimeSeconds());
}

// Reads the definitions the game ships with instead of the ones made up above, so an error in that
// data shows up here.
TEST(ShippedNotificationDefinitionsTest, EveryDefinitionIsACurrencyReminderWithTextsAndACooldown) {
    const auto config = Platform::Json::Deserialize<LocalNotificationConfig>(ShippedDefinitions()->Text);
    ASSERT_FALSE(config.Notifications.empty());
    std::set<std::string> currencyIds;
    for (const auto type : Balance::CurrencyTypes) {
        // The ids come from the handle's own naming, so a definition that matches none of them
        // would never be looked up.
        currencyIds.insert(CurrencyIsFullNotificationHandle::NotificationId(type));
    }
    std::set<std::string> seen;
    for (const auto& notification : config.Notifications) {
        // insert() reports false in second when the id was already there, which catches two
        // definitions for one currency.
        EXPECT_TRUE(seen.insert(notification.Id).second) << "duplicate " << notification.Id;
        EXPECT_TRUE(currencyIds.contains(notification.Id)) << notification.Id;
        EXPECT_FALSE(notification.Title.empty()) << notification.Id;
        EXPECT_FALSE(notification.Message.empty()) << notification.Id;
        // A cooldown of 0 would let a reminder follow each loss of focus without a pause.
        EXPECT_GT(notification.CooldownMinutes, 0) << notification.Id;
    }
    EXPECT_TRUE(seen.contains("EnergyIsFull")) << "the shipped balance refills energy";
}

} // namespace
} // namespace Quillmoor::Fablegrove::LocalNotification::Testing
