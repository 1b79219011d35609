#pragma once

#include "board/merge/IMergeService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Merge {

// Stands in for the board's actions until the board is built: there is no board to put an item on.
class MergeServiceHolder final : public IMergeService {
public:
    using Interfaces = Platform::Di::Types<IMergeService>;

    bool TrySpawnItem(const std::string&, int& cellIndex, ItemModifier, Platform::Engine::Vector3) override {
        cellIndex = -1;
        return false;
    }
    bool TryPayWithItem(std::int32_t) override { return false; }
    void SpawnItem(const std::string&, ItemModifier, Platform::Engine::Vector3) override {}
    void UpdateState(std::shared_ptr<FieldStateMap>, std::int32_t, std::int32_t) override {}
};

} // namespace Quillmoor::Fablegrove::Merge
