#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/IItemState.h"
#include "board/merge/MergeModel.h"
#include "board/scenario/IMergeRandom.h"
#include "board/scenario/IScenarioService.h"
#include "economy/balance/BalanceModel.h"
#include "economy/games/IGameScenarioService.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/quest/IQuestScenarioService.h"
#include "economy/scenario/ScenarioOperation.h"
#include "economy/scenario/ValidateMergeField.h"
#include "flow/network/IApiRequestService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "flow/orchestration/IRestartService.h"
#include "framework/apppause/IAppPauseService.h"
#include "framework/common/bases/AService.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/logging/Log.h"
#include "framework/mersennetwister/MersenneTwister.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario {

// The board's operation log and its seeded random source. Every board action draws its random numbers
// here and is then recorded as a numbered operation; operation n carries the seed `seed + n`, and the
// generator is reseeded with the next operation's seed after every record, so the server replays each
// operation's draws from its own seed. Batches go to PATCH "merge/validate" with the board before and
// after them, one send at a time: when 3 operations wait, when the application pauses, and on demand
// (board entry and exit, book switch, quest delivery, bonus-level launch).
//
// A failed send started by a full buffer or a pause reloads the active book (BookReloadedAsync), which
// replaces the board and so drops what was not sent; a failed send on demand restarts the game.
//
// The three interfaces whose Drop(cell) records drops from different sources each get their own adapter
// (ScenarioAdapters.h); everything else is bound to this service itself.
class ScenarioService final : public Common::AService,
                              public IScenarioService,
                              public IMergeRandom,
                              public Quest::IQuestScenarioService,
                              public Games::IGameScenarioService {
public:
    using Interfaces = Platform::Di::Types<IScenarioService, IMergeRandom, Quest::IQuestScenarioService, Games::IGameScenarioService,
                                           Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject =
        Platform::Di::Types<Merge::MergeModel, Orchestration::IOrchestrationService, Orchestration::IRestartService,
                            Balance::BalanceModel, Inventory::InventoryModel, AppPause::IAppPauseService,
                            Network::IApiRequestService, CustomTime::API::IGameClock>;
    using Payload = ScenarioPayload;
    using CellList = std::vector<std::int32_t>;

    // A buffer this long starts a send.
    static constexpr std::size_t MaxOperationBufferSize = 3;
    static constexpr const char* ValidatePath = "merge/validate";

    ScenarioService(std::shared_ptr<Merge::MergeModel> mergeModel,
                    std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
                    std::shared_ptr<Orchestration::IRestartService> restartService,
                    std::shared_ptr<Balance::BalanceModel> balanceModel,
                    std::shared_ptr<Inventory::InventoryModel> inventoryModel,
                    std::shared_ptr<AppPause::IAppPauseService> appPauseService,
                    std::shared_ptr<Network::IApiRequestService> apiRequestService,
                    std::shared_ptr<CustomTime::API::IGameClock> clock);

    // Follows board replacements and application pauses until disposed.
    void Initialize() override;

    // BookReloadedAsync is raised when an unforced send failed: the handlers reload the active book (the
    // lobby switches to it again), which replaces the board and drops the unsent operations. All are awaited
    // together, and the board screen is entered again afterwards.

    // The log-in's board seed. Ids start at 1 again; operations still buffered are dropped (an error). The
    // generator is reseeded by the board replacement that follows.
    void SetSeed(std::int32_t seed) override;
    // The seed of the log-in, none before it.
    std::optional<std::int32_t> Seed() const { return _seeded ? std::optional<std::int32_t>(_seed) : std::nullopt; }

    std::int32_t GetRandomRange(std::int32_t min, std::int32_t max) override;

    // The recording of the board actions, each read back from the board after the action changed it. A
    // cell that should hold an item and is empty is an invalid-operation error that records nothing.
    void Merge(std::int32_t from, std::int32_t to, const std::optional<CellList>& extraDrop, const CellList& activated);
    void Apply(std::int32_t from, std::int32_t to, const std::optional<CellList>& affected);
    void Move(std::int32_t from, std::int32_t to);
    void Sell(std::int32_t from, const Merge::IItemState& soldItem);
    void Unlock(std::int32_t from);
    void Use(std::int32_t from, const Merge::IItemState& usedItem);
    void Activate(std::int32_t from, const std::optional<CellList>& extraDrop);
    // The item now on the cell, dropped from `source`.
    void Drop(std::int32_t cellIndex, DropSource source);

    void ProgressQuest(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                       Platform::Tasks::CancellationToken cancellationToken, ResultCallback callback) override;
    Platform::Tasks::Task<bool>
    LaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex, std::string itemId,
                              Platform::Tasks::CancellationToken cancellationToken) override;

    // Starts a send of what is buffered unless one is running or nothing is; a failure restarts the game when
    // `restartOnFail`, and reloads the active book otherwise.
    void Flush(bool restartOnFail) override;
    // Waits for a running send, then sends what is buffered with restart on failure and waits for that.
    // Completes normally whether the send succeeded or not; the token ends the waiting, not the send. While
    // a failed send hands over to the book reload, it sends nothing.
    Platform::Tasks::Task<> ForceFlushAllAsync(Platform::Tasks::CancellationToken cancellationToken) override;

    // What is recorded and not yet confirmed, oldest first.
    const std::vector<ScenarioOperation>& Buffer() const { return _buffer; }
    // The id the next operation takes.
    std::int32_t NextOperationId() const { return _operationId; }
    bool IsSending() const { return _waitForFlush.has_value(); }

