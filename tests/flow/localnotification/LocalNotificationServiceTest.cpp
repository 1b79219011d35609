/*
 * Runs the notification service against an in-memory notification centre and checks what reaches
 * the centre, which ids the service holds, what is left in storage and what is logged. The fixture
 * gives each test its own rig with the clock at `Now`; ids that an earlier run is meant to have
 * left must be stored before `Start()`, because starting consumes them. Ids move from the
 * service's list to storage when focus is lost, and from storage to a dismissal at the centre when
 * focus returns or the service starts. Focus changes are raised through the static `Application`,
 * and their effects are checked directly after the call.
 */
#include "platform/core/TimeSpan.h"
#include "platform/engine/Application.h"
#include "tests/flow/localnotification/LocalNotificationTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::LocalNotification::Testing {
namespace {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;
using Ids = std::vector<std::int32_t>;

// A fixed start for the rig's clock, so fire times can be compared exactly instead of within a
// tolerance.
const DateTime Now = DateTime::ParseIso("2026-03-01T12:00:00Z");

// The message is derived from the title, so "Energy" gives "Energy message" and a test can tell
// which definition was used from either text.
LocalNotification Definition(const std::string& id, const std::string& title, std::int32_t cooldown = 60) {
    return {id, title, title + " message", cooldown};
}

class LocalNotificationServiceTest : public Platform::Testing::EngineTest {
protected:
    // Declared before the rig, so capturing begins before the rig is built and ends after its
    // destructor has disposed the service.
    Platform::Testing::LogCapture log;
    LocalNotificationRig rig{Now};
};

// Covers a load through the service and then a set handed straight to the model, with one change
// event expected for each.
TEST_F(LocalNotificationServiceTest, TheDefinitionsLoadAtOnceAndADuplicateIdCostsOnlyItself) {
    int changes = 0;
    auto changed = rig.model->DataChanged.Subscribe([&] { ++changes; });
    LocalNotification found;
    EXPECT_FALSE(rig.model->TryGetNotification("EnergyIsFull", found)) << "nothing before the load";
    rig.Start();
    rig.Load();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Contains("GetLocalNotificationDataRequest"));
    ASSERT_TRUE(rig.model->TryGetNotification("EnergyIsFull", found));
    EXPECT_FALSE(found.Title.empty());

    // A missed lookup logs an error naming the id, as the DustIsFull lookup below shows. Emptying
    // the log here leaves the duplicate's error as the one counted for EnergyIsFull.
    log.Clear();
    // The first definition of an id wins. Of these three, "First" and "Token" are kept and
    // "Second" is dropped with one error, while the set as a whole still raises a single change (1
    // becomes 2).
    rig.model->SetData({Definition("EnergyIsFull", "First"), Definition("TokenIsFull", "Token"),
                        Definition("EnergyIsFull", "Second")});
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(rig.model->TryGetNotification("EnergyIsFull", found));
    EXPECT_EQ(found.Title, "First");
    EXPECT_TRUE(rig.model->TryGetNotification("TokenIsFull", found));
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "EnergyIsFull"), 1u);
    EXPECT_FALSE(rig.model->TryGetNotification("DustIsFull", found));
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Failed to get local notification: DustIsFull"), 1u);
}

TEST_F(LocalNotificationServiceTest, DefinitionsThatCannotBeReadAnswerAsNoneAndTheLoadingGoesOn) {
    // The JSON breaks off inside its first object, so it cannot be parsed. This second rig writes
    // to the same captured log; the fixture's own rig is not started here.
    LocalNotificationRig broken(Now, std::make_shared<const Platform::Assets::TextAsset>(
                                         Platform::Assets::TextAsset{"definitions", "{\"notifications\": [{"}));
    broken.Start();
    // This call is itself a check: `Load()` throws unless the task has completed successfully, so
    // unreadable definitions must not make the load fail.
    broken.Load();
    LocalNotification found;
    EXPECT_FALSE(broken.model->TryGetNotification("EnergyIsFull", found));
    EXPECT_GE(log.Count(Platform::Core::ConsoleLevel::Error), 1u);
}

