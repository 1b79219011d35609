/*
 * Schedules notifications at the device's centre and tracks their ids through one cycle. Each
 * successful schedule adds an id to _notificationIds; a focus loss moves that list to local
 * storage, and the next focus gain, or the next start of the game, dismisses the stored ids and
 * deletes the key. All four ScheduleNotification overloads end in the one that takes a title, a
 * message and a fire time, where the checks and the call to the centre are. Failures at the centre
 * or in storage during scheduling, start-up and focus changes are logged, not passed on.
 */
#include "flow/localnotification/LocalNotificationService.h"

#include "framework/logging/LogManager.h"
#include "platform/engine/Application.h"
#include "platform/json/EnumNames.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

namespace Quillmoor::Fablegrove::LocalNotification {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

LocalNotificationService::LocalNotificationService(std::shared_ptr<LocalNotificationModel> model,
                                                   std::shared_ptr<ILocalNotificationNetworkService> networkService,
                                                   std::shared_ptr<Common::ILocalStorage> localStorage,
                                                   std::shared_ptr<Settings::ISettingsService> settingsService,
                                                   std::shared_ptr<Platform::Notifications::INotificationCentre> centre,
                                                   std::shared_ptr<CustomTime::API::IGameClock> clock)
    : _log(LogManager::GetLogger(LogChannels::LocalNotification)), _model(std::move(model)),
      _networkService(std::move(networkService)), _localStorage(std::move(localStorage)),
      _settingsService(std::move(settingsService)), _centre(std::move(centre)), _clock(std::move(clock)) {}

void LocalNotificationService::Initialize() {
    AService::Initialize();
    _focusChanged =
        Platform::Engine::Application::FocusChanged().Subscribe([this](bool focused) { OnApplicationFocus(focused); });
    try {
        // Covers the ids stored by an earlier run, for which this run may get no focus gain. It
        // has its own try block, so a failure here does not keep the channels from being
        // registered.
        DismissStoredNotifications();
    } catch (...) {
        _log.Exception(std::current_exception());
    }
    try {
        _received = _centre->NotificationReceived.Subscribe([this](std::int32_t id, const std::string& channel) {
            _log.Info(fmt::format("Received notification: id={0}, channel={1}", id, channel));
        });
        RegisterChannels();
    } catch (...) {
        _log.Exception(std::current_exception());
    }
}

void LocalNotificationService::Dispose() {
    AService::Dispose();
    // Both handlers capture this, so the subscriptions must end before the service goes.
    _focusChanged.Dispose();
    _received.Dispose();
}

Platform::Tasks::Task<> LocalNotificationService::GetDataAsync() {
    return Scope().Start(&LocalNotificationService::GetDataCoreAsync, this);
}

Platform::Tasks::Task<> LocalNotificationService::GetDataCoreAsync() {
    // If this throws, SetData is not reached and the model keeps the definitions it had.
    auto response = co_await _networkService->GetDataAsync();
    _model->SetData(response.Notifications);
}

std::int32_t LocalNotificationService::ScheduleNotification(const std::string& title, const std::string& message,
                                                            DateTime fireTime, std::int32_t, const std::string& data,
                                                            LocalNotificationChannel channel) {
    // A fire time equal to the clock's now is already too late: at 10:00:00, a notification for
    // 10:00:00 returns 0 and one for 10:00:01 goes on to the centre.
    if (!_settingsService->AreNotificationsEnabled() || fireTime <= _clock->Now()) {
        return 0;
    }
    Platform::Notifications::Notification notification;
    notification.Title = title;
    notification.Text = message;
    notification.FireTime = fireTime;
    notification.Number = 1;
    notification.ShouldAutoCancel = true;
    notification.IntentData = data;
    // Must be the same text RegisterChannels uses as the channel's id; both take it from the enum
    // member's name.
    const std::string channelId(Platform::Json::EnumToString(channel));
    try {
        const auto id = _centre->SendNotification(notification, channelId);
        _log.Info(fmt::format("Schedule notification {0} for {1}: title={2}, message={3}, channel={4}", id,
                              fireTime.ToIsoString(), title, message, channelId));
        // Added only once the centre has accepted the notification, so a refused one leaves no id
        // to store or dismiss later.
        _notificationIds.push_back(id);
        return id;
    } catch (...) {
        _log.Exception(std::current_exception());
        return 0;
    }
}

std::int32_t LocalNotificationService::ScheduleNotification(const std::string& title, const std::string& message,
                                                            TimeSpan delay, std::int32_t badge, const std::string& data,
                                                            LocalNotificationChannel channel) {
    // Turns the delay into a fixed time on the game clock: at 10:00:00 a delay of 30 seconds gives
    // 10:00:30. The clock is read again in the check against now, so a delay of zero schedules
    // nothing.
    return ScheduleNotification(title, message, _clock->Now() + delay, badge, data, channel);
}

std::int32_t LocalNotificationService::ScheduleNotification(const std::string& id, DateTime fireTime,
                                                            std::int32_t badge, const std::string& data,
                                                            LocalNotificationChannel channel) {
    LocalNotification definition;
    // The model has already logged the unknown id, so nothing is logged here.
    if (!_model->TryGetNotification(id, definition)) {
        return 0;
    }
    return ScheduleNotification(definition.Title, definition.Message, fireTime, badge, data, channel);
}

std::int32_t LocalNotificationService::ScheduleNotification(const std::string& id, TimeSpan delay, std::int32_t badge,
                                                            const std::string& data, LocalNotificationChannel channel) {
    return ScheduleNotification(id, _clock->Now() + delay, badge, data, channel);
}

void LocalNotificationService::CancelNotification(std::int32_t notificationId) {
    _log.Info(fmt::format("Cancel notification: {0}", notificationId));
    _centre->CancelScheduledNotification(notificationId);
    // Forgotten here so that the next focus loss does not store it. An id from an earlier
    // foreground period is no longer in the list, and erasing it changes nothing.
    std::erase(_notificationIds, notificationId);
}

void LocalNotificationService::CancelAllNotifications() {
    _log.Info("Cancel all notifications");
    _centre->CancelAllScheduledNotifications();
    _notificationIds.clear();
}

void LocalNotificationService::DismissNotification(std::int32_t notificationId) {
    _log.Info(fmt::format("Dismiss notification: {0}", notificationId));
    // Affects only what is already shown. _notificationIds stays as it is, since a notification
    // still waiting to fire is cancelled through CancelNotification.
    _centre->CancelDisplayedNotification(notificationId);
}

void LocalNotificationService::DismissAllNotifications() {
    _log.Info("Dismiss all notifications");
    _centre->CancelAllDisplayedNotifications();
}

void LocalNotificationService::OnApplicationFocus(bool focused) {
    // Guards each step by itself, so a storage failure on a gain still lets the handles hear of
    // the focus change.
    const auto guarded = [this](auto&& step) {
        try {
            step();
        } catch (...) {
            _log.Exception(std::current_exception());
        }
    };
    const auto raise = [this, focused] {
        ApplicationFocusChanged.InvokeSafe([this](const std::exception_ptr& error) { _log.Exception(error); }, focused);
    };
    // The handles schedule on a loss before the ids are stored, and cancel on a gain after the dismissal.
    if (focused) {
        guarded([this] { DismissStoredNotifications(); });
        raise();
    } else {
        raise();
        // If the list holds 7 and a handle schedules 8 during the event above, both 7 and 8 are
        // stored here, and the next gain dismisses both.
        guarded([this] { StoreScheduledIds(); });
    }
}

void LocalNotificationService::DismissStoredNotifications() {
    // A missing key is normal, as on the first run or when nothing was scheduled before the last
    // loss, so it is not an error.
    if (!_localStorage->HasKey(NotificationIdsKey)) {
        return;
    }
    std::vector<std::int32_t> ids;
    try {
        ids = _localStorage->Load<std::vector<std::int32_t>>(NotificationIdsKey);
    } catch (...) {
        // An unreadable list names nothing that could still be dismissed; it goes, so it is not read again.
        _localStorage->Delete(NotificationIdsKey);
        // Passed on for logging; both callers catch it.
        throw;
    }
    for (const auto id : ids) {
        DismissNotification(id);
    }
    // Deleted only after the whole list was dismissed; if a dismissal throws, the key stays and
    // the list is tried again at the next gain or start.
    _localStorage->Delete(NotificationIdsKey);
}

void LocalNotificationService::StoreScheduledIds() {
    if (_notificationIds.empty()) {
        return;
    }
    _localStorage->Store(NotificationIdsKey, _notificationIds);
    // Cleared after the store has succeeded. If storing throws, the ids stay in the list and go
    // with the next focus loss.
    _notificationIds.clear();
}

void LocalNotificationService::RegisterChannels() {
    // Walks the LocalNotificationChannels array, not the enum itself, so a new enum member must be
    // added there too or its channel is not registered.
    for (const auto channel : LocalNotificationChannels) {
        const std::string name(Platform::Json::EnumToString(channel));
        Platform::Notifications::NotificationChannel definition;
        definition.Id = name;
        definition.Name = name;
        definition.Description = name;
        definition.Importance = Platform::Notifications::ChannelImportance::Default;
        definition.CanShowBadge = true;
        definition.EnableLights = false;
        definition.EnableVibration = false;
        definition.CanBypassDnd = false;
        definition.Visibility = Platform::Notifications::LockScreenVisibility::Private;
        _centre->RegisterChannel(definition);
    }
}

} // namespace Quillmoor::Fablegrove::LocalNotification
