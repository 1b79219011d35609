#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <string>

namespace Platform::Notifications {

// How loudly a channel's notifications may interrupt; the numbers are the mobile platform's.
enum class ChannelImportance : std::int32_t { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
FG_JSON_ENUM(ChannelImportance, None, Min, Low, Default, High)

// How much of a notification the lock screen shows.
enum class LockScreenVisibility : std::int32_t { Secret = -1, Private = 0, Public = 1 };
FG_JSON_ENUM(LockScreenVisibility, Secret, Private, Public)

// A channel groups the notifications of one kind; a notification is sent on the id of a registered one.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    ChannelImportance Importance = ChannelImportance::Default;
    bool CanShowBadge = true;
    bool EnableLights = false;
    bool EnableVibration = false;
    bool CanBypassDnd = false;
    LockScreenVisibility Visibility = LockScreenVisibility::Private;
    FG_JSON_FIELDS(NotificationChannel, FG_FIELD(Id), FG_FIELD(Name), FG_FIELD(Description), FG_FIELD(Importance),
                   FG_FIELD(CanShowBadge), FG_FIELD(EnableLights), FG_FIELD(EnableVibration), FG_FIELD(CanBypassDnd),
                   FG_FIELD(Visibility))
};

// One notification to show at FireTime (UTC).
struct Notification {
    std::string Title;
    std::string Text;
    Core::DateTime FireTime;
    // The badge count shown with it.
    std::int32_t Number = 0;
    // Removed from the shade when the player taps it.
    bool ShouldAutoCancel = false;
    // Handed back to the game when the player opens the game through it.
    std::string IntentData;
    FG_JSON_FIELDS(Notification, FG_FIELD(Title), FG_FIELD(Text), FG_FIELD(FireTime), FG_FIELD(Number),
                   FG_FIELD(ShouldAutoCancel), FG_FIELD(IntentData))
};

// The device's notification centre: the game schedules notifications there, and the device shows them at
// their time whether the game runs or not. Scheduled notifications are those still waiting for their time,
// displayed ones those shown and not yet removed from the shade. Everything runs on the main thread.
class INotificationCentre {
public:
    virtual ~INotificationCentre() = default;

    // (id, channel id) of a notification that was delivered while the game runs.
    Core::Event<std::int32_t, const std::string&> NotificationReceived;

    // Registering a channel again replaces its settings.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules the notification on a registered channel and returns its id, above 0 and never handed out
    // twice. A channel that was never registered is an invalid-operation error.
    virtual std::int32_t SendNotification(const Notification& notification, const std::string& channelId) = 0;
    // Unknown ids, and ids of notifications already shown, change nothing.
    virtual void CancelScheduledNotification(std::int32_t id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    // Removes a shown notification from the shade.
    virtual void CancelDisplayedNotification(std::int32_t id) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
};

} // namespace Platform::Notifications