TEST_F(LocalNotificationServiceTest, ANotificationIsScheduledOnlyWhenSwitchedOnAndInTheFuture) {
    struct Case {
        const char* name;
        bool permitted;
        bool enabled;
        TimeSpan delay;
        bool refused;
        bool scheduled;
    };
    // The clock stays at `Now` for every row, so "now" is the boundary: a fire time equal to the
    // clock is already too late, and one second more is enough.
    const Case cases[] = {
        {"a second ahead", true, true, TimeSpan::FromSeconds(1), false, true},
        {"now", true, true, TimeSpan::Zero, false, false},
        {"in the past", true, true, TimeSpan::FromSeconds(-5), false, false},
        {"switched off", true, false, TimeSpan::FromMinutes(10), false, false},
        {"not permitted", false, true, TimeSpan::FromMinutes(10), false, false},
        {"refused by the centre", true, true, TimeSpan::FromMinutes(10), true, false},
    };
    rig.Start();
    for (const auto& c : cases) {
        // Permission is granted while the switch is set and takes the row's value only afterwards.
        // That way "not permitted" has its switch set to on under a granted permission and loses
        // just the permission.
        rig.settings.sdk->notificationsPermitted = true;
        rig.settings.settings->SetAreNotificationsEnabled(c.enabled);
        rig.settings.sdk->notificationsPermitted = c.permitted;
        rig.centre->failSending = c.refused;
        log.Clear();
        const auto before = rig.centre->sent.size();
        const auto id = rig.service->ScheduleNotification("Title", "Message", Now + c.delay, 3, "payload");
        // A positive id is the caller's sign of success; the five rows that schedule nothing must
        // not return one.
        EXPECT_EQ(id > 0, c.scheduled) << c.name;
        // The centre's list grows over the whole loop, so the difference to the size before the
        // call is what belongs to this row.
        EXPECT_EQ(rig.centre->sent.size() - before, c.refused ? 0u : (c.scheduled ? 1u : 0u)) << c.name;
        // A refusal by the centre is logged as an error. Past times, the switch and a missing
        // permission are ordinary outcomes and log none.
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), c.refused ? 1u : 0u) << c.name;
    }
    // Of the six rows only "a second ahead" got through, so entry 0 is that one and fires at
    // 12:00:01.
    ASSERT_EQ(rig.centre->sent.size(), 1u);
    const auto& sent = rig.centre->sent[0];
    EXPECT_EQ(sent.ChannelId, "Default");
    EXPECT_EQ(sent.Content.Title, "Title");
    EXPECT_EQ(sent.Content.Text, "Message");
    EXPECT_EQ(sent.Content.FireTime, Now + TimeSpan::FromSeconds(1));
    EXPECT_EQ(sent.Content.Number, 1) << "the badge argument is not shown";
    EXPECT_TRUE(sent.Content.ShouldAutoCancel);
    EXPECT_EQ(sent.Content.IntentData, "payload");
    EXPECT_EQ(rig.service->NotificationIds(), Ids{sent.Id});
}

TEST_F(LocalNotificationServiceTest, ADefinitionIsScheduledByItsIdAndADelayCountsFromTheGameClock) {
    rig.Start();
    rig.model->SetData({Definition("EnergyIsFull", "Energy")});
    // Moving the clock separates "from the game clock" from "from the rig's start": 60 + 5 minutes
    // gives 65 after `Now`, and 3600 + 10 seconds gives 3610.
    rig.clock->now = Now + TimeSpan::FromHours(1);
    EXPECT_GT(rig.service->ScheduleNotification("EnergyIsFull", TimeSpan::FromMinutes(5)), 0);
    EXPECT_GT(rig.service->ScheduleNotification("Test title", "Test message", TimeSpan::FromSeconds(10)), 0);
    // The set above holds only EnergyIsFull, so this id is unknown: the answer is 0, nothing
    // reaches the centre and the miss is logged once.
    EXPECT_EQ(rig.service->ScheduleNotification("TokenIsFull", Now + TimeSpan::FromDays(1)), 0);
    ASSERT_EQ(rig.centre->sent.size(), 2u);
    EXPECT_EQ(rig.centre->sent[0].Content.Title, "Energy");
    EXPECT_EQ(rig.centre->sent[0].Content.Text, "Energy message");
    EXPECT_EQ(rig.centre->sent[0].Content.FireTime, Now + TimeSpan::FromMinutes(65));
    EXPECT_EQ(rig.centre->sent[1].Content.FireTime, Now + TimeSpan::FromSeconds(3610));
    EXPECT_EQ(log.Count("Failed to get local notification: TokenIsFull"), 1u);
}

TEST_F(LocalNotificationServiceTest, StartingRegistersTheChannelAndDismissesWhatTheLastBackgroundPeriodLeft) {
    // Stands for ids stored by an earlier run, and has to be written before `Start()`.
    // Initialising dismisses them in order and removes the key, so the next start does not dismiss
    // them again.
    rig.settings.storage->SetString(LocalNotificationService::NotificationIdsKey, "[5,6]");
    rig.Start();
    EXPECT_EQ(rig.centre->dismissed, (Ids{5, 6}));
    EXPECT_FALSE(rig.settings.storage->HasKey(LocalNotificationService::NotificationIdsKey));
    ASSERT_TRUE(rig.centre->channels.contains("Default"));
    const auto& channel = rig.centre->channels["Default"];
    EXPECT_EQ(channel.Name, "Default");
    EXPECT_EQ(channel.Description, "Default");
    EXPECT_EQ(static_cast<int>(channel.Importance), 3);
    EXPECT_TRUE(channel.CanShowBadge);
    EXPECT_FALSE(channel.EnableLights || channel.EnableVibration || channel.CanBypassDnd);
    EXPECT_EQ(static_cast<int>(channel.Visibility), 0);

    const auto id = rig.service->ScheduleNotification("Title", "Message", Now + TimeSpan::FromMinutes(1));
    // The centre reports the arrival of this id, and the log line shows that the started service
    // is listening to it.
    rig.centre->Deliver(id);
    EXPECT_TRUE(log.Contains("Received notification: id=" + std::to_string(id) + ", channel=Default"));
}

