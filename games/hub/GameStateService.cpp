/*
 * Drives a mini-game's scene from the orchestration's entry, restart and exit events. Entry takes
 * the active game from the hub, loads its scene with retries behind the loading screen and reports
 * the start and the outcome to analytics; a failed load is rethrown to whoever awaits the entry.
 * Restart works on the machine registered with the hub, and exit hands over to the hub to forget
 * the game. Entry and restart run in the service's scope, and both hide the loading screen before
 * they pass a failure on.
 */
#include "games/hub/GameStateService.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/DateTimeTools.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/json/EnumNames.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"

#include <algorithm>
#include <cctype>

namespace Quillmoor::Fablegrove::Games {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using LoadingScreen::LoadingScreenType;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

namespace {

// Address and token are taken by value, so the coroutine keeps its own copies while the load is
// suspended.
Task<> LoadCatalogueSceneAsync(std::string address, CancellationToken token) {
    auto load = Platform::Assets::Addressables::LoadSceneAsync(std::move(address), std::move(token));
    co_await load;
}

std::string Lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

GameStateService::GameStateService(std::shared_ptr<GameService> gameService, std::shared_ptr<Hud::HudModel> hudModel,
                                   std::shared_ptr<Swrve::ISwrveService> swrveService)
    : _log(LogManager::GetLogger(LogChannels::Game)), _gameService(std::move(gameService)),
      _hudModel(std::move(hudModel)), _swrveService(std::move(swrveService)), _sceneLoader(&LoadCatalogueSceneAsync) {}

void GameStateService::Initialize() {
    AStateService::Initialize();
    auto& orchestration = *OrchestrationService();
    // Entry and restart hand their tasks back to the event, so a failure in them reaches the one
    // who awaits; exit is a plain call.
    _subscriptions.push_back(orchestration.GameEntryAsync.Subscribe([this] { return OnGameEntryAsync(); }));
    _subscriptions.push_back(orchestration.GameRestartAsync.Subscribe([this] { return OnGameRestartAsync(); }));
    // The bonus level needs nothing more once the scene has loaded.
    _subscriptions.push_back(
        orchestration.GameBonusLevelEntryAsync.Subscribe([] { return Platform::Tasks::CompletedTask(); }));
    _subscriptions.push_back(orchestration.GameExit.Subscribe([this] { OnGameExit(); }));
}

void GameStateService::Dispose() {
    AStateService::Dispose();
    _subscriptions.clear();
}

Task<> GameStateService::OnGameEntryAsync() {
    return Scope().Start(&GameStateService::GameEntryAsync, this);
}

// Without an active game only the HUD mode changes. A game with an empty address skips the load
// and its analytics, yet still gets the bonus-level step and the engagement event.
Task<> GameStateService::GameEntryAsync() {
    _hudModel->SetHudMode(Hud::HudMode::Game);
    const auto game = _gameService->ActiveGame();
    if (!game) {
        co_return;
    }
    const auto address = game->GameAsset();
    if (!address.empty()) {
        _log.Info("Loading " + address + " scene STARTED");
        // Stamped before the first load event is sent, replacing the state name left by an earlier
        // entry.
        AnalyticsService()->Stats().insert_or_assign(
            AnalyticsDataKeys::GameState,
            Analytics::AnalyticsValue(std::string(Platform::Json::EnumToString(OrchestrationService()->ActiveState()))));
        LoadingScreenService()->Show(LoadingScreenType::Default);
        SendLoadEvent(AnalyticsEventNames::CausalLoading, game->Id(), AnalyticsDataKeys::LoadTime,
                      Fablegrove::Common::DateTimeTools::ToMillisecondsString(LoadingScreenService()->LoadTime().TotalSeconds()));
        const auto token = CancelWithService();
        // The loader is copied, so all retries use the same one even if SetSceneLoader replaces it
        // during the load.
        const auto loader = _sceneLoader;
        // The retry helper needs a factory, not a task: each attempt calls the loader again for a
        // fresh load. The captures are copies, independent of this coroutine's locals.
        std::function<Task<>()> load = [loader, address, token] { return loader(address, token); };
        auto retries = Fablegrove::Common::ExpBackoffTools::RetryWithExpBackoffAsync(
            std::move(load), Fablegrove::Common::ExpBackoffTools::MaxRetriesCount, token);
        // Outcome turns a failure into a value, so the code below can hide the screen and send the
        // failure event before rethrowing.
        const auto loaded = co_await Outcome(retries);
        // Taken down on every way out: a failed entry restarts the game, which shows its own.
        LoadingScreenService()->Hide();
        if (!loaded.IsSucceeded()) {
            SendLoadEvent(AnalyticsEventNames::CasualLoadFailed, game->Id(), AnalyticsDataKeys::Error,
                          Platform::Core::ExceptionMessage(loaded.Error()));
            // Leaves the entry here, so a failed load neither queues the bonus level nor sends the
            // engagement event.
            std::rethrow_exception(loaded.Error());
        }
        SendLoadEvent(AnalyticsEventNames::CasualLoaded, game->Id(), AnalyticsDataKeys::LoadTime,
                      Fablegrove::Common::DateTimeTools::ToMillisecondsString(LoadingScreenService()->LoadTime().TotalSeconds()));
        _log.Info("Loading " + address + " scene FINISHED");
    }
    if (_gameService->IsBonusLevel()) {
        // Queued: it runs once this entry has finished.
        OrchestrationService()->PlayGameBonusLevel();
    }
    SendEngagementLoadEvent(game->Id());
}

// Each event carries two properties, the game id and one detail under the given key: the load time
// for a start or a success, the error message for a failure.
void GameStateService::SendLoadEvent(const char* name, const std::string& gameId, const char* key,
                                     Analytics::AnalyticsValue value) {
    Analytics::AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::Casual, Analytics::AnalyticsValue(gameId));
    properties.insert_or_assign(key, std::move(value));
    AnalyticsService()->SendEvent(name, properties);
}

void GameStateService::SendEngagementLoadEvent(const std::string& gameId) {
    // Matching ignores case, so "Potions" and "potions" send the same event. An id outside the two
    // known ones is logged and the entry still succeeds.
    const auto id = Lowered(gameId);
    if (id == "potions") {
        _swrveService->SendCustomEvent(PotionsLoadEvent, std::nullopt);
    } else if (id == "orangery") {
        _swrveService->SendCustomEvent(OrangeryLoadEvent, std::nullopt);
    } else {
        _log.Error("There is no engagement load event for the game " + gameId);
    }
}

Task<> GameStateService::OnGameRestartAsync() {
    return Scope().Start(&GameStateService::GameRestartAsync, this);
}

Task<> GameStateService::GameRestartAsync() {
    // The hub hands out the read-only view, while RestartAsync needs the full interface, hence the
    // cast; it also gives null when no machine is registered. The local pointer shares ownership,
    // keeping the machine alive across the await although the hub holds it weakly.
    const auto machine = std::dynamic_pointer_cast<Common::IGameMachine>(_gameService->GameMachine());
    if (!machine) {
        _log.Error("Failed to restart the game: no game is registered");
        // Ends normally, so the caller sees a completed restart and not a failure.
        co_return;
    }
    LoadingScreenService()->Show(LoadingScreenType::Default);
    auto restart = Platform::Tasks::Try(&Common::IGameMachine::RestartAsync, machine.get());
    const auto restarted = co_await Outcome(restart);
    // Hidden on every way out; the entry that follows shows it again for the scene.
    LoadingScreenService()->Hide();
    // Rethrows a failed restart only now, after the loading screen is down.
    restarted.ThrowIfFailed();
}

void GameStateService::OnGameExit() {
    _gameService->ExitGame();
}

} // namespace Quillmoor::Fablegrove::Games
