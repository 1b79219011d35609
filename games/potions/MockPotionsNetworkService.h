#pragma once

#include "flow/network/AMockNetworkService.h"
#include "games/potions/IPotionsNetworkService.h"
#include "games/potions/PotionsConfig.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Potions {

// The potions rules from the text asset set on the potions scene's installer; the only rules source, in
// production too. Every call draws a new run's levels.
class MockPotionsNetworkService final : public Network::AMockConfigOnlyNetworkService<MockPotionsConfig>,
                                        public IPotionsNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IPotionsNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // Fails when the rules did not load or a difficulty step has no candidate levels.
    Platform::Tasks::Task<std::shared_ptr<PotionsConfig>>
    GetPotionsConfig(Platform::Tasks::CancellationToken cancellationToken) override;

private:
    Platform::Tasks::Task<std::shared_ptr<PotionsConfig>>
    GetPotionsConfigCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
};

} // namespace Quillmoor::Fablegrove::Games::Potions
