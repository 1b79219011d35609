/*
 * Runs a mini-game from launch to exit: it asks the server, applies the reply to the model and
 * balance, and shows the dialogs in between. Public calls check their arguments and then start a
 * Core or similar coroutine in the service's scope. A launch goes through StartRun, which sets the
 * active game; the game's scene then registers its machine, and boosters and level results need
 * that machine until ExitGame clears both. Dialogs are tracked in _activeDialog by
 * AwaitDialogAsync, so that returning from a pause does not put a question on top of one.
 */
#include "games/hub/GameService.h"

#include "economy/hud/HudSyncHold.h"
#include "economy/reward/RewardAnalytics.h"
#include "economy/reward/RewardExtensions.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/logging/LogManager.h"
#include "games/hub/GameLostDialogView.h"
#include "games/hub/GameRewardDialogView.h"
#include "platform/core/TypeName.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"
#include "presentation/dialogs/DialogWaits.h"

#include <utility>

namespace Quillmoor::Fablegrove::Games {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

namespace {

// A positive price, or none.
const Balance::CurrencyValue* PositivePrice(const std::optional<Balance::CurrencyValue>& price) {
    // The pointer leads into the caller's optional and is valid only as long as that optional
    // lives. A price of zero or less counts as no price.
    return price && price->Value() > 0 ? &*price : nullptr;
}

// "UndoBooster" for a booster nested in its game's service: the booster's own class, without its scopes.
std::string BoosterName(const Common::IGameBooster& booster) {
    return Platform::Core::ShortTypeName(Platform::Core::TypeName(typeid(booster)));
}

} // namespace

GameService::GameService(std::shared_ptr<GameModel> model, std::shared_ptr<IGameNetworkService> networkService,
                         std::shared_ptr<AppPause::IAppPauseService> appPauseService,
                         std::shared_ptr<Balance::BalanceService> balanceService,
                         std::shared_ptr<Dialogs::IDialogService> dialogService,
                         std::shared_ptr<Hud::IHudService> hudService,
                         std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
                         std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
                         std::shared_ptr<Fablegrove::Reward::IRewardService> rewardService)
    : _log(LogManager::GetLogger(LogChannels::Game)), _model(std::move(model)),
      _networkService(std::move(networkService)), _appPauseService(std::move(appPauseService)),
      _balanceService(std::move(balanceService)), _dialogService(std::move(dialogService)),
      _hudService(std::move(hudService)), _loadingScreenService(std::move(loadingScreenService)),
      _orchestrationService(std::move(orchestrationService)), _rewardService(std::move(rewardService)) {}

void GameService::Initialize() {
    AService::Initialize();
    // The handler captures this, so Dispose ends the subscription before the base class is
    // disposed.
    _appPaused = _appPauseService->AppPaused.Subscribe([this](bool paused) { OnAppPaused(paused); });
}

void GameService::Dispose() {
    _appPaused.Dispose();
    _levelLoaded.Dispose();
    AService::Dispose();
}

Task<> GameService::GetDataAsync(CancellationToken cancellationToken) {
    return Scope().Start(&GameService::GetDataCoreAsync, this, std::move(cancellationToken));
}

Task<> GameService::GetDataCoreAsync(CancellationToken cancellationToken) {
    auto request = _networkService->GetDataAsync(std::move(cancellationToken));
    const auto data = co_await request;
    _model->SetData(data.Config, data.State);
}

bool GameService::ValidateGameAsset(const IGame& game) {
    if (!game.GameAsset().empty()) {
        return true;
    }
    // An empty asset is reported twice, to the log and as an analytics event, since the caller
    // gets no more than false.
    _log.Error("Failed to launch game with empty asset: " + game.Id());
    auto properties = CasualProperties(game);
    properties.insert_or_assign(AnalyticsDataKeys::Error, AnalyticsValue("EmptyAsset"));
    SendEvent(AnalyticsEventNames::CasualLoadFailed, properties);
    return false;
}

// The checks run from the cheapest to the one that depends on other launches, and each refusal is
// an already completed task with false. No request is sent until all of them have passed.
Task<bool> GameService::TryLaunchGameAsync(std::shared_ptr<const IGame> game) {
    if (!game) {
        _log.Error("Failed to launch game: none was given");
        return Platform::Tasks::FromResult(false);
    }
    if (game->IsLocked()) {
        _log.Error("Failed to launch locked game: " + game->Id());
        return Platform::Tasks::FromResult(false);
    }
    if (!ValidateGameAsset(*game)) {
        return Platform::Tasks::FromResult(false);
    }
    const auto* price = PositivePrice(game->LaunchPrice());
    // A missing or zero price refuses the launch just as too small a balance does.
    if (!price || !_balanceService->ValidateEnoughCurrency(*price)) {
        return Platform::Tasks::FromResult(false);
    }
    if (_isLaunching) {
        _log.Error("Failed to launch game " + game->Id() + ": another launch is waiting for the server");
        return Platform::Tasks::FromResult(false);
    }
    return Scope().Start(&GameService::LaunchCoreAsync, this, std::move(game));
}

Task<bool> GameService::LaunchCoreAsync(std::shared_ptr<const IGame> game) {
    _isLaunching = true;
    auto properties = CasualProperties(*game);
    // The price can be dereferenced here because TryLaunchGameAsync starts this coroutine only for
    // a game with a positive one.
    Fablegrove::Reward::RewardAnalytics::AddToAnalyticsAsPaid(properties, *game->LaunchPrice());
    SendEvent(AnalyticsEventNames::CasualPlayPressed, properties);
    auto request = _networkService->LaunchGameAsync(LaunchGameRequest{game->Id()}, CancelWithService());
    const auto reply = co_await Outcome(request);
    // Cleared before ThrowIfFailed, otherwise a failed request would leave the flag up and every
    // later launch would be refused.
    _isLaunching = false;
    reply.ThrowIfFailed();
    const auto& response = reply.Value();
    // Both parts of the reply are optional, and an absent one leaves the local state as it is.
    // They are applied before StartRun, so the run begins with the new unlock state and balance.
    if (response.Game) {
        _model->UpdateGameState(game->Id(), response.Game->IsUnlocked, response.Game->TempUnlockEndTime,
                                response.Game->TempUnlockTries);
    }
    if (response.Balance) {
        _balanceService->UpdateBalanceState(*response.Balance);
    }
    StartRun(game, false);
    co_return true;
}

// A bonus level needs a game known to the model and a non-empty asset. Neither the lock nor the
// price is looked at, and the balance is not touched here.
Task<bool> GameService::TryLaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex, std::string itemId) {
    const std::shared_ptr<const IGame> game = _model->TryGetGame(gameId);
    if (!game || !ValidateGameAsset(*game)) {
        return Platform::Tasks::FromResult(false);
    }
    return Scope().Start(&GameService::LaunchBonusLevelCoreAsync, this, game, cellIndex, std::move(itemId));
}

