#pragma once

#include "board/merge/IMergeNetworkService.h"
#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Merge {

// The board on the game server: every record of a board action goes unchanged to the operation log, which
// numbers the operations and sends them in batches for validation. Its only own call is the reset, PUT
// "merge", sent again after every failure and its dialog until it succeeds or the token is cancelled.
class MergeNetworkService : public Network::ANetworkService, public IMergeNetworkService {
public:
    using Interfaces = Platform::Di::Types<IMergeNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Scenario::IMergeScenarioService>;

    static constexpr const char* MergePath = "merge";

    explicit MergeNetworkService(std::shared_ptr<Scenario::IMergeScenarioService> mergeScenarioService);

    Platform::Tasks::Task<ResetMergeStateResponse>
    ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    void Merge(std::int32_t from, std::int32_t to, const std::optional<CellList>& extraDrop,
               const CellList& activated) override;
    void Apply(std::int32_t from, std::int32_t to, const std::optional<CellList>& affected) override;
    void Move(std::int32_t from, std::int32_t to) override;
    void Sell(std::int32_t from, const IItemState& soldItem) override;
    void Unlock(std::int32_t from) override;
    void Use(std::int32_t from, const IItemState& usedItem) override;
    void Activate(std::int32_t from, const std::optional<CellList>& extraDrop) override;
    void Drop(std::int32_t cellIndex) override;

private:
    std::shared_ptr<Scenario::IMergeScenarioService> _mergeScenarioService;
};

} // namespace Quillmoor::Fablegrove::Merge
