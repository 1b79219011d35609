/*
 * Keeps a set of debug options in step with the locked games and turns a press on one into an
 * unlock request. The model's data change rebuilds the whole set, while a single game's update
 * adds or removes just that game's options. Both paths share the runtime list of shown ids, which
 * has to match the options on display. An unlock runs as a task in the component's scope and, when
 * timed, looks at the game again once the time is up.
 */
#include "games/hub/GameServiceDebugger.h"

#include "platform/tasks/Waits.h"

namespace Quillmoor::Fablegrove::Games {

using Platform::Tasks::Task;

namespace {
// The name is also the key for removal, so adding and removing both build it here: the id
// "potions" gives "Unlock potions".
std::string UnlockName(const std::string& gameId) {
    return GameServiceDebugger::UnlockFormat + gameId;
}
std::string TempUnlockName(const std::string& gameId, const char* suffix) {
    std::string name = GameServiceDebugger::TempUnlockFormat;
    name += gameId;
    name += suffix;
    return name;
}
} // namespace

void GameServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    if (Model()) {
        _runtime.dataChanged = Model()->DataChanged.Subscribe([this] { UpdateState(); });
        _runtime.gameUpdated = Model()->GameUpdated.Subscribe([this](const std::string& id) { OnGameUpdated(id); });
    }
    FG_DEBUG_ACTION(&GameServiceDebugger::ResetState);
    AddOption(&GameServiceDebugger::TempUnlockMinutes, &GameServiceDebugger::SetTempUnlockMinutes, "TempUnlock minutes");
    AddOption(&GameServiceDebugger::TempUnlockTries, &GameServiceDebugger::SetTempUnlockTries, "TempUnlock tries");
    // The events report later changes only; this call adds the options for games already in the
    // model.
    UpdateState();
}

void GameServiceDebugger::OnDestroy() {
    _runtime.dataChanged.Dispose();
    _runtime.gameUpdated.Dispose();
    AServiceMonoDebugger::OnDestroy();
}

void GameServiceDebugger::UpdateState() {
    const auto games = Model() ? Model()->Games() : std::nullopt;
    if (!games) {
        return;
    }
    // The old options go before the list is refilled, so a game that stays locked isn't added
    // twice.
    for (const auto& id : _runtime.gameIds) {
        RemoveGameOptions(id);
    }
    _runtime.gameIds.clear();
    for (const auto& game : *games) {
        if (game->IsLocked()) {
            _runtime.gameIds.push_back(game->Id());
        }
    }
    for (std::size_t i = 0; i < _runtime.gameIds.size(); ++i) {
        AddGameOptions(_runtime.gameIds[i], static_cast<int>(i));
    }
}

// Repeated updates with an unchanged lock state do nothing, as both branches also test whether the
// game is shown.
void GameServiceDebugger::OnGameUpdated(const std::string& gameId) {
    if (!Model()) {
        return;
    }
    const auto game = Model()->TryGetGame(gameId);
    if (!game) {
        return;
    }
    auto& ids = _runtime.gameIds;
    const auto shown = std::find(ids.begin(), ids.end(), gameId);
    if (game->IsLocked() && shown == ids.end()) {
        ids.push_back(gameId);
        AddGameOptions(gameId, static_cast<int>(ids.size()));
    } else if (!game->IsLocked() && shown != ids.end()) {
        ids.erase(shown);
        RemoveGameOptions(gameId);
    }
}

void GameServiceDebugger::AddGameOptions(const std::string& gameId, int sortPriority) {
    // The id is captured by value: the caller may pass an element of the list, which can be
    // cleared before the option is pressed.
    AddOption([this, gameId] { Unlock(gameId, true, 0, 0); }, UnlockName(gameId), sortPriority);
    // The sizes are read when the action runs.
    AddOption([this, gameId] { Unlock(gameId, false, _tempUnlockMinutes, 0); }, TempUnlockName(gameId, MinutesSuffix),
              sortPriority);
    AddOption([this, gameId] { Unlock(gameId, false, 0, _tempUnlockTries); }, TempUnlockName(gameId, TriesSuffix),
              sortPriority);
}

void GameServiceDebugger::RemoveGameOptions(const std::string& gameId) {
    RemoveOption(UnlockName(gameId));
    RemoveOption(TempUnlockName(gameId, MinutesSuffix));
    RemoveOption(TempUnlockName(gameId, TriesSuffix));
}

void GameServiceDebugger::Unlock(const std::string& gameId, bool isUnlocked, std::int64_t minutes, std::int32_t tries) {
    Scope().Start(&GameServiceDebugger::UnlockAsync, this, gameId, isUnlocked, minutes, tries).Forget(GetLog());
}

// A failed unlock throws at the first await, so no wait follows. For 2 minutes the wait is 2 * 60
// * 1000 = 120000 ms.
Task<> GameServiceDebugger::UnlockAsync(std::string gameId, bool isUnlocked, std::int64_t minutes, std::int32_t tries) {
    if (!Service()) {
        co_return;
    }
    const auto token = CancelOnDestroy();
    auto unlock = Service()->UnlockGameAsync(gameId, isUnlocked, minutes, tries, token);
    co_await unlock;
    if (minutes > 0) {
        // The options come back once the time unlock has run out.
        auto wait = Platform::Tasks::Delay(minutes * 60 * 1000, Platform::Tasks::DelayType::Realtime, token);
        co_await wait;
        // Asks the model again instead of assuming the lock is back: a game unlocked for good
        // meanwhile gets no options.
        OnGameUpdated(gameId);
    }
}

void GameServiceDebugger::ResetState() {
    if (Service()) {
        Service()->ResetStateAsync().Forget(GetLog());
    }
}

} // namespace Quillmoor::Fablegrove::Games