Task<bool> GameService::LaunchBonusLevelCoreAsync(std::shared_ptr<const IGame> game, std::int32_t cellIndex,
                                                  std::string itemId) {
    _loadingScreenService->Show(LoadingScreen::LoadingScreenType::Default);
    auto launch = Platform::Tasks::Try(&IGameNetworkService::LaunchGameBonusLevelAsync, _networkService.get(),
                                       LaunchGameBonusLevelRequest{game->Id(), cellIndex, std::move(itemId)},
                                       CancelWithService());
    const auto launched = co_await Outcome(launch);
    // The loading screen goes on every way out, a failure included.
    _loadingScreenService->Hide();
    launched.ThrowIfFailed();
    if (!launched.Value()) {
        co_return false;
    }
    // The flag set by true is what later makes WinLevelAsync report the level and work out its
    // reward as a bonus one.
    StartRun(game, true);
    co_return true;
}

void GameService::StartRun(std::shared_ptr<const IGame> game, bool isBonusLevel) {
    // The id goes into the shared analytics stats before game is moved from on the next line.
    // ExitGame takes it out again.
    AnalyticsService()->Stats().insert_or_assign(AnalyticsDataKeys::Casual, AnalyticsValue(game->Id()));
    _activeGame = std::move(game);
    _isBonusLevel = isBonusLevel;
}

