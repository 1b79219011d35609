#pragma once

#include "economy/hud/HudModel.h"
#include "flow/orchestration/AStateService.h"
#include "flow/swrve/ISwrveService.h"
#include "framework/logging/Log.h"
#include "games/hub/GameService.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

// The state Game: its entry loads the active game's scene by its catalogue address under the loading
// screen (with back-off) and, for a bonus level, fires PlayGameBonusLevel once the scene has loaded; a
// retry restarts the registered machine under the loading screen before the scene loads again; leaving
// the state lets the hub forget the game.
class GameStateService final : public Orchestration::AStateService {
public:
    // Loads a scene by its catalogue address in place of every loaded scene; the asset catalogue's unless
    // replaced (tests).
    using SceneLoader =
        std::function<Platform::Tasks::Task<>(const std::string& address, Platform::Tasks::CancellationToken token)>;

    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<GameService, Hud::HudModel, Swrve::ISwrveService>;

    static constexpr const char* PotionsLoadEvent = "PotionGame.Load";
    static constexpr const char* OrangeryLoadEvent = "OrangeryGame.Load";

    GameStateService(std::shared_ptr<GameService> gameService, std::shared_ptr<Hud::HudModel> hudModel,
                     std::shared_ptr<Swrve::ISwrveService> swrveService);

    void Initialize() override;
    void Dispose() override;

    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }

    Platform::Tasks::Task<> OnGameEntryAsync();
    Platform::Tasks::Task<> OnGameRestartAsync();
    void OnGameExit();

protected:
    bool IsValidState(Orchestration::State state) const override { return state == Orchestration::State::GameScreen; }

private:
    Platform::Tasks::Task<> GameEntryAsync();
    Platform::Tasks::Task<> GameRestartAsync();
    void SendLoadEvent(const char* name, const std::string& gameId, const char* key, Analytics::AnalyticsValue value);
    void SendEngagementLoadEvent(const std::string& gameId);

    Fablegrove::Log _log;
    std::shared_ptr<GameService> _gameService;
    std::shared_ptr<Hud::HudModel> _hudModel;
    std::shared_ptr<Swrve::ISwrveService> _swrveService;
    SceneLoader _sceneLoader;
    std::vector<Platform::Core::Subscription> _subscriptions;
};

} // namespace Quillmoor::Fablegrove::Games