private:
    // Records the operation: numbers and stamps it, reseeds for the next one, and starts an unforced send
    // once the buffer is full.
    void SubmitOperation(const char* type, Payload payload);
    // An operation whose one result is the item taken off `from` (a sale, a use).
    void SubmitTaken(const char* type, std::int32_t from, const Merge::IItemState& item);
    // The item on the board's cell, or an invalid-operation error for an empty one.
    ItemResult ComposeItemResult(std::int32_t index) const;
    static ItemResult ComposeItemResult(std::int32_t index, const Merge::IItemState& item);
    std::vector<ItemResult> ComposeItemResults(const CellList& cells) const;
    // A copy of every item of the board's cell map.
    Merge::FieldStateMap CaptureMergeFieldState() const;
    void Reseed();
    void OnFieldUpdated();
    void ResetScenario();

    void FlushBufferAsyncVoid(bool restartOnFail);
    Platform::Tasks::Task<> FlushBufferAsync(bool restartOnFail);
    Platform::Tasks::Task<> ReloadBookAsync();
    Platform::Tasks::Task<> ForceFlushAllCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ProgressQuestAsync(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                               Platform::Tasks::CancellationToken cancellationToken,
                                               ResultCallback callback);
    Platform::Tasks::Task<bool> LaunchGameBonusLevelCoreAsync(std::string gameId, std::int32_t cellIndex,
                                                              std::string itemId,
                                                              Platform::Tasks::CancellationToken cancellationToken);
    // Ends when the running send ends, or with a cancellation of `cancellationToken`; at once when none runs.
    Platform::Tasks::Task<> WaitForFlushAsync(const Platform::Tasks::CancellationToken& cancellationToken) const;

    std::shared_ptr<Merge::MergeModel> _mergeModel;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    std::shared_ptr<Orchestration::IRestartService> _restartService;
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<Inventory::InventoryModel> _inventoryModel;
    std::shared_ptr<AppPause::IAppPauseService> _appPauseService;
    std::shared_ptr<Network::IApiRequestService> _apiRequestService;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;

    std::int32_t _seed = 0;
    bool _seeded = false;
    std::int32_t _operationId = 1;
    Merge::FieldStateMap _startField;
    std::int32_t _randomCallsCount = 0;
    // The seed of the operation now open, and its generator, made at the operation's first draw (most
    // operations draw nothing, and seeding costs more than the record itself).
    std::optional<std::uint32_t> _operationSeed;
    std::optional<MersenneTwister::MersenneTwister> _random;
    Log _log;

    // Exist exactly while a send runs.
    std::optional<Platform::Tasks::TaskCompletionSource<>> _waitForFlush;
    std::optional<Platform::Tasks::CancellationTokenSource> _cancelFlush;
    std::vector<ScenarioOperation> _buffer;
    bool _isBookReloading = false;
    std::shared_ptr<const ValidateMergeFieldResponse> _lastValidateMergeFieldResponse;

    Platform::Core::Subscription _fieldUpdatedSubscription;
    Platform::Core::Subscription _appPausedSubscription;
    Platform::Core::Subscription _disposal;
};

} // namespace Quillmoor::Fablegrove::Scenario
