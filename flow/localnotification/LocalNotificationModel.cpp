/*
 * Keeps the definitions in a map by id, builds a complete new map on each SetData and then tells
 * the listeners. Lookups copy the definition out, so a caller's copy is unaffected by a later
 * SetData.
 */
#include "flow/localnotification/LocalNotificationModel.h"

#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::LocalNotification {

LocalNotificationModel::LocalNotificationModel() : _log(LogManager::GetLogger(LogChannels::LocalNotification)) {}

void LocalNotificationModel::SetData(const std::vector<LocalNotification>& notifications) {
    std::map<std::string, LocalNotification> map;
    for (const auto& notification : notifications) {
        if (!map.emplace(notification.Id, notification).second) {
            std::string message = "Duplicate local notification id, the first one is kept: ";
            message += notification.Id;
            _log.Error(message);
        }
    }
    // Swapped in only when complete and before the event, so listeners that look up an id already
    // find the new definitions.
    _mapNotification = std::move(map);
    DataChanged.Raise();
}

bool LocalNotificationModel::TryGetNotification(const std::string& id, LocalNotification& notification) const {
    const auto found = _mapNotification.find(id);
    if (found == _mapNotification.end()) {
        std::string message = "Failed to get local notification: ";
        message += id;
        _log.Error(message);
        return false;
    }
    // Written on success only; after a failed lookup the caller's object is unchanged.
    notification = found->second;
    return true;
}

} // namespace Quillmoor::Fablegrove::LocalNotification
