/*
 * Schedules a "currency is full" reminder for each rechargeable, capped currency when the
 * application loses focus, and cancels them when it regains focus, at start, or when the
 * notification data changes. Scheduling and cancelling share two stored values per currency: the
 * notification id, which lets a later run cancel the reminder, and the planned fire time, from
 * which the cooldown is counted.
 */
#include "economy/localnotification/CurrencyIsFullNotificationHandle.h"

#include "economy/balance/BalanceExtensions.h"
#include "framework/logging/LogManager.h"
#include "platform/core/TimeSpan.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

namespace Quillmoor::Fablegrove::LocalNotification {

using Balance::CurrencyType;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

CurrencyIsFullNotificationHandle::CurrencyIsFullNotificationHandle(std::shared_ptr<Balance::BalanceModel> balanceModel,
                                                                   std::shared_ptr<Common::ILocalStorage> localStorage,
                                                                   std::shared_ptr<CustomTime::API::IGameClock> clock)
    : _log(LogManager::GetLogger(LogChannels::LocalNotification)), _balanceModel(std::move(balanceModel)),
      _localStorage(std::move(localStorage)), _clock(std::move(clock)) {}

void CurrencyIsFullNotificationHandle::Initialize() {
    ALocalNotificationHandle::Initialize();
    // Guarded logs an error from the cancelling, so it does not reach whoever raised the change.
    _dataChanged = Model()->DataChanged.Subscribe([this] { Guarded([this] { CancelNotifications(); }); });
    _focusChanged = Service()->ApplicationFocusChanged.Subscribe([this](bool focused) {
        if (focused) {
            CancelNotifications();
        } else {
            ScheduleNotifications();
        }
    });
    // Clears reminders left by an earlier run, found through their stored ids.
    Guarded([this] { CancelNotifications(); });
}

// Both handlers capture this, so they are detached before the base is disposed.
void CurrencyIsFullNotificationHandle::Dispose() {
    _dataChanged.Dispose();
    _focusChanged.Dispose();
    ALocalNotificationHandle::Dispose();
}

std::string CurrencyIsFullNotificationHandle::NotificationId(CurrencyType type) {
    return Balance::ToString(type) + "IsFull";
}

std::string CurrencyIsFullNotificationHandle::NotificationIdKey(CurrencyType type) {
    return Balance::ToString(type) + "_notificationId";
}

std::string CurrencyIsFullNotificationHandle::LastTimeKey(CurrencyType type) {
    return Balance::ToString(type) + "_notificationLastTime";
}

// Works in two passes: the first collects the currencies that need a reminder and their fire
// times, the second schedules them in time order so that badges can be numbered.
void CurrencyIsFullNotificationHandle::ScheduleNotifications() {
    struct Reminder {
        CurrencyType type;
        LocalNotification definition;
        DateTime fireTime;
    };
    std::vector<Reminder> reminders;
    for (const auto type : Balance::CurrencyTypes) {
        const auto* state = RemindableState(type);
        if (!state) {
            continue;
        }
        const auto* config = state->GetConfig();
        const auto missing = config->MaxChargeCap() - state->Value();
        if (missing <= 0) {
            continue;
        }
        LocalNotification definition;
        if (!Model()->TryGetNotification(NotificationId(type), definition)) {
            continue;
        }
        // ChargeTime is in milliseconds per missing unit, counted from the last charge: 5 missing
        // units at 120000 ms each make the currency full 10 minutes after it.
        const auto fullTime = state->LastChargeTime() +
                              TimeSpan::FromTicks(missing * config->ChargeTime() * TimeSpan::TicksPerMillisecond);
        const auto earliest =
            LoadLastTime(type) + TimeSpan::FromTicks(definition.CooldownMinutes * TimeSpan::TicksPerMinute);
        // The later of the two times wins. If the currency is full at 10:00 but the last reminder
        // was at 09:30 with a 60-minute cooldown, the reminder fires at 10:30.
        const auto fireTime = std::max(fullTime, earliest);
        // The planned time is stored ahead of firing; CancelNotifications compares it with the
        // clock to tell a pending reminder from a fired one.
        StoreLastTime(type, fireTime);
        reminders.push_back({type, std::move(definition), fireTime});
    }
    // Badges must rise in firing order: of reminders at 12:00 and 09:00, the 09:00 one gets badge
    // 1 and the other 2. Equal times keep the order of CurrencyTypes.
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const Reminder& a, const Reminder& b) { return a.fireTime < b.fireTime; });
    std::int32_t badge = 0;
    for (const auto& reminder : reminders) {
        const auto id = Service()->ScheduleNotification(reminder.definition.Title, reminder.definition.Message,
                                                        reminder.fireTime, ++badge);
        _notificationIds[reminder.type] = id;
        _localStorage->SetInt(NotificationIdKey(reminder.type), id);
    }
}

