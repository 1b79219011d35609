#pragma once

#include "economy/balance/BalanceModel.h"
#include "flow/network/AMockNetworkService.h"
#include "framework/customtime/API/IGameClock.h"
#include "games/hub/GameRecords.h"
#include "games/hub/IGameNetworkService.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// The games without the server: the catalogue from a JSON text asset, the player's states in a local
// state file, and balances computed from the local balance (the balance itself is not changed; the hub
// merges the reply's balance as it would the server's). Replies are copies, so what the hub does with
// them never reaches the catalogue or the state. Every call answers at once.
class MockGameNetworkService final : public Network::AMockNetworkService<GamesState, GamesConfig>,
                                     public IGameNetworkService {
    using Base = Network::AMockNetworkService<GamesState, GamesConfig>;

public:
    using Interfaces =
        Platform::Di::Types<IGameNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Balance::BalanceModel, CustomTime::API::IGameClock>;

    MockGameNetworkService(std::shared_ptr<Balance::BalanceModel> balanceModel,
                           std::shared_ptr<const CustomTime::API::IGameClock> clock);

    void Initialize() override;

    Platform::Tasks::Task<GetGameDataResponse> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    // No id or an empty one resets every game; an id resets only that game.
    Platform::Tasks::Task<ResetGameStateResponse> ResetStateAsync(ResetGameStateRequest request) override;
    // Charges the launch price and uses up one try of a game unlocked only by tries; a game without a
    // positive price is refused (a reply without balance and state).
    Platform::Tasks::Task<LaunchGameResponse> LaunchGameAsync(LaunchGameRequest request,
                                                              Platform::Tasks::CancellationToken cancellationToken) override;
    // There is no board operation log offline: fails with a not-implemented error.
    Platform::Tasks::Task<bool> LaunchGameBonusLevelAsync(LaunchGameBonusLevelRequest request,
                                                          Platform::Tasks::CancellationToken cancellationToken) override;
    // Charges the price; a price of 0 or less is refused (a reply without balance).
    Platform::Tasks::Task<ApplyBoosterResponse> ApplyBoosterAsync(ApplyBoosterRequest request,
                                                                  Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<UnlockGameResponse> UnlockGameAsync(UnlockGameRequest request,
                                                              Platform::Tasks::CancellationToken cancellationToken) override;
    // Credits the win reward's currencies; its items and unlocks are not granted.
    Platform::Tasks::Task<CompleteLevelResponse> CompleteLevelAsync(CompleteLevelRequest request,
                                                                    Platform::Tasks::CancellationToken cancellationToken) override;

private:
    // Opens a game for some minutes (above 0) and sets its tries (0 or more) and its permanent flag, then
    // saves; a game that is already unlocked for good is left as it is, with a warning.
    GameState UnlockGame(const std::string& gameId, bool isUnlocked, std::int64_t tempUnlockMinutes,
                         std::int32_t tempUnlockTries);
    // The catalogue's game, or null with the error "<failure><id>".
    std::shared_ptr<Game> FindGame(const std::string& gameId, const char* failure) const;
    GamesConfig CopyConfig() const;
    GamesState& EnsureState();

    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<const CustomTime::API::IGameClock> _clock;
};

} // namespace Quillmoor::Fablegrove::Games
