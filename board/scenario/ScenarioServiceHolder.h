#pragma once

#include "board/scenario/IScenarioService.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <optional>

namespace Quillmoor::Fablegrove::Scenario {

// Stands in for the board's operation log until the board is built: keeps the seed it is given and has
// nothing to send, so a flush ends at once.
class ScenarioServiceHolder final : public IScenarioService {
public:
    using Interfaces = Platform::Di::Types<IScenarioService>;

    void SetSeed(std::int32_t seed) override {
        _seed = seed;
        _nextOperationId = 1;
    }
    Platform::Tasks::Task<> ForceFlushAllAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    void Flush(bool restartOnFail) override;

    const std::optional<std::int32_t>& Seed() const { return _seed; }
    int NextOperationId() const { return _nextOperationId; }
    int FlushCount() const { return _flushCount; }

private:
    std::optional<std::int32_t> _seed;
    int _nextOperationId = 1;
    int _flushCount = 0;
};

} // namespace Quillmoor::Fablegrove::Scenario
