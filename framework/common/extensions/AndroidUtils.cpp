/*
 * Passes the request straight to the platform layer, so whatever it throws reaches the caller.
 */
#include "framework/common/extensions/AndroidUtils.h"

#include "platform/core/SystemSettings.h"

namespace Quillmoor::Fablegrove::Common {

void AndroidUtils::OpenNotificationSettings() {
    Platform::Core::OpenNotificationSettings();
}

} // namespace Quillmoor::Fablegrove::Common
