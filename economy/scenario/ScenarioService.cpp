/*
 * Records board actions as numbered operations, each with its own random seed, and sends them in
 * batches together with the board before and after. An action draws through GetRandomRange,
 * changes the board and is then recorded, which moves on to the next id and seed. A batch leaves
 * when the buffer is full, the app pauses or a caller asks, and one send runs at a time. A reply
 * updates the balance and the bag; a failure restarts the game or reloads the book. A board update
 * drops unsent operations and cancels the running send.
 */
#include "economy/scenario/ScenarioService.h"

#include "board/merge/ItemState.h"
#include "framework/common/extensions/WrappingArithmetic.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include <utility>

namespace Quillmoor::Fablegrove::Scenario {

using Platform::Core::ArgumentOutOfRangeException;
using Platform::Core::InvalidOperationException;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

ScenarioService::ScenarioService(std::shared_ptr<Merge::MergeModel> mergeModel,
                                 std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService,
                                 std::shared_ptr<Orchestration::IRestartService> restartService,
                                 std::shared_ptr<Balance::BalanceModel> balanceModel,
                                 std::shared_ptr<Inventory::InventoryModel> inventoryModel,
                                 std::shared_ptr<AppPause::IAppPauseService> appPauseService,
                                 std::shared_ptr<Network::IApiRequestService> apiRequestService,
                                 std::shared_ptr<CustomTime::API::IGameClock> clock)
    : _mergeModel(std::move(mergeModel)), _orchestrationService(std::move(orchestrationService)),
      _restartService(std::move(restartService)), _balanceModel(std::move(balanceModel)),
      _inventoryModel(std::move(inventoryModel)), _appPauseService(std::move(appPauseService)),
      _apiRequestService(std::move(apiRequestService)), _clock(std::move(clock)),
      _log(LogManager::GetLogger(LogChannels::Scenario)) {}

void ScenarioService::Initialize() {
    AService::Initialize();
    _fieldUpdatedSubscription = _mergeModel->FieldUpdated.Subscribe([this] { OnFieldUpdated(); });
    // Pausing sends what is buffered; resuming does nothing.
    _appPausedSubscription = _appPauseService->AppPaused.Subscribe([this](bool paused) {
        if (paused) {
            FlushBufferAsyncVoid(false);
        }
    });
    // Both handlers capture this, so they are unsubscribed when the service's token is cancelled.
    _disposal = CancelWithService().Register([this] {
        _fieldUpdatedSubscription.Dispose();
        _appPausedSubscription.Dispose();
    });
}

// Expects no draws since the last operation and an empty buffer; otherwise it logs an error and
// drops the buffered operations. Ids restart at 1, so with seed 1000 the first operation records
// effective seed 1001. The generator is not rebuilt here: the new seed takes effect at the next
// Reseed.
void ScenarioService::SetSeed(std::int32_t seed) {
    if (_randomCallsCount > 0) {
        _log.Error(fmt::format("Setting seed while operation is in progress, randomCallsCount={}", _randomCallsCount));
    }
    if (!_buffer.empty()) {
        _log.Error(fmt::format("Setting seed while buffer is not empty, dropping {} operations", _buffer.size()));
        _buffer.clear();
    }
    _seed = seed;
    _seeded = true;
    _operationId = 1;
}

// Draws from [min, max), where min must not be negative and the range must not be empty. Draws
// between two operations continue one generator, so their number and order decide the results.
std::int32_t ScenarioService::GetRandomRange(std::int32_t min, std::int32_t max) {
    if (min < 0 || min >= max) {
        throw ArgumentOutOfRangeException(min < 0 ? "min" : "max",
                                          fmt::format("No draw from the range [{}, {}).", min, max));
    }
    // Stays above zero until an operation is recorded or the board is reset, which is how SetSeed
    // and OnFieldUpdated notice an unfinished action.
    ++_randomCallsCount;
    if (!_random) {
        // A draw before the first board or operation would come from a generator the server cannot know;
        // it gets the one the next reset would make.
        if (!_operationSeed) {
            Reseed();
        }
        _random.emplace();
        _random->init_genrand(*_operationSeed);
    }
    const std::uint32_t r = _random->genrand_int32();
    // With min 3, max 7 and r 10, 10 % 4 is 2 and the result is 5. The remainder is taken
    // unsigned, so it cannot be negative.
    const auto result = min + static_cast<std::int32_t>(r % static_cast<std::uint32_t>(max - min));
    if (_log.IsInfoEnabled()) {
        _log.Info(fmt::format("GetRandomRange: randomCallsCount={}, min={}, max={}, result={}", _randomCallsCount, min,
                              max, result));
    }
    return result;
}

// The result lists the merged item on `to` first and the extra drops after it. Items are read from
// the board, so it must already show the outcome. An empty cell throws before anything is
// recorded, leaving id and seed as they were.
void ScenarioService::Merge(std::int32_t from, std::int32_t to, const std::optional<CellList>& extraDrop,
                            const CellList& activated) {
    Payload payload;
    payload.From = from;
    payload.To = to;
    payload.Result.emplace(1, ComposeItemResult(to));
    if (extraDrop) {
        auto drops = ComposeItemResults(*extraDrop);
        payload.Result->insert(payload.Result->end(), drops.begin(), drops.end());
    }
    // Set even when no cell was activated, so the payload then carries an empty list, whereas
    // Apply can leave the field out.
    payload.Affected = ComposeItemResults(activated);
    SubmitOperation(OperationType::Merge, std::move(payload));
}

void ScenarioService::Apply(std::int32_t from, std::int32_t to, const std::optional<CellList>& affected) {
    Payload payload;
    payload.From = from;
    payload.To = to;
    if (affected) {
        payload.Affected = ComposeItemResults(*affected);
    }
    SubmitOperation(OperationType::Apply, std::move(payload));
}

void ScenarioService::Move(std::int32_t from, std::int32_t to) {
    Payload payload;
    payload.From = from;
    payload.To = to;
    SubmitOperation(OperationType::Move, std::move(payload));
}

void ScenarioService::Sell(std::int32_t from, const Merge::IItemState& soldItem) {
    SubmitTaken(OperationType::Sell, from, soldItem);
}

void ScenarioService::Unlock(std::int32_t from) {
    Payload payload;
    payload.From = from;
    payload.Result.emplace(1, ComposeItemResult(from));
    SubmitOperation(OperationType::Unlock, std::move(payload));
}

void ScenarioService::Use(std::int32_t from, const Merge::IItemState& usedItem) {
    SubmitTaken(OperationType::Use, from, usedItem);
}

// Sell and Use share this: the item is handed in because it may have left the board already.
void ScenarioService::SubmitTaken(const char* type, std::int32_t from, const Merge::IItemState& item) {
    Payload payload;
    payload.From = from;
    payload.Result.emplace(1, ComposeItemResult(from, item));
    SubmitOperation(type, std::move(payload));
}

void ScenarioService::Activate(std::int32_t from, const std::optional<CellList>& extraDrop) {
    Payload payload;
    payload.From = from;
    // With extraDrop present, even if empty, the activated item itself comes first in the result;
    // without it there is no result list.
    if (extraDrop) {
        payload.Result.emplace(1, ComposeItemResult(from));
        auto drops = ComposeItemResults(*extraDrop);
        payload.Result->insert(payload.Result->end(), drops.begin(), drops.end());
    }
    SubmitOperation(OperationType::Activate, std::move(payload));
}

void ScenarioService::Drop(std::int32_t cellIndex, DropSource source) {
    Payload payload;
    payload.Source = static_cast<std::int32_t>(source);
    payload.Result.emplace(1, ComposeItemResult(cellIndex));
    SubmitOperation(OperationType::Drop, std::move(payload));
}

void ScenarioService::ProgressQuest(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                    CancellationToken cancellationToken, ResultCallback callback) {
    Scope()
        .Start(&ScenarioService::ProgressQuestAsync, this, questId, cellIndex, std::move(itemId),
               std::move(cancellationToken), std::move(callback))
        .Forget(_log);
}

// Records the quest step, sends everything pending and hands the latest reply to the callback. A
// failure in any of these steps, cancellation included, ends in a callback with null.
Task<> ScenarioService::ProgressQuestAsync(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                           CancellationToken cancellationToken, ResultCallback callback) {
    std::exception_ptr failure;
    try {
        Payload payload;
        payload.QuestId = questId;
        payload.From = cellIndex;
        payload.GoalItemId = std::move(itemId);
        SubmitOperation(OperationType::FillTarget, std::move(payload));
    } catch (...) {
        // Kept rather than handled here, so that recording, sending and the callback share one
        // failure path at the end.
        failure = std::current_exception();
    }
    if (!failure) {
        auto flushed = co_await Platform::Tasks::Outcome(ForceFlushAllAsync(cancellationToken));
        failure = flushed.Error();
    }
    if (!failure) {
        try {
            if (callback) {
                callback(_lastValidateMergeFieldResponse);
            }
        } catch (...) {
            // A callback that throws is therefore called a second time, with null.
            failure = std::current_exception();
        }
        if (!failure) {
            co_return;
        }
    }
    // Cancellation is an expected end and is not logged.
    if (!Platform::Core::IsCancellation(failure)) {
        _log.Exception(failure);
    }
    if (callback) {
        callback(nullptr);
    }
}

Task<bool> ScenarioService::LaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex, std::string itemId,
                                                      CancellationToken cancellationToken) {
    return Scope().Start(&ScenarioService::LaunchGameBonusLevelCoreAsync, this, std::move(gameId), cellIndex,
                         std::move(itemId), std::move(cancellationToken));
}

