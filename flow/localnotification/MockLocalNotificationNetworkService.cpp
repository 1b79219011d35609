/*
 * Copies the definitions out of Config into a response and returns it in an already finished task,
 * logging the request and the response.
 */
#include "flow/localnotification/MockLocalNotificationNetworkService.h"

#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::LocalNotification {

Platform::Tasks::Task<GetLocalNotificationDataResponse> MockLocalNotificationNetworkService::GetDataAsync() {
    LogInfo("GetLocalNotificationDataRequest");
    // Must come before Config is read, so that this answer uses the updated definitions.
    TryUpdateConfig();
    GetLocalNotificationDataResponse response;
    if (Config) {
        response.Notifications = Config->Notifications;
    }
    return Platform::Tasks::FromResult(LogInfo(std::move(response)));
}

} // namespace Quillmoor::Fablegrove::LocalNotification
