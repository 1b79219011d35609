#pragma once

#include "economy/balance/BalanceModel.h"
#include "framework/balance/CurrencyType.h"
#include "flow/localnotification/ALocalNotificationHandle.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/logging/Log.h"
#include "platform/core/DateTime.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::LocalNotification {

// Reminders that a refilling currency is full again. When the game loses focus, each capped, refilling
// currency that is not full gets one reminder for the moment it fills up, but never sooner than the
// definition's cooldown after its previous reminder; when the game comes back they are cancelled, and a
// cancelled reminder that had not fired gives its cooldown back. It sits with the economy because it reads
// the balance.
class CurrencyIsFullNotificationHandle final : public ALocalNotificationHandle {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Balance::BalanceModel, Common::ILocalStorage, CustomTime::API::IGameClock>;

    CurrencyIsFullNotificationHandle(std::shared_ptr<Balance::BalanceModel> balanceModel,
                                     std::shared_ptr<Common::ILocalStorage> localStorage,
                                     std::shared_ptr<CustomTime::API::IGameClock> clock);

    void Initialize() override;
    void Dispose() override;

    // "EnergyIsFull" and the like.
    static std::string NotificationId(Balance::CurrencyType type);
    // "Energy_notificationId": the centre's id of the type's scheduled reminder.
    static std::string NotificationIdKey(Balance::CurrencyType type);
    // "Energy_notificationLastTime": when the type's latest reminder fires, whole seconds since 1970 (UTC).
    static std::string LastTimeKey(Balance::CurrencyType type);

    // On focus loss.
    void ScheduleNotifications();
    // On focus gain, after Initialize, and whenever the definitions change.
    void CancelNotifications();

private:
    // The type's state when it refills up to a cap, else null.
    const Balance::CurrencyState* RemindableState(Balance::CurrencyType type);
    Platform::Core::DateTime LoadLastTime(Balance::CurrencyType type);
    void StoreLastTime(Balance::CurrencyType type, Platform::Core::DateTime time);
    // Runs `step`, logging what it throws: it is called from events.
    template <class F>
    void Guarded(F&& step) const;

    Log _log;
    std::map<Balance::CurrencyType, std::int32_t> _notificationIds;
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    Platform::Core::Subscription _dataChanged;
    Platform::Core::Subscription _focusChanged;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
