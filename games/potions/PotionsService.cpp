/*
 * Runs a potions session between the game container, the rules source and the model. Initialize
 * creates the boosters, subscribes to the model and registers the game before the fetch starts, so
 * the first level's event finds its listener in place. Player actions then take two paths: a pour
 * goes straight to the model after a check, while undo, restart and add-flask go to the game
 * container as booster objects and change the model only in ApplyBooster.
 */
#include "games/potions/PotionsService.h"

#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Games::Potions {

using Platform::Tasks::Task;

PotionsService::PotionsService(std::shared_ptr<PotionsModel> potionsModel,
                               std::shared_ptr<IPotionsNetworkService> potionsNetworkService,
                               std::shared_ptr<Common::IGameContainer> gameContainer)
    : _log(LogManager::GetLogger(LogChannels::Game)), _potionsModel(std::move(potionsModel)),
      _potionsNetworkService(std::move(potionsNetworkService)), _gameContainer(std::move(gameContainer)) {
    _availableBoosters.reserve(3);
}

void PotionsService::Initialize() {
    AService::Initialize();
    _undoBooster = std::make_shared<UndoBooster>(_potionsModel);
    _restartBooster = std::make_shared<RestartBooster>(_potionsModel);
    _addFlaskBooster = std::make_shared<AddFlaskBooster>(_potionsModel);
    _levelLoaded = _potionsModel->LevelLoaded.Subscribe([this] { OnLevelLoaded(); });
    // Ties the subscription to the service's cancellation, because its handler captures a raw
    // this.
    _unsubscribe = CancelWithService().Register([this] { _levelLoaded.Dispose(); });
    // shared_from_this needs an owning shared_ptr, so this cannot move into the constructor.
    _gameContainer->RegisterGameMachine(shared_from_this());
    LoadGameConfig();
}

void PotionsService::LoadGameConfig() {
    LoadGameConfigAsync().Forget(_log);
}

Task<> PotionsService::LoadGameConfigAsync() {
    return Scope().Start(&PotionsService::LoadGameConfigCoreAsync, this);
}

Task<> PotionsService::LoadGameConfigCoreAsync() {
    auto fetch = Platform::Tasks::Try(&IPotionsNetworkService::GetPotionsConfig, _potionsNetworkService.get(),
                                      CancelWithService());
    // Outcome turns a cancel or a failure into a value, so a cancelled fetch ends quietly and a
    // fault is logged.
    auto fetched = co_await Platform::Tasks::Outcome(fetch);
    if (fetched.IsCanceled()) {
        co_return;
    }
    if (fetched.IsFaulted()) {
        _log.Exception(fetched.Error());
        co_return;
    }
    try {
        _potionsModel->SetConfig(fetched.Value(), _gameContainer->IsBonusLevel());
    } catch (...) {
        _log.Exception(std::current_exception());
    }
}

void PotionsService::OnLevelLoaded() {
    LevelLoaded.Raise(_potionsModel->CurrentLevel());
}

bool PotionsService::TryPourPotion(std::int32_t fromIndex, std::int32_t toIndex) {
    // The amount is the whole top group or 0: a group of 2 over a target with 1 free place gives
    // 0, so nothing moves and the caller gets false.
    const auto amount = _potionsModel->GetPourableAmount(fromIndex, toIndex);
    if (amount <= 0) {
        return false;
    }
    _potionsModel->Pour(fromIndex, toIndex, amount);
    return true;
}

void PotionsService::UndoAction() {
    _gameContainer->TryApplyBooster(_undoBooster);
}

void PotionsService::AddFlask() {
    _gameContainer->TryApplyBooster(_addFlaskBooster);
}

void PotionsService::RestartLevel() {
    _gameContainer->TryApplyBooster(_restartBooster);
}

void PotionsService::CheckLevelWonOrLost() {
    if (_potionsModel->IsLevelWon()) {
        WinLevel();
    } else if (_potionsModel->IsLevelLost()) {
        LoseLevel();
    }
}

void PotionsService::WinLevel() {
    // The hub calls back once its reward dialog has gone, which may be after this scene.
    _gameContainer->CompleteLevel(true, _potionsModel->CurrentLevel(), [watch = Scope().Watch(), model = _potionsModel] {
        // The callback holds its own share of the model and reads no member of the service, so it
        // can run after the service has gone.
        if (watch.IsOpen()) {
            model->LoadNextLevel();
        }
    });
}

void PotionsService::LoseLevel() {
    // Rebuilt first, so that AvailableBoosters already fits the lost level if the container reads
    // it during CompleteLevel.
    UpdateAvailableBoosters();
    _gameContainer->CompleteLevel(false, _potionsModel->CurrentLevel());
}

void PotionsService::UpdateAvailableBoosters() {
    _availableBoosters.clear();
    if (_potionsModel->IsUndoUsable()) {
        _availableBoosters.push_back(_undoBooster);
    }
    _availableBoosters.push_back(_restartBooster);
    if (_potionsModel->IsAddFlaskUsable()) {
        _availableBoosters.push_back(_addFlaskBooster);
    }
}

void PotionsService::ApplyBooster(const std::shared_ptr<Common::IGameBooster>& booster) {
    // The booster's type picks the action; a null pointer or another kind of booster matches no
    // branch and leaves the model alone.
    const auto* applied = booster.get();
    if (dynamic_cast<const RestartBooster*>(applied)) {
        _potionsModel->RestartCurrentLevel();
    } else if (dynamic_cast<const UndoBooster*>(applied)) {
        _potionsModel->UndoAction();
    } else if (dynamic_cast<const AddFlaskBooster*>(applied)) {
        _potionsModel->AddFlask();
    }
}

Task<> PotionsService::RestartAsync() {
    return LoadGameConfigAsync();
}

} // namespace Quillmoor::Fablegrove::Games::Potions
