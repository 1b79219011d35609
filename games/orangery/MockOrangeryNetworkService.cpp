/*
 * Serves the rules as if over a network: an outbound wait, a check that there are rules, an
 * inbound wait, then the shared rules object.
 */
#include "games/orangery/MockOrangeryNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<std::shared_ptr<OrangeryConfig>> MockOrangeryNetworkService::GetOrangeryConfig(CancellationToken cancellationToken) {
    return Scope().Start(&MockOrangeryNetworkService::GetOrangeryConfigCoreAsync, this, std::move(cancellationToken));
}

Task<std::shared_ptr<OrangeryConfig>>
MockOrangeryNetworkService::GetOrangeryConfigCoreAsync(CancellationToken cancellationToken) {
    auto outbound = WaitOutboundDelayAsync(cancellationToken);
    co_await outbound;
    // An unset Config and one holding a null pointer both count as not loaded; the failure comes
    // after the outbound wait only.
    if (!Config || !*Config) {
        throw Platform::Core::InvalidOperationException("The orangery rules did not load");
    }
    auto inbound = WaitInboundDelayAsync(cancellationToken);
    co_await inbound;
    co_return *Config;
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
