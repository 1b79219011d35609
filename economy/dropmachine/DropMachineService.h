#pragma once

#include "board/dropmachine/DropMachineModel.h"
#include "board/dropmachine/IDropMachineNetworkService.h"
#include "board/dropmachine/IDropMachineService.h"
#include "board/fieldkeeper/IDropMachineKeeperService.h"
#include "board/merge/MergeModel.h"
#include "board/scenario/IMergeRandom.h"
#include "economy/balance/BalanceService.h"
#include "economy/hud/IHudService.h"
#include "economy/merge/MergeService.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::DropMachine {

// The board's source of new items: for the active book's energy price it picks one of the book's drop
// variants by weight (reweighted by the field keeper when one is bound), puts a copy on a free cell,
// records the drop and lets the board views fly the item in. The pick draws first and the cell second,
// both from the drop's own operation seed.
//
// When nothing can drop after the energy was spent (no variant with a positive weight is left, or the
// picked variant drops nothing), the energy is given back: no operation is recorded, so the server never
// charges it either. The HUD holds its copy of the balance while a drop runs, when there is a HUD.
class DropMachineService final : public Common::AService, public IDropMachineService {
public:
    using Interfaces = Platform::Di::Types<IDropMachineService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject =
        Platform::Di::Types<DropMachineModel, IDropMachineNetworkService, Merge::MergeModel, Merge::MergeService,
                            Balance::BalanceService, Platform::Di::Optional<Hud::IHudService>, Scenario::IMergeRandom,
                            Platform::Di::Optional<FieldKeeper::IDropMachineKeeperService>>;

    DropMachineService(std::shared_ptr<DropMachineModel> dropMachineModel,
                       std::shared_ptr<IDropMachineNetworkService> dropMachineNetworkService,
                       std::shared_ptr<Merge::MergeModel> mergeModel, std::shared_ptr<Merge::MergeService> mergeService,
                       std::shared_ptr<Balance::BalanceService> balanceService,
                       std::shared_ptr<Hud::IHudService> hudService, std::shared_ptr<Scenario::IMergeRandom> mergeRandom,
                       std::shared_ptr<FieldKeeper::IDropMachineKeeperService> dropMachineKeeperService);

    void DropItems(ScreenPath fromScreenPath, float animationDelay,
                   Platform::Tasks::CancellationToken cancellationToken) override;

    // The active book's variants: their plain items' chains (each once, in first-seen order) become the
    // board's active chains, and the model keeps the variants.
    void SetDropVariants(std::optional<Merge::ItemDropVariantList> dropVariants);

    // One whole drop; what DropItems starts. Completes when the drop has ended, whatever happened.
    Platform::Tasks::Task<> DropItemsAsync(ScreenPath fromScreenPath, float animationDelay,
                                           Platform::Tasks::CancellationToken cancellationToken);

private:
    // Fills `cell` as soon as the item is on the board.
    Platform::Tasks::Task<> DropAsync(ScreenPath fromScreenPath, float animationDelay,
                                      Platform::Tasks::CancellationToken cancellationToken,
                                      std::shared_ptr<std::int32_t> cell);
    Platform::Tasks::Task<> PerformDropAnimationAsync(std::int32_t cell, ScreenPath fromScreenPath, float animationDelay,
                                                      Platform::Tasks::CancellationToken cancellationToken);
    void SendItemDropped(std::int64_t price, const Merge::IItemState& item) const;

    std::shared_ptr<DropMachineModel> _dropMachineModel;
    std::shared_ptr<IDropMachineNetworkService> _dropMachineNetworkService;
    std::shared_ptr<Merge::MergeModel> _mergeModel;
    std::shared_ptr<Merge::MergeService> _mergeService;
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Hud::IHudService> _hudService;
    std::shared_ptr<Scenario::IMergeRandom> _mergeRandom;
    std::shared_ptr<FieldKeeper::IDropMachineKeeperService> _dropMachineKeeperService;
    Log _log;
};

} // namespace Quillmoor::Fablegrove::DropMachine
