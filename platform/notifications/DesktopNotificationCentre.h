#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Subscription.h"
#include "platform/json/Json.h"
#include "platform/notifications/NotificationCentre.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Notifications {

// A notification the centre holds, with its id and channel.
struct HeldNotification {
    std::int32_t Id = 0;
    std::string ChannelId;
    Notification Content;
    FG_JSON_FIELDS(HeldNotification, FG_FIELD(Id), FG_FIELD(ChannelId), FG_FIELD(Content))
};

struct DesktopNotificationOptions {
    // Without a path: FileName in the data folder.
    std::optional<std::filesystem::path> FilePath;
    // Shown as the sender of the desktop notifications; none when empty.
    std::string ApplicationName;
    // The desktop's notification program, looked up on PATH.
    std::string NotifyProgram = "notify-send";
    // UTC now; the device clock when unset.
    std::function<Core::DateTime()> Clock;
};

// The notification centre on the desktop. The scheduled and the shown notifications, and the next id, are
// kept in a file in the data folder, rewritten atomically at every change, so they outlast the game as
// they would on a phone. Every call is written to the console. Each frame, the notifications whose time
// has come (those that came while the game was closed at its next start) are moved to the shown ones,
// shown on the desktop through the notification program where there is one, and reported through
// NotificationReceived. The program gets the texts as arguments of their own and is never started
// through a shell. The desktop gives no way to take a shown notification back, so dismissing one only
// forgets it.
class DesktopNotificationCentre final : public INotificationCentre {
public:
    static constexpr const char* FileName = "notifications.json";
    static constexpr const char* LogPrefix = "[Notifications] ";

    explicit DesktopNotificationCentre(DesktopNotificationOptions options = {});
    DesktopNotificationCentre(const DesktopNotificationCentre&) = delete;
    DesktopNotificationCentre& operator=(const DesktopNotificationCentre&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    std::int32_t SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelScheduledNotification(std::int32_t id) override;
    void CancelAllScheduledNotifications() override;
    void CancelDisplayedNotification(std::int32_t id) override;
    void CancelAllDisplayedNotifications() override;

    // Shows every scheduled notification whose time has come, earliest first; each frame calls it.
    void DeliverDue();

    const std::vector<HeldNotification>& Scheduled() const { return _file.Scheduled; }
    const std::vector<HeldNotification>& Displayed() const { return _file.Displayed; }
    const std::filesystem::path& FilePath() const { return _path; }

    // What the notification program is started with for one notification.
    std::vector<std::string> NotifyArguments(const Notification& notification) const;

private:
    struct File {
        std::int32_t NextId = 1;
        std::vector<HeldNotification> Scheduled;
        std::vector<HeldNotification> Displayed;
        FG_JSON_FIELDS(File, FG_FIELD(NextId), FG_FIELD(Scheduled), FG_FIELD(Displayed))
    };

    Core::DateTime Now() const;
    void Load();
    void Save();
    void Show(const HeldNotification& notification);
    // Removes from one of the lists, saving and writing `what` when something went.
    void Forget(std::vector<HeldNotification>& list, std::int32_t id, const char* what);
    void ForgetAll(std::vector<HeldNotification>& list, const char* what, const char* kind);

    DesktopNotificationOptions _options;
    std::filesystem::path _path;
    File _file;
    std::map<std::string, NotificationChannel> _channels;
    bool _reportedMissingProgram = false;
    Core::Subscription _frame;
};

} // namespace Platform::Notifications