void CurrencyIsFullNotificationHandle::CancelNotifications() {
    for (const auto type : Balance::CurrencyTypes) {
        if (!RemindableState(type)) {
            continue;
        }
        const auto last = LoadLastTime(type);
        LocalNotification definition;
        // A reminder that has not fired yet gives its cooldown back.
        if (last >= _clock->Now() && Model()->TryGetNotification(NotificationId(type), definition)) {
            // With a 60-minute cooldown, a reminder pending for 10:30 is stored as 09:30, so the
            // next scheduling may use 10:30 again instead of waiting until 11:30.
            StoreLastTime(type, last - TimeSpan::FromTicks(definition.CooldownMinutes * TimeSpan::TicksPerMinute));
        }
        // The id in memory is preferred; after a restart the map is empty and the stored id is
        // used. Zero means there is nothing to cancel.
        const auto inMemory = _notificationIds.find(type);
        const auto id = inMemory != _notificationIds.end() && inMemory->second > 0
                            ? inMemory->second
                            : _localStorage->GetInt(NotificationIdKey(type), 0);
        if (id > 0) {
            Service()->CancelNotification(id);
            _notificationIds.erase(type);
            _localStorage->Delete(NotificationIdKey(type));
        }
    }
}

// A non-null result guarantees a config, charging and a maximum cap, so ScheduleNotifications
// reads the config without checking it.
const Balance::CurrencyState* CurrencyIsFullNotificationHandle::RemindableState(CurrencyType type) {
    const auto* state = _balanceModel->GetCurrencyState(type);
    if (!state || !state->GetConfig() || !Balance::BalanceExtensions::IsChargable(state) ||
        !Balance::BalanceExtensions::HasMaxCap(state)) {
        return nullptr;
    }
    return state;
}

DateTime CurrencyIsFullNotificationHandle::LoadLastTime(CurrencyType type) {
    const auto seconds = _localStorage->GetInt(LastTimeKey(type), 0);
    // A stored 0 means no earlier reminder and gives the default time.
    return seconds == 0 ? DateTime() : DateTime::FromUnixTimeSeconds(seconds);
}

void CurrencyIsFullNotificationHandle::StoreLastTime(CurrencyType type, DateTime time) {
    // A time before 1970 is no reminder (none is stored as 0); the stored number is 32 bits wide.
    const auto seconds =
        std::clamp<std::int64_t>(time.ToUnixTimeSeconds(), 0, std::numeric_limits<std::int32_t>::max());
    // Fractions of a second are lost. A time 3600 seconds before 1970 is stored as 0, and
    // 3000000000 seconds as 2147483647.
    _localStorage->SetInt(LastTimeKey(type), static_cast<std::int32_t>(seconds));
}

// Logs whatever the step throws and returns normally, so a failed cancel does not stop Initialize.
template <class F>
void CurrencyIsFullNotificationHandle::Guarded(F&& step) const {
    try {
        step();
    } catch (...) {
        _log.Exception(std::current_exception());
    }
}

} // namespace Quillmoor::Fablegrove::LocalNotification
