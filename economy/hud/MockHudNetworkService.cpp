/*
 * Replies with the configuration held by the base class as a server would, waiting once before the
 * reply is built and once after.
 */
#include "economy/hud/MockHudNetworkService.h"

#include "platform/json/JsonBinding.h"

#include <memory>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Hud::HudConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Hud::GetHudConfigResponse);

namespace Quillmoor::Fablegrove::Hud {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetHudConfigResponse> MockHudNetworkService::GetHudConfigAsync(CancellationToken cancellationToken) {
    return Scope().Start(&MockHudNetworkService::GetHudConfigCoreAsync, this, std::move(cancellationToken));
}

Task<GetHudConfigResponse> MockHudNetworkService::GetHudConfigCoreAsync(CancellationToken cancellationToken) {
    auto outbound = WaitOutboundDelayAsync(cancellationToken);
    co_await outbound;
    GetHudConfigResponse response;
    // The reply gets a copy, so a caller that changes it leaves Config as it was. Without Config
    // the reply still arrives, just with no configuration.
    if (Config) {
        response.HudConfig = std::make_shared<HudConfig>(*Config);
    }
    auto inbound = WaitInboundDelayAsync(cancellationToken);
    co_await inbound;
    co_return response;
}

} // namespace Quillmoor::Fablegrove::Hud
