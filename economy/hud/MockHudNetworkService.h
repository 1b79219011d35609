#pragma once

#include "economy/hud/HudConfig.h"
#include "economy/hud/IHudNetworkService.h"
#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Hud {

// The HUD configuration from its JSON text asset, in production too: the game server has none.
class MockHudNetworkService final : public Network::AMockConfigOnlyNetworkService<HudConfig>,
                                    public IHudNetworkService {
public:
    using Interfaces = Platform::Di::Types<IHudNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // No configuration when the asset was missing or unreadable (the base logged why).
    Platform::Tasks::Task<GetHudConfigResponse>
    GetHudConfigAsync(Platform::Tasks::CancellationToken cancellationToken) override;

private:
    Platform::Tasks::Task<GetHudConfigResponse>
    GetHudConfigCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
};

} // namespace Quillmoor::Fablegrove::Hud
