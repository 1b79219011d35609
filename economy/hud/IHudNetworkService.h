#pragma once

#include "economy/hud/HudConfig.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Hud {

// Where the HUD configuration comes from; never the game server.
class IHudNetworkService {
public:
    virtual ~IHudNetworkService() = default;
    virtual Platform::Tasks::Task<GetHudConfigResponse>
    GetHudConfigAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Hud