void GameService::RegisterGameMachine(std::shared_ptr<Common::IGameMachine> gameMachine) {
    // The subscription to the previous machine ends first, so OnLevelLoaded hears from one machine
    // at a time. Passing null just unregisters, and GameRegistered is raised in that case too.
    _levelLoaded.Dispose();
    // Held weakly: the service does not keep the game alive, and each use has to lock the pointer
    // and handle a machine that has gone.
    _gameMachine = gameMachine;
    if (gameMachine) {
        _levelLoaded = gameMachine->LevelLoaded.Subscribe([this](std::int32_t level) { OnLevelLoaded(level); });
    }
    GameRegistered.Raise();
}

void GameService::OnLevelLoaded(std::int32_t level) {
    if (_activeGame) {
        auto properties = CasualProperties(*_activeGame);
        properties.insert_or_assign(AnalyticsDataKeys::Level, AnalyticsValue(level));
        SendEvent(AnalyticsEventNames::CasualLevelTried, properties);
    }
    // The level is recorded in the stats even with no active game; only the event above needs one.
    AnalyticsService()->Stats().insert_or_assign(AnalyticsDataKeys::Level, AnalyticsValue(level));
}

void GameService::TryApplyBooster(std::shared_ptr<Common::IGameBooster> booster, std::function<void(bool)> callback) {
    Scope().Start(&GameService::ApplyBoosterThenAsync, this, std::move(booster), std::move(callback)).Forget(_log);
}

Task<> GameService::ApplyBoosterThenAsync(std::shared_ptr<Common::IGameBooster> booster,
                                          std::function<void(bool)> callback) {
    auto apply = TryApplyBoosterAsync(std::move(booster));
    // If applying fails with an exception, it leaves from here to the log and the callback is not
    // called. A refusal does reach the callback, as false.
    const bool applied = co_await apply;
    if (callback) {
        callback(applied);
    }
}

Task<bool> GameService::TryApplyBoosterAsync(std::shared_ptr<Common::IGameBooster> booster) {
    if (!booster) {
        _log.Error("Failed to apply booster: none was given");
        return Platform::Tasks::FromResult(false);
    }
    if (!_gameMachine.lock()) {
        _log.Error("Failed to apply booster " + BoosterName(*booster) + ": no game is registered");
        return Platform::Tasks::FromResult(false);
    }
    return Scope().Start(&GameService::ApplyBoosterCoreAsync, this, std::move(booster));
}

Task<bool> GameService::ApplyBoosterCoreAsync(std::shared_ptr<Common::IGameBooster> booster) {
    // Read once, before the booster is applied, so the event's FreeLeft counts this use as still
    // available: with 2 free uses the event says 2.
    const auto freeCount = booster->FreeCount();
    AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::Casual, AnalyticsValue(_activeGame ? _activeGame->Id() : ""));
    properties.insert_or_assign(AnalyticsDataKeys::Booster, AnalyticsValue(BoosterName(*booster)));
    properties.insert_or_assign(AnalyticsDataKeys::FreeLeft, AnalyticsValue(freeCount));
    properties.insert_or_assign(AnalyticsDataKeys::Level, AnalyticsValue());
    // Free uses skip the server. With a count of 2 the code goes straight to the machine; with 0
    // and a price of 50 the balance must cover 50 and the server must answer first.
    if (freeCount <= 0) {
        // Kept in a local because paid points into it and is still needed when the request is
        // built.
        const auto price = booster->Price();
        const auto* paid = PositivePrice(price);
        if (!paid || !_balanceService->ValidateEnoughCurrency(*paid)) {
            co_return false;
        }
        Fablegrove::Reward::RewardAnalytics::AddToAnalyticsAsPaid(properties, *paid);
        auto request = _networkService->ApplyBoosterAsync(ApplyBoosterRequest{*paid}, CancelWithService());
        const auto reply = co_await request;
        if (reply.Balance) {
            _balanceService->UpdateBalanceState(*reply.Balance);
        }
    }
    // The scene may have gone while the server answered.
    const auto machine = _gameMachine.lock();
    if (!machine) {
        _log.Error("Failed to apply booster " + BoosterName(*booster) + ": the game is gone");
        co_return false;
    }
    // Sent once the machine is known to be there, so a booster that could not be applied is not
    // reported as used.
    SendEvent(AnalyticsEventNames::CasualBoosterUsed, properties);
    machine->ApplyBooster(booster);
    co_return true;
}

