#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::LocalNotification {

// One notification the game may schedule, as the shipped definitions hold it.
struct LocalNotification {
    // For a currency reminder the currency's name and "IsFull" (EnergyIsFull).
    std::string Id;
    std::string Title;
    std::string Message;
    // At least this long between two notifications of this kind.
    std::int32_t CooldownMinutes = 0;
    FG_JSON_FIELDS(LocalNotification, FG_FIELD(Id), FG_FIELD(Title), FG_FIELD(Message), FG_FIELD(CooldownMinutes))
};

// The content of the definitions text asset.
struct LocalNotificationConfig {
    std::vector<LocalNotification> Notifications;
    FG_JSON_FIELDS(LocalNotificationConfig, FG_FIELD(Notifications))
};

struct GetLocalNotificationDataResponse {
    std::vector<LocalNotification> Notifications;
    FG_JSON_FIELDS(GetLocalNotificationDataResponse, FG_FIELD(Notifications))
};

} // namespace Quillmoor::Fablegrove::LocalNotification
