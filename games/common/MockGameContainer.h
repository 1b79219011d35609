#pragma once

#include "framework/logging/Log.h"
#include "games/common/IGameContainer.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Common {

// Stands in for the hub when a game's scene runs by itself: every booster is applied free, and completing
// a level, won or lost, only raises LevelCompleted and runs the callback. Nothing reaches a server and no
// dialog is shown.
class MockGameContainer final : public IGameContainer {
public:
    using Interfaces = Platform::Di::Types<IGameContainer, IReadOnlyGameContainer>;

    MockGameContainer();

    void RegisterGameMachine(std::shared_ptr<IGameMachine> gameMachine) override;
    void CompleteLevel(bool win, std::int32_t level, std::function<void()> callback = {}) override;
    Platform::Tasks::Task<> CompleteLevelAsync(bool win, std::int32_t level) override;

    std::shared_ptr<IReadOnlyGameMachine> GameMachine() const override { return _gameMachine.lock(); }
    bool IsBonusLevel() const override { return false; }
    // Refused (false, and an error in the log) only while no machine is registered.
    void TryApplyBooster(std::shared_ptr<IGameBooster> booster, std::function<void(bool)> callback = {}) override;
    // Completes at once: the machine has applied the booster when it returns.
    Platform::Tasks::Task<bool> TryApplyBoosterAsync(std::shared_ptr<IGameBooster> booster) override;

private:
    bool ApplyBooster(const std::shared_ptr<IGameBooster>& booster);

    Fablegrove::Log _log;
    std::weak_ptr<IGameMachine> _gameMachine;
};

} // namespace Quillmoor::Fablegrove::Games::Common
