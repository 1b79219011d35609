/*
 * Answers a game's calls without a hub: registering a machine and completing a level raise events,
 * and both booster calls go through ApplyBooster to the registered machine. The work is done
 * inside the call, so the returned tasks are already complete.
 */
#include "games/common/MockGameContainer.h"

#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::Games::Common {

MockGameContainer::MockGameContainer() : _log(LogManager::GetLogger(LogChannels::Game)) {}

void MockGameContainer::RegisterGameMachine(std::shared_ptr<IGameMachine> gameMachine) {
    // Stored before the event is raised, because listeners read GameMachine() again. The member is
    // weak, so the caller must keep the machine alive.
    _gameMachine = gameMachine;
    GameRegistered.Raise();
}

void MockGameContainer::CompleteLevel(bool /*win*/, std::int32_t /*level*/, std::function<void()> callback) {
    LevelCompleted.Raise();
    if (callback) {
        callback();
    }
}

Platform::Tasks::Task<> MockGameContainer::CompleteLevelAsync(bool /*win*/, std::int32_t /*level*/) {
    LevelCompleted.Raise();
    return Platform::Tasks::CompletedTask();
}

void MockGameContainer::TryApplyBooster(std::shared_ptr<IGameBooster> booster, std::function<void(bool)> callback) {
    const bool applied = ApplyBooster(booster);
    if (callback) {
        callback(applied);
    }
}

Platform::Tasks::Task<bool> MockGameContainer::TryApplyBoosterAsync(std::shared_ptr<IGameBooster> booster) {
    return Platform::Tasks::FromResult(ApplyBooster(booster));
}

bool MockGameContainer::ApplyBooster(const std::shared_ptr<IGameBooster>& booster) {
    // The locked pointer keeps the machine alive until ApplyBooster returns.
    const auto machine = _gameMachine.lock();
    if (!machine) {
        _log.Error("Failed to apply booster: no game is registered");
        return false;
    }
    machine->ApplyBooster(booster);
    return true;
}

} // namespace Quillmoor::Fablegrove::Games::Common