// True when the latest reply names gameId as the started game; failure to record, cancellation and
// a failed wait give false.
Task<bool> ScenarioService::LaunchGameBonusLevelCoreAsync(std::string gameId, std::int32_t cellIndex,
                                                          std::string itemId, CancellationToken cancellationToken) {
    try {
        Payload payload;
        payload.From = cellIndex;
        // Recorded as a use, but with the item's id in place of the result list that Use writes.
        payload.ItemId = std::move(itemId);
        SubmitOperation(OperationType::Use, std::move(payload));
    } catch (const std::exception& error) {
        _log.Exception(error);
        co_return false;
    }
    auto flushed = co_await Platform::Tasks::Outcome(ForceFlushAllAsync(std::move(cancellationToken)));
    if (flushed.IsCanceled()) {
        co_return false;
    }
    if (flushed.IsFaulted()) {
        _log.Exception(flushed.Error());
        co_return false;
    }
    const auto& reply = _lastValidateMergeFieldResponse;
    co_return reply && reply->StartedGame&& * reply->StartedGame == gameId;
}

void ScenarioService::Flush(bool restartOnFail) {
    FlushBufferAsyncVoid(restartOnFail);
}

Task<> ScenarioService::ForceFlushAllAsync(CancellationToken cancellationToken) {
    return Scope().Start(&ScenarioService::ForceFlushAllCoreAsync, this, std::move(cancellationToken));
}

