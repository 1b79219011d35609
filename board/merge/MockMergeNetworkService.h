#pragma once

#include "board/dropmachine/IDropMachineNetworkService.h"
#include "board/merge/IMergeNetworkService.h"
#include "board/merge/MergeConfig.h"
#include "board/merge/MergeStateRecords.h"
#include "flow/network/AMockNetworkService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Merge {

// The board without a server: a saved board state in the state file "MockMergeNetworkService" and a board
// configuration from its text asset. The offline books read the saved board from it. Without a server
// there is no operation log to validate, so the records of the board actions and of the drop machine are
// only logged; the board actions go on as they would online.
class MockMergeNetworkService final : public Network::AMockNetworkService<MergeState, MergeConfig>,
                                      public IMergeNetworkService,
                                      public DropMachine::IDropMachineNetworkService {
public:
    using Interfaces = Platform::Di::Types<IMergeNetworkService, DropMachine::IDropMachineNetworkService,
                                           Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // Reads the configuration asset once more after the base has.
    void Initialize() override;

    // Honours its token (both delays).
    Platform::Tasks::Task<GetMergeConfigAndStateResponse>
    GetMergeConfigAndStateAsync(Platform::Tasks::CancellationToken cancellationToken);
    // The saved board, an empty one (saved) when there is none.
    Platform::Tasks::Task<GetMergeStateResponse> GetMergeStateAsync();
    Platform::Tasks::Task<> SetMergeStateAsync(SetMergeStateRequest request);
    // Saves and answers an empty board.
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
    Platform::Tasks::Task<GetMergeConfigAndStateResponse>
    GetMergeConfigAndStateCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<GetMergeStateResponse> GetMergeStateCoreAsync();
    Platform::Tasks::Task<> SetMergeStateCoreAsync(SetMergeStateRequest request);
    Platform::Tasks::Task<ResetMergeStateResponse> ResetStateCoreAsync();

    MergeState& EnsureState();
    // A copy of the saved board, so the board's changes never reach the saved one.
    MergeState CopyState() const;
    void LogNotRecorded(const char* operation, std::int32_t cell) const;
};

} // namespace Quillmoor::Fablegrove::Merge
