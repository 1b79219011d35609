#pragma once

#include "flow/orchestration/IOrchestrationService.h"
#include "framework/common/bases/AView.h"
#include "games/hub/GameView.h"
#include "games/hub/IGameModel.h"
#include "games/hub/IGameService.h"
#include "platform/anim/IAnimationStateComponent.h"
#include "platform/core/Subscription.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

namespace Detail {
struct GameScreenViewRuntime {
    Platform::Core::Subscription dataChanged;
    Platform::Core::Subscription gameUpdated;
    std::vector<Platform::Core::Subscription> selected;
};
} // namespace Detail

// The lobby's mini-game selection screen: one card per game of the catalogue, by priority. A tap on an
// unlocked card launches the game for its price through the hub (the screen takes no input while the
// launch waits for the server), plays the token and machine animations and moves on to the game.
class GameScreenView final : public Platform::Engine::ComponentT<GameScreenView, Fablegrove::Common::AView> {
public:
    static constexpr const char* TokenFlyAnimation = "token_fly";
    static constexpr const char* LoadingToGoAnimation = "loading_to_go";
    static constexpr const char* GoIdleAnimation = "go_idle";

    void Init(std::shared_ptr<IGameModel> gameModel, std::shared_ptr<IGameService> gameService,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<Fablegrove::Common::AView::InjectMethods, &GameScreenView::Init>;

    // Set by whoever builds the screen: the cards (the first is copied for more), the token that flies into
    // the machine, the machine, and the group that switches the screen's input.
    std::vector<Platform::Engine::Ref<GameView>> GameViews;
    Platform::Engine::Ref<Platform::Engine::Component> AnimationToken;
    Platform::Engine::Ref<Platform::Engine::Component> AnimationMachine;
    Platform::Engine::Ref<Platform::Engine::CanvasGroup> CanvasGroup;

    // The cards anew from the model's games, by priority (equal priorities keep the catalogue's order).
    void UpdateState();
    void OnGameUpdated(const std::string& gameId);
    void OnGameSelected(std::shared_ptr<const IGame> game);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Tasks::Task<> LaunchAsync(std::shared_ptr<const IGame> game);
    void SetInteractable(bool interactable);

    std::shared_ptr<IGameModel> _gameModel;
    std::shared_ptr<IGameService> _gameService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    Platform::Engine::PerInstance<Detail::GameScreenViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
