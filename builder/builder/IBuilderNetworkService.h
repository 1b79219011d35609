/*
 * Declares the builder's server calls as pure virtual asynchronous methods that take a
 * cancellation token and, where there is something to send, a request by value, which an
 * implementation can keep for as long as the call runs.
 */
#pragma once

#include "builder/builder/BuilderResponses.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Builder {

// The builder's resources on the game server.
class IBuilderNetworkService {
public:
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~IBuilderNetworkService() = default;

    virtual Platform::Tasks::Task<GetBuilderDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<ResetBuilderStateResponse>
    ResetStateAsync(ResetBuilderStateRequest request, Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<CompleteBlockResponse>
    CompleteBlockAsync(CompleteBlockRequest request, Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<CollectLocationRewardsResponse>
    CollectLocationRewardsAsync(CollectLocationRewardsRequest request,
                                Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