Task<> ScenarioService::ForceFlushAllCoreAsync(CancellationToken cancellationToken) {
    // A send already running has a fixed batch. If 3 of 5 operations are on their way, this waits
    // for those 3 and the send below takes the other 2.
    co_await WaitForFlushAsync(cancellationToken);
    // Lowered again only after the failed send has released its waiters, so the forced send of the book
    // reload's own switch finds it raised and sends nothing.
    if (!_isBookReloading) {
        FlushBufferAsyncVoid(true);
        // FlushBufferAsync sets _waitForFlush before it first suspends, so this wait sees the new
        // send. With an empty buffer nothing was started and it completes at once.
        co_await WaitForFlushAsync(cancellationToken);
    }
}

// The token ends this wait alone; the send itself goes on.
Task<> ScenarioService::WaitForFlushAsync(const CancellationToken& cancellationToken) const {
    if (!_waitForFlush) {
        return Platform::Tasks::CompletedTask();
    }
    return Platform::Tasks::WhenCompletedOrCanceled(_waitForFlush->Task(), cancellationToken);
}

// Closes the current action: the operation gets the seed its draws used, then id and generator
// move on. With seed 1000 and id 4 it records 1004, and later draws use 1005.
void ScenarioService::SubmitOperation(const char* type, Payload payload) {
    _randomCallsCount = 0;
    ScenarioOperation operation;
    operation.Id = _operationId;
    operation.Type = type;
    operation.TS = _clock->Now();
    operation.Payload = std::move(payload);
    // Must be computed before the id is raised, or it would not match the draws already made.
    operation.EffectiveSeed = Common::WrappingAdd(_seed, _operationId);
    _operationId = Common::WrappingAdd(_operationId, 1);
    _buffer.push_back(std::move(operation));
    Reseed();
    if (_log.IsInfoEnabled()) {
        _log.Info(fmt::format("SubmitOperation: bufferCount={} operation={}", _buffer.size(),
                              Platform::Json::Serialize(_buffer.back())));
    }
    // While a send is running this starts nothing, so the buffer can grow past the limit; each
    // later operation tries again.
    if (_buffer.size() >= MaxOperationBufferSize) {
        FlushBufferAsyncVoid(false);
    }
}

