#pragma once

#include "flow/localnotification/LocalNotification.h"
#include "framework/logging/Log.h"
#include "platform/core/Event.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::LocalNotification {

// The notification definitions by id. Empty until the first SetData, so every lookup fails before the
// definitions are loaded.
class LocalNotificationModel {
public:
    LocalNotificationModel();

    // After every SetData.
    Platform::Core::Event<> DataChanged;

    // Replaces the definitions. Of two with the same id the first is kept and the other logged as an error,
    // so a slip in the shipped data costs one notification rather than the loading.
    void SetData(const std::vector<LocalNotification>& notifications);
    // False, with the error "Failed to get local notification: " and the id, for an unknown id.
    bool TryGetNotification(const std::string& id, LocalNotification& notification) const;

private:
    Log _log;
    std::map<std::string, LocalNotification> _mapNotification;
};

} // namespace Quillmoor::Fablegrove::LocalNotification
