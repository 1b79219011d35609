/*
 * Lets the service await the definitions as one complete list without knowing what supplies them
 * or whether the answer comes at once.
 */
#pragma once

#include "flow/localnotification/LocalNotification.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::LocalNotification {

// Where the notification definitions come from.
class ILocalNotificationNetworkService {
public:
    virtual ~ILocalNotificationNetworkService() = default;
    virtual Platform::Tasks::Task<GetLocalNotificationDataResponse> GetDataAsync() = 0;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