// Fixes the order on both sides of a background period: subscribers run before the ids are stored
// on a loss, and after the dismissal on a return.
TEST_F(LocalNotificationServiceTest, WhatTheHandlesScheduleOnAFocusLossIsStoredWithItAndDismissedOnTheWayBack) {
    rig.Start();
    std::vector<std::string> order;
    auto handle = rig.service->ApplicationFocusChanged.Subscribe([&](bool focused) {
        order.push_back(focused ? "handle gained" : "handle lost");
        if (!focused) {
            rig.service->ScheduleNotification("Reminder", "Come back", Now + TimeSpan::FromHours(2));
        } else {
            // Records whether the dismissal has already happened when the subscriber hears of the
            // return, which the final order check relies on.
            order.push_back(rig.centre->dismissed.empty() ? "not dismissed yet" : "dismissed before");
        }
    });
    // Scheduled before the loss, so it must come first in the stored list, ahead of the reminder
    // the handle adds.
    const auto earlier =
        rig.service->ScheduleNotification("Earlier", "In the foreground", Now + TimeSpan::FromHours(1));

    Platform::Engine::Application::NotifyFocus(false);
    // If the ids were stored before the subscribers ran, the list would hold just `earlier` and
    // the reminder would not be dismissed on the return.
    const auto stored = rig.settings.storage->Load<Ids>(LocalNotificationService::NotificationIdsKey);
    ASSERT_EQ(stored.size(), 2u) << "the handle's reminder is stored at this very loss";
    EXPECT_EQ(stored[0], earlier);
    EXPECT_TRUE(rig.service->NotificationIds().empty());

    Platform::Engine::Application::NotifyFocus(true);
    EXPECT_EQ(rig.centre->dismissed, stored);
    EXPECT_FALSE(rig.settings.storage->HasKey(LocalNotificationService::NotificationIdsKey));
    EXPECT_EQ(order, (std::vector<std::string>{"handle lost", "handle gained", "dismissed before"}));

    // A period without notifications stores nothing.
    handle.Dispose();
    // With the handle disposed no reminder is scheduled at this loss, and the id list was emptied
    // at the previous one, so there is nothing to write.
    Platform::Engine::Application::NotifyFocus(false);
    EXPECT_FALSE(rig.settings.storage->HasKey(LocalNotificationService::NotificationIdsKey));
    Platform::Engine::Application::NotifyFocus(true);
}

TEST_F(LocalNotificationServiceTest, CancellingForgetsTheIdAndDismissingReachesTheShade) {
    rig.Start();
    const auto first = rig.service->ScheduleNotification("One", "1", Now + TimeSpan::FromMinutes(1));
    const auto second = rig.service->ScheduleNotification("Two", "2", Now + TimeSpan::FromMinutes(2));
    // Cancelling one id both reaches the centre and drops the id from the service's list, leaving
    // `second` as the one held.
    rig.service->CancelNotification(first);
    EXPECT_EQ(rig.centre->cancelled, Ids{first});
    EXPECT_EQ(rig.service->NotificationIds(), Ids{second});
    rig.service->CancelAllNotifications();
    EXPECT_EQ(rig.centre->cancelAllCount, 1);
    EXPECT_TRUE(rig.service->NotificationIds().empty());
    // The service no longer holds this id after cancelling everything, yet the dismissal is still
    // passed on to the centre.
    rig.service->DismissNotification(second);
    rig.service->DismissAllNotifications();
    EXPECT_EQ(rig.centre->dismissed, Ids{second});
    EXPECT_EQ(rig.centre->dismissAllCount, 1);
    // The texts for one notification end in a colon and a space, so they do not match the "all"
    // lines and each count stays at one.
    for (const char* line :
         {"Cancel notification: ", "Cancel all notifications", "Dismiss notification: ", "Dismiss all notifications"}) {
        EXPECT_EQ(log.Count(line), 1u) << line;
    }
}

} // namespace
} // namespace Quillmoor::Fablegrove::LocalNotification::Testing
