#pragma once

#include "economy/balance/BalanceService.h"
#include "economy/hud/IHudService.h"
#include "economy/reward/IRewardService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/apppause/IAppPauseService.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "games/common/IGameContainer.h"
#include "economy/games/IGameBonusLevelService.h"
#include "games/hub/GameModel.h"
#include "games/hub/IGameNetworkService.h"
#include "games/hub/IGameService.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/IDialogHandle.h"
#include "presentation/dialogs/IDialogService.h"
#include "presentation/loadingscreen/ILoadingScreenService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// The mini-game hub. It loads the games data for the loading, launches a game for its price or free as a
// bonus level, and, while a game's scene runs, is that scene's game container: it takes the machine's
// registration (weakly: the scene owns its machine), settles boosters, reports every won level to the
// server and shows the reward or the lost dialog, asks "Continue?" when the game comes back from a pause
// during a game, and forgets the game when the game state is left. It lives in the project context, so it
// outlasts the scenes.
class GameService final : public Fablegrove::Common::AService,
                          public IGameService,
                          public Common::IGameContainer,
                          public IGameBonusLevelService {
public:
    using Interfaces = Platform::Di::Types<IGameService, Common::IGameContainer, Common::IReadOnlyGameContainer,
                                           IGameBonusLevelService,
                                           Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<GameModel, IGameNetworkService, AppPause::IAppPauseService,
                                       Balance::BalanceService, Dialogs::IDialogService, Hud::IHudService,
                                       LoadingScreen::ILoadingScreenService, Orchestration::IOrchestrationService,
                                       Fablegrove::Reward::IRewardService>;

    static constexpr const char* RewardDialogAddress = "GameRewardDialog";
    static constexpr const char* LostDialogAddress = "GameLostDialog";
    static constexpr const char* RetryDialogAddress = "GameRetryDialog";
    static constexpr const char* ContinueQuestion = "Continue?";

    GameService(std::shared_ptr<GameModel> model, std::shared_ptr<IGameNetworkService> networkService,
                std::shared_ptr<AppPause::IAppPauseService> appPauseService,
                std::shared_ptr<Balance::BalanceService> balanceService,
                std::shared_ptr<Dialogs::IDialogService> dialogService, std::shared_ptr<Hud::IHudService> hudService,
                std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
                std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
                std::shared_ptr<Fablegrove::Reward::IRewardService> rewardService);

    void Initialize() override;
    void Dispose() override;

    // IGameService
    std::shared_ptr<const IGame> ActiveGame() const override { return _activeGame; }
    bool IsBonusLevel() const override { return _isBonusLevel; }
    Platform::Tasks::Task<bool> TryLaunchGameAsync(std::shared_ptr<const IGame> game) override;

    // IGameContainer
    // Replaces an earlier machine and drops its level subscription.
    void RegisterGameMachine(std::shared_ptr<Common::IGameMachine> gameMachine) override;
    void CompleteLevel(bool win, std::int32_t level, std::function<void()> callback = {}) override;
    // A win is reported to the server, its reward adopted under a hold of the HUD and shown in the reward
    // dialog (none for an empty reward); then LevelCompleted. A loss shows the lost dialog. Without a
    // machine or a game the completion is logged and skipped.
    Platform::Tasks::Task<> CompleteLevelAsync(bool win, std::int32_t level) override;
    std::shared_ptr<Common::IReadOnlyGameMachine> GameMachine() const override { return _gameMachine.lock(); }
    void TryApplyBooster(std::shared_ptr<Common::IGameBooster> booster, std::function<void(bool)> callback = {}) override;
    // Free while the booster's free count is above 0 (no price check, no server); otherwise its positive
    // price is checked against the balance and charged by the server. Refused without a machine.
    Platform::Tasks::Task<bool> TryApplyBoosterAsync(std::shared_ptr<Common::IGameBooster> booster) override;

    // The loading's "Load games": the catalogue and the states into the model; a failure fails the load.
    Platform::Tasks::Task<> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken);
    // The board's use of a bonus-level item (the item id is the game id): free, under the loading screen,
    // through the board's operation log; the board fires LoadGame on true.
    Platform::Tasks::Task<bool> TryLaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex,
                                                             std::string itemId) override;
    // The game state is left: the machine exits and is forgotten with the game.
    void ExitGame();
    // The debug panel's unlock: the server's answer goes to the model.
    Platform::Tasks::Task<> UnlockGameAsync(std::string gameId, bool isUnlocked, std::int64_t tempUnlockMinutes,
                                            std::int32_t tempUnlockTries,
                                            Platform::Tasks::CancellationToken cancellationToken);
    // The debug panel's reset of the active game (every game outside a game); the real server has none.
    Platform::Tasks::Task<> ResetStateAsync();

    // The dialog the hub waits on (reward, lost or "Continue?"), null otherwise.
    const std::shared_ptr<Dialogs::IDialogHandle>& ActiveDialog() const { return _activeDialog; }

