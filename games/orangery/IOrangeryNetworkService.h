/*
 * Gives the orangery its rules through one asynchronous, cancellable call, so callers depend on
 * this interface and not on the source that implements it.
 */
#pragma once

#include "games/orangery/OrangeryConfig.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Orangery {

// Where the orangery rules come from.
class IOrangeryNetworkService {
public:
    virtual ~IOrangeryNetworkService() = default;

    virtual Platform::Tasks::Task<std::shared_ptr<OrangeryConfig>>
    GetOrangeryConfig(Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
