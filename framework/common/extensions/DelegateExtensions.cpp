/*
 * Creates the System channel's logger on the first call and returns that same instance afterwards.
 */
#include "framework/common/extensions/DelegateExtensions.h"

#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::Common {

const Log& DelegateExtensions::GetLog() {
    static const Log log = LogManager::GetLogger(LogChannels::System);
    return log;
}

} // namespace Quillmoor::Fablegrove::Common
