#pragma once

#include "board/fieldkeeper/IMergeKeeperService.h"
#include "board/merge/IMergeBooster.h"
#include "board/merge/IMergeNetworkService.h"
#include "board/merge/IMergeService.h"
#include "board/merge/MergeModel.h"
#include "board/scenario/IMergeRandom.h"
#include "economy/balance/BalanceService.h"
#include "economy/games/IGameBonusLevelService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/common/bases/AService.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/customtime/API/ITimedExecutionModel.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// Every player action on the board: drags (a merge, else a booster, else a move or swap), use, sale,
// unlock, the bubbles that open when their time has come, spawns, payment with an item and the board's
// replacement. An action changes the board model, draws what it needs from the seeded board random,
// records itself through the board's network service (to the operation log, which the server replays),
// raises the model's event and sends its analytics event. The field keeper, when bound, reweights a
// merge's extra drops and an opening bubble's drops.
//
// The mini-game hub is optional: without it a bonus-level item is not launched and goes back on the board.
class MergeService final : public Common::AService, public IMergeService {
public:
    using Interfaces = Platform::Di::Types<IMergeService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<IMergeNetworkService, MergeModel, Balance::BalanceService,
                                       Platform::Di::Optional<Games::IGameBonusLevelService>,
                                       Orchestration::IOrchestrationService, CustomTime::API::ITimedExecutionModel,
                                       CustomTime::API::IGameClock, Scenario::IMergeRandom,
                                       Platform::Di::Optional<FieldKeeper::IMergeKeeperService>,
                                       Platform::Di::All<IMergeBooster>>;

    static constexpr const char* BackendIntegrationRequired = "Backend integration required";

    MergeService(std::shared_ptr<IMergeNetworkService> mergeNetworkService, std::shared_ptr<MergeModel> mergeModel,
                 std::shared_ptr<Balance::BalanceService> balanceService,
                 std::shared_ptr<Games::IGameBonusLevelService> gameService,
                 std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
                 std::shared_ptr<CustomTime::API::ITimedExecutionModel> timedExecutionModel,
                 std::shared_ptr<CustomTime::API::IGameClock> clock, std::shared_ptr<Scenario::IMergeRandom> mergeRandom,
                 std::shared_ptr<FieldKeeper::IMergeKeeperService> mergeKeeperService,
                 std::vector<std::shared_ptr<IMergeBooster>> boosters);

    // Opens the bubbles that are due at every one-second tick until disposed.
    void Initialize() override;

    void DragItem(std::int32_t fromCellIndex, std::int32_t toCellIndex) override;
    void UseItem(std::int32_t cellIndex) override;
    void SellItem(std::int32_t cellIndex) override;
    void UnlockItem(std::int32_t cellIndex) override;
    void SpeedUpItem(std::int32_t cellIndex) override;
    void SpawnRandomItem() override;
    bool TryGetBooster(const std::string& id, std::shared_ptr<const IReadOnlyMergeBooster>& booster) const override;
    bool TrySpawnItem(const std::string& itemId, int& cellIndex, ItemModifier modifier,
                      Platform::Engine::Vector3 fromScreen) override;
    bool TryPayWithItem(std::int32_t cellIndex) override;

    // A fresh item of the catalogue, placed on a free cell the engine's random picks; raises
    // SpawnedFromScreen. False (cell -1) when no cell is free.
    bool TrySpawnItem(std::shared_ptr<ItemState> item, int& cellIndex, Platform::Engine::Vector3 fromScreen);
    // The debug panel's spawn: as TrySpawnItem, and the drop is recorded.
    void SpawnItem(const std::string& itemId, ItemModifier modifier, Platform::Engine::Vector3 fromScreen) override;
    // The drop machine's placement: a copy of the item on a free cell drawn from the seeded board random;
    // -1 when no cell is free or the catalogue lacks the id. No event, no record.
    std::int32_t SpawnItemToRandomCell(IItemState& item);
    // Awaits every SpawnedFromScreenAsync handler together; done at once without handlers.
    Platform::Tasks::Task<> AnimateItemSpawn(CellList cellIndexes, ScreenPath fromScreenPath,
                                             Platform::Tasks::CancellationToken cancellationToken);
    void UpdateItems(const CellList& cellIndexes);
    void ClearCell(std::int32_t cellIndex);
    // Takes `mergeState` itself as the board's cell map, raises FieldUpdated and then opens the bubbles
    // already due.
    void UpdateState(std::shared_ptr<FieldStateMap> mergeState, std::int32_t fieldSize, std::int32_t fieldWidth) override;
    // The debug panel's reset: the board as the server starts it again, with the current size and width.
    void ResetState(Platform::Tasks::CancellationToken cancellationToken);
    // The board's direct booster entry has no server side: logs, then fails with "Backend integration
    // required".
    void UseBooster(std::int32_t cellIndex, const IItemState& item);

    // The bubbles whose time has come open, in ascending cell order, each recorded before the next draws.
    void ActivateBubbles();

private:
    std::shared_ptr<ItemState> ItemAt(std::int32_t cell) const;
    std::shared_ptr<IMergeBooster> FindBooster(const std::string& id) const;
    std::int32_t Draw(std::int32_t min, std::int32_t max);
    // A weighted pick from the seeded board random; null when nothing is picked.
    std::shared_ptr<const IItemDropVariant> Pick(const FieldKeeper::DropVariantList& variants);

    bool TryMerge(std::int32_t from, std::int32_t to);
    bool TryApplyItem(std::int32_t from, std::int32_t to);
    void MoveItem(std::int32_t from, std::int32_t to);
    bool TryActivateBubble(std::int32_t cell, IItemState& bubble, Platform::Core::DateTime now);
    void UseConsumable(std::int32_t cell, const std::shared_ptr<ItemState>& item);
    Platform::Tasks::Task<> UseGameBonusLevelAsync(std::int32_t cell, std::shared_ptr<ItemState> item);
    void PutBack(std::int32_t cell, const std::shared_ptr<ItemState>& item);
    Platform::Tasks::Task<> ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken);
    void LogNotImplemented() const;

    std::shared_ptr<IMergeNetworkService> _mergeNetworkService;
    std::shared_ptr<MergeModel> _mergeModel;
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Games::IGameBonusLevelService> _gameService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    std::shared_ptr<CustomTime::API::ITimedExecutionModel> _timedExecutionModel;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    std::shared_ptr<Scenario::IMergeRandom> _mergeRandom;
    std::shared_ptr<FieldKeeper::IMergeKeeperService> _mergeKeeperService;
    std::map<std::string, std::shared_ptr<IMergeBooster>> _boosters;
    MergeModel::RandomRange _seeded;
    Log _log;

    Platform::Core::Subscription _tickSubscription;
    Platform::Core::Subscription _disposal;
};

} // namespace Quillmoor::Fablegrove::Merge
