#pragma once

#include "flow/localnotification/ILocalNotificationNetworkService.h"
#include "flow/localnotification/LocalNotificationChannel.h"
#include "flow/localnotification/LocalNotificationModel.h"
#include "flow/settings/ISettingsService.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/logging/Log.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"
#include "platform/core/TimeSpan.h"
#include "platform/di/Types.h"
#include "platform/notifications/NotificationCentre.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::LocalNotification {

// The game's side of the device's notification centre: registers the channels, schedules, cancels and
// dismisses notifications, and remembers what it scheduled in each foreground period, so that coming back
// to the game takes those notifications off the shade.
class LocalNotificationService final : public Common::AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<LocalNotificationModel, ILocalNotificationNetworkService, Common::ILocalStorage,
                                       Settings::ISettingsService, Platform::Notifications::INotificationCentre,
                                       CustomTime::API::IGameClock>;

    // The ids scheduled in the last foreground period, a JSON list.
    static constexpr const char* NotificationIdsKey = "LocalNotificationIds";

    LocalNotificationService(std::shared_ptr<LocalNotificationModel> model,
                             std::shared_ptr<ILocalNotificationNetworkService> networkService,
                             std::shared_ptr<Common::ILocalStorage> localStorage,
                             std::shared_ptr<Settings::ISettingsService> settingsService,
                             std::shared_ptr<Platform::Notifications::INotificationCentre> centre,
                             std::shared_ptr<CustomTime::API::IGameClock> clock);

    // Every change of the application's focus, for the handles that decide what to schedule. On a gain it
    // comes after the last background period's notifications were dismissed; on a loss before the ids
    // scheduled in the foreground period are stored, so what the handles schedule then is stored with them.
    Platform::Core::Event<bool> ApplicationFocusChanged;

    void Initialize() override;
    void Dispose() override;

    // Loads the definitions into the model; the loading's "Load local notifications".
    Platform::Tasks::Task<> GetDataAsync();

    // The notification centre's id of the scheduled notification, or 0 when nothing was scheduled: the
    // player switched notifications off, the time is not in the future, the id names no definition, or
    // the centre refused it (logged). The badge is not shown.
    std::int32_t ScheduleNotification(const std::string& title, const std::string& message,
                                      Platform::Core::DateTime fireTime, std::int32_t badge = 0,
                                      const std::string& data = {},
                                      LocalNotificationChannel channel = LocalNotificationChannel::Default);
    // `delay` from the game clock's now.
    std::int32_t ScheduleNotification(const std::string& title, const std::string& message,
                                      Platform::Core::TimeSpan delay, std::int32_t badge = 0,
                                      const std::string& data = {},
                                      LocalNotificationChannel channel = LocalNotificationChannel::Default);
    // The title and message of the definition with the id.
    std::int32_t ScheduleNotification(const std::string& id, Platform::Core::DateTime fireTime, std::int32_t badge = 0,
                                      const std::string& data = {},
                                      LocalNotificationChannel channel = LocalNotificationChannel::Default);
    std::int32_t ScheduleNotification(const std::string& id, Platform::Core::TimeSpan delay, std::int32_t badge = 0,
                                      const std::string& data = {},
                                      LocalNotificationChannel channel = LocalNotificationChannel::Default);

    void CancelNotification(std::int32_t notificationId);
    void CancelAllNotifications();
    // Takes a shown notification off the shade.
    void DismissNotification(std::int32_t notificationId);
    void DismissAllNotifications();

    // What was scheduled since the last focus loss.
    const std::vector<std::int32_t>& NotificationIds() const { return _notificationIds; }

private:
    void OnApplicationFocus(bool focused);
    void DismissStoredNotifications();
    void StoreScheduledIds();
    void RegisterChannels();
    Platform::Tasks::Task<> GetDataCoreAsync();

    Log _log;
    std::vector<std::int32_t> _notificationIds;
    std::shared_ptr<LocalNotificationModel> _model;
    std::shared_ptr<ILocalNotificationNetworkService> _networkService;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::shared_ptr<Settings::ISettingsService> _settingsService;
    std::shared_ptr<Platform::Notifications::INotificationCentre> _centre;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    Platform::Core::Subscription _focusChanged;
    Platform::Core::Subscription _received;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
