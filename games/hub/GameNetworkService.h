#pragma once

#include "flow/network/ANetworkService.h"
#include "games/hub/IGameNetworkService.h"
#include "economy/games/IGameScenarioService.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games {

// The games on the game server. Every call is sent again after each failure and its dialog, without limit.
// The catalogue, the states and an unlock's result must come back, so an empty reply to them counts as a
// failed send; the replies to a launch, a booster and a level completion carry only what changed, and an
// empty one changes nothing (it is not sent again, so a launch is never charged twice). A bonus-level launch goes through the board's operation log.
class GameNetworkService final : public Network::ANetworkService, public IGameNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IGameNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<IGameScenarioService>;

    static constexpr const char* GamesPath = "games";
    static constexpr const char* StatesPath = "games/states";
    static constexpr const char* LaunchPath = "games/launch/";
    static constexpr const char* ApplyBoosterPath = "games/apply-booster";
    static constexpr const char* UnlockPath = "games/unlock";
    static constexpr const char* CompleteLevelPath = "games/complete-level";

    explicit GameNetworkService(std::shared_ptr<IGameScenarioService> gameScenarioService);

    // The catalogue, then the states; the second request starts once the first reply arrived.
    Platform::Tasks::Task<GetGameDataResponse> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    // The server has no reset: fails with a not-implemented error.
    Platform::Tasks::Task<ResetGameStateResponse> ResetStateAsync(ResetGameStateRequest request) override;
    // The id is one path segment; an empty id is an argument error and sends nothing.
    Platform::Tasks::Task<LaunchGameResponse> LaunchGameAsync(LaunchGameRequest request,
                                                              Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<bool> LaunchGameBonusLevelAsync(LaunchGameBonusLevelRequest request,
                                                          Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<ApplyBoosterResponse> ApplyBoosterAsync(ApplyBoosterRequest request,
                                                                  Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<UnlockGameResponse> UnlockGameAsync(UnlockGameRequest request,
                                                              Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<CompleteLevelResponse> CompleteLevelAsync(CompleteLevelRequest request,
                                                                    Platform::Tasks::CancellationToken cancellationToken) override;

private:
    Platform::Tasks::Task<GetGameDataResponse> GetDataCoreAsync(Platform::Tasks::CancellationToken cancellationToken);

    std::shared_ptr<IGameScenarioService> _gameScenarioService;
};

} // namespace Quillmoor::Fablegrove::Games