private:
    Platform::Tasks::Task<> GetDataCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<bool> LaunchCoreAsync(std::shared_ptr<const IGame> game);
    Platform::Tasks::Task<bool> LaunchBonusLevelCoreAsync(std::shared_ptr<const IGame> game, std::int32_t cellIndex,
                                                          std::string itemId);
    Platform::Tasks::Task<bool> ApplyBoosterCoreAsync(std::shared_ptr<Common::IGameBooster> booster);
    Platform::Tasks::Task<> WinLevelAsync(std::shared_ptr<const IGame> game, std::int32_t level, bool isMaxLevel);
    Platform::Tasks::Task<> LoseLevelAsync(std::int32_t level);
    Platform::Tasks::Task<> AskToContinueAsync();
    Platform::Tasks::Task<> CompleteLevelThenAsync(bool win, std::int32_t level, std::function<void()> callback);
    Platform::Tasks::Task<> ApplyBoosterThenAsync(std::shared_ptr<Common::IGameBooster> booster,
                                                  std::function<void(bool)> callback);
    Platform::Tasks::Task<> UnlockCoreAsync(UnlockGameRequest request, Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ResetCoreAsync();
    // Keeps the dialog as the active one until it is gone (or the service ends), then clears it.
    Platform::Tasks::Task<> AwaitDialogAsync(std::shared_ptr<Dialogs::IDialogHandle> handle);

    void OnAppPaused(bool paused);
    void OnLevelLoaded(std::int32_t level);
    // False, with "Failed to launch game with empty asset: <id>" and "CasualLoadFailed", for a game without a scene.
    bool ValidateGameAsset(const IGame& game);
    void StartRun(std::shared_ptr<const IGame> game, bool isBonusLevel);
    void SendEvent(const char* name, const Analytics::AnalyticsProperties& properties) const;
    Analytics::AnalyticsProperties CasualProperties(const IGame& game) const;

    Fablegrove::Log _log;
    std::shared_ptr<GameModel> _model;
    std::shared_ptr<IGameNetworkService> _networkService;
    std::shared_ptr<AppPause::IAppPauseService> _appPauseService;
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Hud::IHudService> _hudService;
    std::shared_ptr<LoadingScreen::ILoadingScreenService> _loadingScreenService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    std::shared_ptr<Fablegrove::Reward::IRewardService> _rewardService;

    std::shared_ptr<const IGame> _activeGame;
    bool _isBonusLevel = false;
    // The scene owns its machine: a machine whose scene is gone reads as none.
    std::weak_ptr<Common::IGameMachine> _gameMachine;
    Platform::Core::Subscription _levelLoaded;
    std::shared_ptr<Dialogs::IDialogHandle> _activeDialog;
    // A paid launch is waiting for the server; a second one is refused meanwhile.
    bool _isLaunching = false;
    Platform::Core::Subscription _appPaused;
};

} // namespace Quillmoor::Fablegrove::Games