// Reads the item from the live board. A missing board, an index out of range and an empty cell all
// throw.
ItemResult ScenarioService::ComposeItemResult(std::int32_t index) const {
    std::shared_ptr<Merge::IItemState> item;
    if (const auto field = _mergeModel->Field();
        field && index >= 0 && static_cast<std::size_t>(index) < field->size()) {
        item = (*field)[static_cast<std::size_t>(index)];
    }
    if (!item) {
        throw InvalidOperationException(fmt::format("No item on cell {} to record", index));
    }
    ItemResult result = ComposeItemResult(index, *item);
    // The overload that takes an item leaves the level at 0, so it is filled in here.
    result.ModifierLevel = item->ModifierLevel();
    return result;
}

ItemResult ScenarioService::ComposeItemResult(std::int32_t index, const Merge::IItemState& item) {
    ItemResult result;
    result.Id = item.Id();
    result.Modifier = item.Modifier();
    result.ActivationTime = item.ActivationTime();
    result.Position = index;
    return result;
}

std::vector<ItemResult> ScenarioService::ComposeItemResults(const CellList& cells) const {
    std::vector<ItemResult> results;
    results.reserve(cells.size());
    for (const auto cell : cells) {
        results.push_back(ComposeItemResult(cell));
    }
    return results;
}

// Makes new item states, so later board changes do not reach the snapshot. Empty cells are left
// out, and without a board the map is empty.
Merge::FieldStateMap ScenarioService::CaptureMergeFieldState() const {
    Merge::FieldStateMap copy;
    if (const auto& map = _mergeModel->FieldState()) {
        const auto now = _clock->Now();
        for (const auto& [cell, item] : *map) {
            if (item) {
                copy.emplace(cell, std::make_shared<Merge::ItemState>(*item, now));
            }
        }
    }
    return copy;
}

// Drops the generator, and the next draw builds a new one from this seed. The sum wraps: seed
// 2147483647 with id 1 becomes 2147483648 once read as unsigned.
void ScenarioService::Reseed() {
    _operationSeed = static_cast<std::uint32_t>(Common::WrappingAdd(_seed, _operationId));
    _random.reset();
}

void ScenarioService::OnFieldUpdated() {
    if (_randomCallsCount > 0) {
        _log.Error(fmt::format("Field updated while operation is in progress, randomCallsCount={}", _randomCallsCount));
    }
    if (!_buffer.empty()) {
        _log.Error(fmt::format("Field updated while buffer is not empty, dropping {} operations", _buffer.size()));
        // Gives the dropped ids back: with 5, 6 and 7 buffered and 8 next, the next id is 5 again.
        // It must precede ResetScenario, which reseeds from this id.
        _operationId = Common::WrappingSubtract(_operationId, static_cast<std::int32_t>(_buffer.size()));
    }
    ResetScenario();
}

void ScenarioService::ResetScenario() {
    Reseed();
    _randomCallsCount = 0;
    _buffer.clear();
    _startField = CaptureMergeFieldState();
    // Last: the cancelled send releases its waiters inside Cancel(), and a forced send resuming there must
    // find the new board and an empty buffer, not the batch that was dropped.
    if (_cancelFlush) {
        // A copy, because the cancelled send clears _cancelFlush while Cancel() is still running.
        auto cancelFlush = *_cancelFlush;
        cancelFlush.Cancel();
    }
}

