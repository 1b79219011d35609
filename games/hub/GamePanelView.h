#pragma once

#include "framework/common/bases/AView.h"
#include "games/common/IReadOnlyGameContainer.h"
#include "games/hub/GameRewardListView.h"
#include "games/hub/IGameService.h"
#include "platform/core/Subscription.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Games {

namespace Detail {
struct GamePanelViewRuntime {
    std::weak_ptr<Common::IReadOnlyGameMachine> machine;
    Platform::Core::Subscription levelLoaded;
    Platform::Core::Subscription gameRegistered;
    Platform::Core::Subscription levelCompleted;
};
} // namespace Detail

// A panel in a game's scene with what the level being played pays. It follows the machine that registers
// after it started, and shows the reward of each level that machine reports loaded.
class GamePanelView final : public Platform::Engine::ComponentT<GamePanelView, Fablegrove::Common::AView> {
public:
    void Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer, std::shared_ptr<IGameService> gameService);
    using InjectMethods = Platform::Di::Extend<Fablegrove::Common::AView::InjectMethods, &GamePanelView::Init>;

    Platform::Engine::Ref<GameRewardListView> Rewards;

    void UpdateGame();
    // The reward of the followed machine's level.
    void UpdateState();
    // The reward of `level` of the active game; a level without a reward leaves what is shown.
    void UpdateState(std::int32_t level);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Common::IReadOnlyGameContainer> _gameContainer;
    std::shared_ptr<IGameService> _gameService;
    Platform::Engine::PerInstance<Detail::GamePanelViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
