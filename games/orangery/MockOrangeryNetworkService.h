#pragma once

#include "flow/network/AMockNetworkService.h"
#include "games/orangery/IOrangeryNetworkService.h"
#include "games/orangery/OrangeryConfig.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Orangery {

// The orangery rules from the text asset set on the orangery scene's installer; the only rules source, in
// production too. Every call hands out the same rules object, so a bonus-level run's changes to it last
// for the scene's life.
class MockOrangeryNetworkService final
    : public Network::AMockConfigOnlyNetworkService<std::shared_ptr<OrangeryConfig>>,
      public IOrangeryNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IOrangeryNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // Fails when the rules did not load.
    Platform::Tasks::Task<std::shared_ptr<OrangeryConfig>>
    GetOrangeryConfig(Platform::Tasks::CancellationToken cancellationToken) override;

private:
    Platform::Tasks::Task<std::shared_ptr<OrangeryConfig>>
    GetOrangeryConfigCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
