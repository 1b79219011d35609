#pragma once

#include "platform/json/EnumNames.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::LocalNotification {

// The game's notification channels; a channel's id at the notification centre is its member name.
enum class LocalNotificationChannel : std::int32_t { Default = 0 };
FG_JSON_ENUM(LocalNotificationChannel, Default)

inline constexpr LocalNotificationChannel LocalNotificationChannels[] = {LocalNotificationChannel::Default};

} // namespace Quillmoor::Fablegrove::LocalNotification
