/*
 * Turns catches, hits and booster requests into changes of the shared OrangeryModel, and tells the
 * game container when a level is over. Initialize has to run before the rest: it builds the
 * boosters, registers with the container, subscribes to the model and the app state, and starts
 * the fetch that gives the model its rules. Booster requests go out to the container, and their
 * effect is applied in ApplyBooster. EndLevel raises _levelEnding, and the container's callback
 * lowers it again before the model moves on.
 */
#include "games/orangery/OrangeryService.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// The retry the hub offers after a lost level loads the scene anew; this only gives it its pause.
constexpr std::int64_t RestartMilliseconds = 1000;

} // namespace

OrangeryService::OrangeryService(std::shared_ptr<OrangeryModel> orangeryModel,
                                 std::shared_ptr<Common::IGameContainer> gameContainer,
                                 std::shared_ptr<IOrangeryNetworkService> orangeryNetworkService,
                                 std::shared_ptr<AppState::IAppStateService> appStateService)
    : _orangeryModel(std::move(orangeryModel)), _gameContainer(std::move(gameContainer)),
      _orangeryNetworkService(std::move(orangeryNetworkService)), _appStateService(std::move(appStateService)) {
    _availableBoosters.reserve(3);
}

void OrangeryService::Initialize() {
    AService::Initialize();
    _healthBooster = std::make_shared<HealthBooster>(_orangeryModel);
    _waspDestroyBooster = std::make_shared<WaspDestroyBooster>(_orangeryModel);
    _magnetBooster = std::make_shared<MagnetBooster>(_orangeryModel);
    // shared_from_this needs a shared_ptr that already owns the service, so registering cannot
    // move to the constructor. The boosters are built first, so the registered machine has no null
    // ones to hand out.
    _gameContainer->RegisterGameMachine(shared_from_this());

    _levelLoaded = _orangeryModel->LevelLoaded.Subscribe([this] { OnLevelLoaded(); });
    _gameStateChanged = _appStateService->StateChanged.Subscribe([this](bool isModal) { OnGameStateChanged(isModal); });
    // Both handlers hold a bare this, so the subscriptions have to end with the service's own
    // token.
    _unsubscribeOnDispose = CancelWithService().Register([this] {
        _levelLoaded.Dispose();
        _gameStateChanged.Dispose();
    });
    // A dialog that is already open when the scene starts holds the game as well.
    OnGameStateChanged(_appStateService->IsModal());
    // Comes after the subscriptions, so a level load that follows the fetch is passed on.
    LoadGameConfig();
}

void OrangeryService::LoadGameConfig() {
    // Its failures end on the console (see LoadGameConfigAsync).
    Scope().Start(&OrangeryService::LoadGameConfigAsync, this, CancelWithService()).Forget();
}

Task<> OrangeryService::LoadGameConfigAsync(CancellationToken cancellationToken) {
    auto fetch = Platform::Tasks::Try(
        [this](CancellationToken token) { return _orangeryNetworkService->GetOrangeryConfig(std::move(token)); },
        std::move(cancellationToken));
    // Awaiting the outcome turns cancellation and failure into plain branches: the first ends
    // quietly, the second writes its console line, and in both cases the model keeps what it had.
    const auto rules = co_await Platform::Tasks::Outcome(fetch);
    if (rules.IsCanceled()) {
        co_return;
    }
    if (rules.IsFaulted()) {
        // Straight to the engine's console: without rules there is no game to log about.
        std::string line = "Failed to start the orangery: ";
        line += Platform::Core::ExceptionTypeName(rules.Error());
        line += ": ";
        line += Platform::Core::ExceptionMessage(rules.Error());
        Platform::Core::Console::Error(line);
        co_return;
    }
    _orangeryModel->SetConfig(rules.Value(), _gameContainer->IsBonusLevel());
}

// The result is the container's answer to the request. Counting the use is left to ApplyBooster,
// so a refusal changes nothing here.
Task<bool> OrangeryService::MagnetActivate() {
    return _gameContainer->TryApplyBoosterAsync(_magnetBooster);
}

Task<bool> OrangeryService::WaspDestroy() {
    return _gameContainer->TryApplyBoosterAsync(_waspDestroyBooster);
}

Task<bool> OrangeryService::HealthAdd() {
    return _gameContainer->TryApplyBoosterAsync(_healthBooster);
}

void OrangeryService::PlayerHealthDecrease() {
    if (_levelEnding) {
        return;
    }
    _orangeryModel->SetHealth(_orangeryModel->Health() - 1);
    _orangeryModel->NotifyHealthDecreased();
    // A hit takes one life, so the count meets zero exactly: from 1 it drops to 0, the listeners
    // are told, and then the level is lost.
    if (_orangeryModel->Health() == 0) {
        EndLevel(false);
    }
}

void OrangeryService::FlowerCountIncrease() {
    if (_levelEnding) {
        return;
    }
    _orangeryModel->SetFlowerCount(_orangeryModel->FlowerCount() + 1);
    _orangeryModel->NotifyProgressBarChanged();
    // Catches count one by one, so with a target of 12 the step from 11 to 12 wins; further ones
    // stop at the guard above.
    if (_orangeryModel->FlowerCount() == _orangeryModel->FlowersToWin()) {
        EndLevel(true);
    }
}

void OrangeryService::EndLevel(bool win) {
    // Raised before the field is cleared, so a catch or hit reported during the clearing is not
    // counted.
    _levelEnding = true;
    NotifyDestroyAllObjects();
    if (!win) {
        // Filled before CompleteLevel, so the container can already read the extra life from
        // AvailableBoosters.
        _availableBoosters.assign({_healthBooster});
    }
    // The container calls back once its result dialog has gone, which may be after this service.
    auto alive = Scope().Watch();
    _gameContainer->CompleteLevel(win, _orangeryModel->CurrentLevel(), [this, alive, win] {
        if (!alive.IsOpen()) {
            return;
        }
        // Lowered before the model loads, so reports from the new run count again.
        _levelEnding = false;
        if (win) {
            _orangeryModel->LoadNextLevel();
        } else {
            _orangeryModel->RestartLevel();
        }
    });
}

void OrangeryService::ApplyBooster(const std::shared_ptr<Common::IGameBooster>& booster) {
    const auto* applied = booster.get();
    // The concrete type picks the effect; a null or unknown booster matches no branch and changes
    // nothing. An extra life turns 2 lives into 3, and no upper limit is applied at this point.
    if (dynamic_cast<const HealthBooster*>(applied)) {
        _orangeryModel->SetHealth(_orangeryModel->Health() + 1);
        ++_orangeryModel->HealthBoosterUsed;
    } else if (dynamic_cast<const MagnetBooster*>(applied)) {
        ++_orangeryModel->MagnetBoosterUsed;
    } else if (dynamic_cast<const WaspDestroyBooster*>(applied)) {
        ++_orangeryModel->DestroyWaspBoosterUsed;
    }
}

Task<> OrangeryService::RestartAsync() {
    return Platform::Tasks::Delay(RestartMilliseconds, CancelWithService());
}

void OrangeryService::OnLevelLoaded() {
    LevelLoaded.Raise(_orangeryModel->CurrentLevel());
}

void OrangeryService::OnGameStateChanged(bool isModal) {
    _orangeryModel->SetIsPaused(isModal);
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