void ScenarioService::FlushBufferAsyncVoid(bool restartOnFail) {
    // _waitForFlush marks a running send. Operations skipped here stay buffered for a later call.
    if (_waitForFlush || _buffer.empty()) {
        return;
    }
    Scope().Start(&ScenarioService::FlushBufferAsync, this, restartOnFail).Forget(_log);
}

// Sends one batch and adopts the reply. Failures are collected instead of thrown, so the cleanup
// at the end runs and the waiters are released, after a failed send too.
Task<> ScenarioService::FlushBufferAsync(bool restartOnFail) {
    TaskCompletionSource<> waitForFlush;
    _waitForFlush = waitForFlush;
    // Linked to the service's token, so either a board reset or the end of the service stops the
    // send.
    auto cancelFlush = CancellationTokenSource::CreateLinkedTokenSource(CancelWithService());
    _cancelFlush = cancelFlush;

    // Fixes the batch now, at the same moment as the end board, because operations can be added
    // during the send.
    const std::size_t count = _buffer.size();
    auto endField = CaptureMergeFieldState();
    // Taken before sending, so the reply's balance and bag carry the time of the request, not of
    // its arrival.
    const auto updateTime = _clock->Now();
    ValidateMergeFieldRequest request;
    request.StartField = _startField;
    request.EndField = endField;
    request.Scenario.assign(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(count));

    Task<ValidateMergeFieldResponse> send;
    try {
        // A validation always answers, so an empty reply is a failed send; the send is not repeated.
        send = _apiRequestService->SendApiRequestWithReplyAsync<ValidateMergeFieldRequest, ValidateMergeFieldResponse>(
            ValidatePath, request, cancelFlush.Token(), Network::HttpMethod::Patch, 0);
    } catch (...) {
        // An exception thrown before a task exists becomes a failed task and takes the same path
        // as a failed reply.
        send = Task<ValidateMergeFieldResponse>::FromException(std::current_exception());
    }
    auto sent = co_await Platform::Tasks::Outcome(send);

    // A cancelled send is no failure: no reload or restart follows, and the reply handling is
    // skipped.
    std::exception_ptr failure = sent.IsFaulted() ? sent.Error() : nullptr;
    if (sent.IsSucceeded()) {
        try {
            // Operations recorded meanwhile stay for the next batch, which starts from this end board.
            _buffer.erase(_buffer.begin(),
                          _buffer.begin() + static_cast<std::ptrdiff_t>(std::min(count, _buffer.size())));
            _startField = std::move(endField);
            auto reply = std::make_shared<ValidateMergeFieldResponse>(std::move(sent.Value()));
            _lastValidateMergeFieldResponse = reply;
            if (reply->BalanceState) {
                auto balance = *reply->BalanceState;
                balance.UpdateTime = updateTime;
                _balanceModel->UpdateBalanceState(std::move(balance), false);
            }
            if (reply->InventoryState) {
                _inventoryModel->SetData(reply->InventoryState->Items, updateTime);
            }
        } catch (...) {
            // A reply that cannot be applied counts as a failed send, although its operations have
            // already left the buffer.
            failure = std::current_exception();
        }
    }
    if (failure) {
        _log.Exception(failure);
        // Forced sends pass true and restart the game; sends on pause or a full buffer pass false
        // and reload the book.
        if (restartOnFail) {
            _restartService->Restart();
        } else {
            _isBookReloading = true;
            Scope().Start(&ScenarioService::ReloadBookAsync, this).Forget(_log);
        }
    }

    // Cleared before the waiters are released, since a forced send resuming there must be able to
    // start the next batch.
    _waitForFlush.reset();
    _cancelFlush.reset();
    cancelFlush.Dispose();
    // Every waiter runs here, before the flag below is lowered.
    waitForFlush.TrySetResult();
    _isBookReloading = false;
}

// The board is played again only after the BookReloadedAsync handlers have finished; if one
// throws, it is not played.
Task<> ScenarioService::ReloadBookAsync() {
    co_await BookReloadedAsync.InvokeAsync();
    _orchestrationService->PlayMergeField();
}

} // namespace Quillmoor::Fablegrove::Scenario
