#pragma once

#include "economy/games/IGameScenarioService.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// Stands in for the board's operation log on the hub's side until the board is built: without a board no
// bonus-level item is used, so no bonus level starts.
class GameScenarioHolder final : public IGameScenarioService {
public:
    using Interfaces = Platform::Di::Types<IGameScenarioService>;

    Platform::Tasks::Task<bool> LaunchGameBonusLevelAsync(std::string, std::int32_t, std::string,
                                                          Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::FromResult(false);
    }
};

} // namespace Quillmoor::Fablegrove::Games
