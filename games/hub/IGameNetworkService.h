#pragma once

#include "games/hub/GameNetworkRecords.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Games {

// The "games" resource: the catalogue with the player's states, launches, boosters, level completion and
// the debug unlock and reset.
class IGameNetworkService {
public:
    virtual ~IGameNetworkService() = default;

    virtual Platform::Tasks::Task<GetGameDataResponse> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Takes no cancellation token, unlike the other calls, so a caller cannot withdraw a reset
    // through this interface.
    virtual Platform::Tasks::Task<ResetGameStateResponse> ResetStateAsync(ResetGameStateRequest request) = 0;
    virtual Platform::Tasks::Task<LaunchGameResponse> LaunchGameAsync(LaunchGameRequest request,
                                                                      Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Answers with a plain bool where LaunchGameAsync returns a record, so there is no balance or
    // game state to merge from this reply.
    virtual Platform::Tasks::Task<bool> LaunchGameBonusLevelAsync(LaunchGameBonusLevelRequest request,
                                                                  Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<ApplyBoosterResponse> ApplyBoosterAsync(ApplyBoosterRequest request,
                                                                          Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<UnlockGameResponse> UnlockGameAsync(UnlockGameRequest request,
                                                                      Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<CompleteLevelResponse> CompleteLevelAsync(CompleteLevelRequest request,
                                                                            Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Games
