#pragma once

#include "framework/debugtools/AServiceMonoDebugger.h"
#include "games/hub/GameModel.h"
#include "games/hub/GameService.h"
#include "platform/core/Subscription.h"
#include "platform/engine/PerInstance.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

namespace Detail {
struct GameServiceDebuggerRuntime {
    Platform::Core::Subscription dataChanged;
    Platform::Core::Subscription gameUpdated;
    // The games whose three unlock options are shown.
    std::vector<std::string> gameIds;
};
} // namespace Detail

// The games' debug options: a reset, the size of a temporary unlock, and for every locked game an unlock
// for good, for the set minutes or for the set tries, through the hub to the server.
class GameServiceDebugger final
    : public Platform::Engine::ComponentT<GameServiceDebugger, DebugTools::AServiceMonoDebugger<GameService, GameModel>> {
public:
    static constexpr const char* UnlockFormat = "Unlock ";
    static constexpr const char* TempUnlockFormat = "TempUnlock ";
    static constexpr const char* MinutesSuffix = " minutes";
    static constexpr const char* TriesSuffix = " tries";

    std::string OptionCategory() const override { return "Game"; }

    void ResetState();
    void Unlock(const std::string& gameId, bool isUnlocked, std::int64_t minutes, std::int32_t tries);

    std::int32_t TempUnlockMinutes() const { return _tempUnlockMinutes; }
    void SetTempUnlockMinutes(std::int32_t value) { _tempUnlockMinutes = value; }
    std::int32_t TempUnlockTries() const { return _tempUnlockTries; }
    void SetTempUnlockTries(std::int32_t value) { _tempUnlockTries = value; }

    const std::vector<std::string>& GameIds() const { return _runtime.gameIds; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateState();
    void OnGameUpdated(const std::string& gameId);
    void AddGameOptions(const std::string& gameId, int sortPriority);
    void RemoveGameOptions(const std::string& gameId);
    Platform::Tasks::Task<> UnlockAsync(std::string gameId, bool isUnlocked, std::int64_t minutes, std::int32_t tries);

    std::int32_t _tempUnlockMinutes = 2;
    std::int32_t _tempUnlockTries = 2;
    Platform::Engine::PerInstance<Detail::GameServiceDebuggerRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
