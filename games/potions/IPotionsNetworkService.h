#pragma once

#include "games/potions/PotionsConfig.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Potions {

// Where the potions rules come from.
class IPotionsNetworkService {
public:
    virtual ~IPotionsNetworkService() = default;

    // The rules of a new run.
    virtual Platform::Tasks::Task<std::shared_ptr<PotionsConfig>>
    GetPotionsConfig(Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
