/*
 * Non-template helpers behind the mock service templates: the network channel's logger, the
 * simulated delay and the report of an absent configuration asset.
 */
#include "flow/network/AMockNetworkService.h"

#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Waits.h"

namespace Quillmoor::Fablegrove::Network::Detail {

Log MockNetworkLog() {
    return LogManager::GetLogger(LogChannels::Network);
}

Platform::Tasks::Task<> WaitMockDelayAsync(int milliseconds, Platform::Tasks::CancellationToken cancellationToken) {
    // A zero or negative delay never looks at the token, so even an already cancelled caller gets
    // a completed task.
    if (milliseconds <= 0) {
        return Platform::Tasks::CompletedTask();
    }
    return Platform::Tasks::Delay(milliseconds, Platform::Tasks::DelayType::DeltaTime, std::move(cancellationToken));
}

void LogMissingConfigAsset(const Log& log, const std::string& twin) {
    log.Exception(
        std::make_exception_ptr(Platform::Core::InvalidOperationException(twin + " has no configuration text asset")));
}

} // namespace Quillmoor::Fablegrove::Network::Detail