void GameService::CompleteLevel(bool win, std::int32_t level, std::function<void()> callback) {
    Scope().Start(&GameService::CompleteLevelThenAsync, this, win, level, std::move(callback)).Forget(_log);
}

Task<> GameService::CompleteLevelThenAsync(bool win, std::int32_t level, std::function<void()> callback) {
    auto complete = CompleteLevelAsync(win, level);
    // The callback waits for the whole completion, dialogs included. It also runs after the early
    // return for a missing game, but not when the completion throws.
    co_await complete;
    if (callback) {
        callback();
    }
}

Task<> GameService::CompleteLevelAsync(bool win, std::int32_t level) {
    const auto machine = _gameMachine.lock();
    if (!machine || !_activeGame) {
        std::string message = "Failed to complete level ";
        message += std::to_string(level);
        // A missing machine is named first; if the machine is there, it must be the active game
        // that is absent.
        message += machine ? ": no game is active" : ": no game is registered";
        _log.Error(message);
        return Platform::Tasks::CompletedTask();
    }
    if (!win) {
        return Scope().Start(&GameService::LoseLevelAsync, this, level);
    }
    // The game and the answer of IsMaxLevel are taken now and passed by value, so the win is
    // finished for this game even if ExitGame resets _activeGame during the wait.
    return Scope().Start(&GameService::WinLevelAsync, this, _activeGame, level, machine->IsMaxLevel(level));
}

Task<> GameService::WinLevelAsync(std::shared_ptr<const IGame> game, std::int32_t level, bool isMaxLevel) {
    auto request = _networkService->CompleteLevelAsync(CompleteLevelRequest{game->Id(), level, _isBonusLevel, isMaxLevel},
                                                       CancelWithService());
    // A failed request throws here, before any reward is collected, any event is sent or any
    // dialog is shown.
    const auto reply = co_await request;
    // The reward shown and reported is worked out from the game's own data, while the reply is
    // what CollectRewards receives below.
    const auto reward =
        std::make_shared<const Fablegrove::Reward::RewardData>(game->GetWinReward(level, _isBonusLevel, isMaxLevel));
    auto properties = CasualProperties(*game);
    properties.insert_or_assign(AnalyticsDataKeys::Level, AnalyticsValue(level));
    Fablegrove::Reward::RewardAnalytics::AddToAnalytics(properties, *reward);
    SendEvent(AnalyticsEventNames::CasualLevelCompleted, properties);
    {
        // Held from before the balance changes until the dialog has flown it in, on every way out.
        Hud::HudSyncHold hold(_hudService);
        _rewardService->CollectRewards(reply);
        // An empty reward brings no dialog. That case, and a dialog that could not be shown, still
        // go on to LevelCompleted, so the game is not left waiting.
        if (Fablegrove::Reward::RewardExtensions::Exists(reward.get())) {
            auto handle = _dialogService->ShowDialog<GameRewardDialogView>(GameRewardDialogData{level, reward});
            if (!handle) {
                _log.Error("Failed to show the game reward dialog");
            } else {
                auto shown = AwaitDialogAsync(std::move(handle));
                co_await shown;
            }
        }
    }
    // Raised after the block above, so listeners run once the dialog has gone and the hold on the
    // display has been released.
    LevelCompleted.Raise();
}

Task<> GameService::LoseLevelAsync(std::int32_t level) {
    // CompleteLevelAsync has checked that a game is active before it starts this coroutine.
    auto properties = CasualProperties(*_activeGame);
    properties.insert_or_assign(AnalyticsDataKeys::Level, AnalyticsValue(level));
    SendEvent(AnalyticsEventNames::CasualLevelFailed, properties);
    auto handle = _dialogService->ShowDialog<GameLostDialogView>();
    if (!handle) {
        _log.Error("Failed to show the game lost dialog");
        co_return;
    }
    auto shown = AwaitDialogAsync(std::move(handle));
    co_await shown;
}

