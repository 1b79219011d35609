/*
 * Keeps a reward list in step with the level being played. Start and each registration lead to
 * UpdateGame, which moves the level subscription to the current machine; level loads and
 * completions lead to UpdateState, which looks up the reward in the active game and passes it to
 * Rewards.
 */
#include "games/hub/GamePanelView.h"

namespace Quillmoor::Fablegrove::Games {

void GamePanelView::Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
                         std::shared_ptr<IGameService> gameService) {
    _gameContainer = std::move(gameContainer);
    _gameService = std::move(gameService);
}

void GamePanelView::Start() {
    AView::Start();
    if (_gameContainer) {
        _runtime.gameRegistered = _gameContainer->GameRegistered.Subscribe([this] { UpdateGame(); });
        _runtime.levelCompleted = _gameContainer->LevelCompleted.Subscribe([this] { UpdateState(); });
    }
    // The game may have registered before this panel started: take the machine there is now.
    UpdateGame();
}

void GamePanelView::OnDestroy() {
    // The handlers capture this, so they are released before the base class finishes tearing down.
    _runtime.levelLoaded.Dispose();
    _runtime.gameRegistered.Dispose();
    _runtime.levelCompleted.Dispose();
    AView::OnDestroy();
}

void GamePanelView::UpdateGame() {
    // Released first, so the previous machine stops reaching this panel even when no new one has
    // taken its place.
    _runtime.levelLoaded.Dispose();
    const auto machine = _gameContainer ? _gameContainer->GameMachine() : nullptr;
    _runtime.machine = machine;
    if (machine) {
        _runtime.levelLoaded = machine->LevelLoaded.Subscribe([this](std::int32_t level) { UpdateState(level); });
    }
    UpdateState();
}

void GamePanelView::UpdateState() {
    // The machine is held weakly, so the panel does not keep it alive; once it is gone, the last
    // reward stays shown.
    if (const auto machine = _runtime.machine.lock()) {
        UpdateState(machine->Level());
    }
}

void GamePanelView::UpdateState(std::int32_t level) {
    const auto game = _gameService ? _gameService->ActiveGame() : nullptr;
    if (!game) {
        return;
    }
    const auto* reward = game->GetLevelReward(level, _gameService->IsBonusLevel());
    if (!reward) {
        return;
    }
    if (auto* rewards = Rewards.Get()) {
        rewards->SetReward(*reward);
    }
}

} // namespace Quillmoor::Fablegrove::Games