Task<> GameService::AwaitDialogAsync(std::shared_ptr<Dialogs::IDialogHandle> handle) {
    // From here until the dialog is disposed or the service is cancelled, OnAppPaused sees a
    // dialog and stays quiet.
    _activeDialog = handle;
    auto disposed = Dialogs::WaitForDisposeOrCancelAsync(handle, CancelWithService());
    const auto outcome = co_await Outcome(disposed);
    // Another dialog may have taken the slot during the wait, so only this call's own handle is
    // cleared. A failure is held back in the outcome until then, because a handle left behind
    // would suppress the question after every later pause.
    if (_activeDialog == handle) {
        _activeDialog.reset();
    }
    outcome.ThrowIfFailed();
}

void GameService::OnAppPaused(bool paused) {
    // The question is asked on the way back, not on the way out: paused true returns here, and the
    // following false goes on if a game is active and no dialog is tracked. An open question is
    // tracked as well, so a second pause does not stack another.
    if (paused || !_activeGame || _activeDialog) {
        return;
    }
    Scope().Start(&GameService::AskToContinueAsync, this).Forget(_log);
}

Task<> GameService::AskToContinueAsync() {
    // The callback runs for the answer that leaves the game; the other one just closes the dialog
    // and play goes on.
    auto handle = _dialogService->ShowYesNoDialog(ContinueQuestion, std::nullopt, std::nullopt, {}, [this] {
        AnalyticsProperties properties;
        properties.insert_or_assign(AnalyticsDataKeys::Casual, AnalyticsValue());
        SendEvent(AnalyticsEventNames::CasualExitedAfterPause, properties);
        _orchestrationService->LoadMeta();
    });
    if (!handle) {
        co_return;
    }
    auto shown = AwaitDialogAsync(std::move(handle));
    co_await shown;
}

void GameService::ExitGame() {
    // Unsubscribed before Exit, so a level event raised while the machine shuts down cannot put
    // the level back into the stats erased below.
    _levelLoaded.Dispose();
    if (const auto machine = _gameMachine.lock()) {
        machine->Exit();
    }
    _gameMachine.reset();
    AnalyticsService()->Stats().erase(AnalyticsDataKeys::Casual);
    AnalyticsService()->Stats().erase(AnalyticsDataKeys::Level);
    _activeGame.reset();
    // Reset with the game, so a later run does not inherit the bonus rules.
    _isBonusLevel = false;
}

Task<> GameService::UnlockGameAsync(std::string gameId, bool isUnlocked, std::int64_t tempUnlockMinutes,
                                    std::int32_t tempUnlockTries, CancellationToken cancellationToken) {
    return Scope().Start(&GameService::UnlockCoreAsync, this,
                         UnlockGameRequest{std::move(gameId), isUnlocked, tempUnlockMinutes, tempUnlockTries},
                         std::move(cancellationToken));
}

Task<> GameService::UnlockCoreAsync(UnlockGameRequest request, CancellationToken cancellationToken) {
    // Copied out first, because the request is moved into the call on the next line and its id is
    // needed after the reply.
    const auto gameId = request.GameId;
    auto unlock = _networkService->UnlockGameAsync(std::move(request), std::move(cancellationToken));
    const auto reply = co_await unlock;
    // The model takes the state the server returned, not the values that were asked for.
    _model->UpdateGameState(gameId, reply.IsUnlocked, reply.TempUnlockEndTime, reply.TempUnlockTries);
}

Task<> GameService::ResetStateAsync() {
    return Scope().Start(&GameService::ResetCoreAsync, this);
}

Task<> GameService::ResetCoreAsync() {
    ResetGameStateRequest request;
    // With no active game the request keeps its default GameId.
    if (_activeGame) {
        request.GameId = _activeGame->Id();
    }
    auto reset = Platform::Tasks::Try(&IGameNetworkService::ResetStateAsync, _networkService.get(), std::move(request));
    const auto reply = co_await reset;
    // The reply carries both config and state, so the model is filled through SetData just as
    // after GetDataAsync.
    _model->SetData(reply.Config, reply.State);
}

// The common start of the game events: callers add the level, price, reward or error to the
// returned copy.
AnalyticsProperties GameService::CasualProperties(const IGame& game) const {
    AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::Casual, AnalyticsValue(game.Id()));
    return properties;
}

void GameService::SendEvent(const char* name, const AnalyticsProperties& properties) const {
    AnalyticsService()->SendEvent(name, properties);
}

} // namespace Quillmoor::Fablegrove::Games
