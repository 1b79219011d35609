/*
 * Carries a delivery from the board to a goal, on to the server and through the card animations,
 * then takes in the server's answer. ProgressQuestCoreAsync frames the run, and DeliverAsync does
 * the work between the HUD's hold and its release. Both ends of a delivery meet in
 * _progressQuestCount and _progressQuestResult: the answer's callback and the end of the
 * animations each call UpdateData, and the later one finds the way free. Model and board events
 * are turned into statistics and analytics beside that.
 */
#include "quests/quest/QuestService.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/DelegateExtensions.h"
#include "framework/common/extensions/WrappingArithmetic.h"
#include "framework/logging/LogManager.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"
#include "quests/quest/QuestAnalytics.h"

#include <exception>
#include <span>
#include <utility>

namespace Quillmoor::Fablegrove::Quest {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;
using Common::DelegateExtensions;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// The progress keys the analytics core fills from its live statistics.
void AddProgressKeys(AnalyticsProperties& properties) {
    for (const char* key : {AnalyticsDataKeys::Book, AnalyticsDataKeys::BookProgress, AnalyticsDataKeys::BookMaxProgress,
                            AnalyticsDataKeys::Location, AnalyticsDataKeys::Milestone}) {
        properties.insert_or_assign(key, AnalyticsValue());
    }
}

} // namespace

QuestService::QuestService(std::shared_ptr<QuestModel> questModel, std::shared_ptr<IQuestNetworkService> networkService,
                           std::shared_ptr<Balance::BalanceModel> balanceModel,
                           std::shared_ptr<Books::BookModel> bookModel, std::shared_ptr<Hud::HudModel> hudModel,
                           std::shared_ptr<Hud::IHudService> hudService, std::shared_ptr<Merge::MergeModel> mergeModel,
                           std::shared_ptr<Merge::IMergeService> mergeService,
                           std::shared_ptr<Fablegrove::Reward::IRewardService> rewardService)
    : _log(LogManager::GetLogger(LogChannels::Quest)), _questModel(std::move(questModel)),
      _networkService(std::move(networkService)), _balanceModel(std::move(balanceModel)),
      _bookModel(std::move(bookModel)), _hudModel(std::move(hudModel)), _hudService(std::move(hudService)),
      _mergeModel(std::move(mergeModel)), _mergeService(std::move(mergeService)),
      _rewardService(std::move(rewardService)) {}

void QuestService::Initialize() {
    AService::Initialize();
    // The handlers capture this, so their subscriptions are kept in the list that Dispose clears.
    // A second Initialize without a Dispose would add a second set, and the analytics events would
    // go out twice.
    _subscriptions.push_back(_questModel->DataChanged.Subscribe([this] { UpdateStatistic(); }));
    _subscriptions.push_back(_questModel->QuestProgressed.Subscribe(
        [this](const std::shared_ptr<const IQuest>& quest) { OnQuestProgressed(quest); }));
    _subscriptions.push_back(_mergeModel->ItemCountUpdated.Subscribe(
        [this](const std::string& itemId, std::int32_t fromCount, std::int32_t toCount) {
            OnItemCountUpdated(itemId, fromCount, toCount);
        }));
}

void QuestService::Dispose() {
    _subscriptions.clear();
    AService::Dispose();
}

Task<> QuestService::ProgressQuestAsync(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                        CancellationToken cancellationToken) {
    // The arguments are copied or moved into the coroutine because it runs on after this call
    // returns; a reference to the caller's string could dangle after the first co_await.
    return Scope().Start(&QuestService::ProgressQuestCoreAsync, this, questId, cellIndex, std::move(itemId),
                         std::move(cancellationToken));
}

Task<> QuestService::ProgressQuestCoreAsync(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                            CancellationToken cancellationToken) {
    std::shared_ptr<Quest> quest;
    std::shared_ptr<Goal> goal;
    if (!_questModel->TryGetQuest(questId, quest) || !quest->TryGetGoal(itemId, goal)) {
        co_return;
    }
    // A met goal takes nothing more (its quest would pay again), and only the goal's own item pays.
    if (goal->IsCompleted() || !CellHolds(cellIndex, itemId) || !_mergeService->TryPayWithItem(cellIndex)) {
        std::string message = "Failed to progress quest ";
        message += std::to_string(questId);
        message += " with item ";
        message += itemId;
        message += " from cell ";
        message += std::to_string(cellIndex);
        _log.Error(message);
        co_return;
    }
    // A stored answer was given without this delivery, so adopting it later would put the goal
    // back below the progress shown by then.
    _progressQuestResult.reset();
    ++_progressQuestCount;
    _hudService->SetSyncActive(false);

    auto delivery = Scope().Start(&QuestService::DeliverAsync, this, quest, goal, cellIndex, cancellationToken);
    // Outcome hands back a failure as a value instead of throwing here, which lets the release
    // below run after a failure or a cancellation too.
    const auto delivered = co_await Platform::Tasks::Outcome(delivery);

    // Released however the delivery ended, so a failed animation never leaves the HUD frozen or the
    // server's answers unadopted.
    _hudService->SetSyncActive(true);
    --_progressQuestCount;
    // Has to follow the decrement, since UpdateData returns while the count is above 0. With two
    // deliveries in flight, the first to end takes the count from 2 to 1 and adopts nothing; the
    // second takes it to 0 and adopts the stored answer.
    UpdateData();
    if (!delivered.IsSucceeded()) {
        std::rethrow_exception(delivered.Error());
    }
}

Task<> QuestService::DeliverAsync(std::shared_ptr<Quest> quest, std::shared_ptr<Goal> goal, std::int32_t cellIndex,
                                  CancellationToken cancellationToken) {
    // The model gets the new progress, say 3 after 2, before the request is made, and IsCompleted
    // is read after it, so the delivery that meets the last goal is the one that pays. At the
    // largest 32-bit value the sum wraps round instead of overflowing.
    _questModel->UpdateQuestState(quest->Id(), goal->Id(), Common::WrappingAdd(goal->Progress(), 1));
    const bool completed = quest->IsCompleted();
    std::map<Balance::CurrencyType, Balance::CurrencyState> states;
    if (completed) {
        const auto reward = quest->Reward();
        std::span<const Balance::CurrencyValue> credit;
        if (reward && reward->Currency()) {
            credit = *reward->Currency();
        }
        // Calculated before the reward is collected, so the credit is laid on a balance that does
        // not hold it yet. The states are kept for RewardAsync, which shows them after the reward
        // handlers.
        states = _balanceModel->CalculateBalance(credit, {}).CurrencyStates;
        if (reward) {
            _rewardService->CollectRewards(*reward);
        }
    }

    // The answer may come after this service's scope has closed. The callback therefore holds its
    // own copy of watch and asks it before touching this.
    auto watch = Scope().Watch();
    // Not awaited: the animations start without the answer. One that arrives while they run is
    // stored; one that arrives when no delivery is in flight is adopted on arrival.
    _networkService->ProgressQuest(ProgressQuestRequest{quest->Id(), cellIndex, goal->Id()}, cancellationToken,
                                   [this, watch](std::shared_ptr<const IProgressQuestResult> result) {
                                       if (watch.IsOpen()) {
                                           HandleProgressQuest(std::move(result));
                                       }
                                   });
    if (!completed) {
        co_return;
    }
    // The completion starts first; both run together.
    auto completion = Scope().Start(&QuestService::CompleteAsync, this, quest, cancellationToken);
    auto reward = Scope().Start(&QuestService::RewardAsync, this, quest, std::move(states), cancellationToken);
    // WaitForAll waits for both even when one fails, so this delivery does not release the HUD
    // while the other is still running.
    auto both = Platform::Tasks::WhenAll(std::vector<Task<>>{completion, reward}, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await both;
}

Task<> QuestService::CompleteAsync(std::shared_ptr<Quest> quest, CancellationToken cancellationToken) {
    // These handlers run to their end before the book's progress is announced, and a failure in
    // them skips that second event. With a ParentProgress of 0 only this one is raised.
    auto completed = DelegateExtensions::WhenAll(QuestCompletedAsync, std::shared_ptr<const IQuest>(quest),
                                                 cancellationToken);
    co_await completed;
    if (quest->ParentProgress() > 0) {
        auto parent = DelegateExtensions::WhenAll(QuestParentProgressedAsync, std::shared_ptr<const Quest>(quest),
                                                  cancellationToken);
        co_await parent;
    }
}

Task<> QuestService::RewardAsync(std::shared_ptr<Quest> quest,
                                 std::map<Balance::CurrencyType, Balance::CurrencyState> states,
                                 CancellationToken cancellationToken) {
    auto rewarded = DelegateExtensions::WhenAll(QuestRewardedAsync, std::shared_ptr<const IQuest>(quest),
                                                cancellationToken);
    co_await rewarded;
    // Reached only when the reward handlers succeeded, and before this delivery releases the HUD,
    // because the release waits for DeliverAsync to end.
    _hudModel->UpdateCurrencyStates(states, true);
}

void QuestService::UpdateData(QuestList quests) {
    // SetData comes first: when it throws, an answer still stored is kept. Once the list is
    // replaced, a stored answer must not overwrite it.
    _questModel->SetData(std::move(quests));
    _progressQuestResult.reset();
}

void QuestService::UpdateData() {
    if (_progressQuestCount > 0 || !_progressQuestResult) {
        return;
    }
    // Taken out of the field before it is applied, so a call back into this method from a model's
    // handler finds nothing to adopt twice. It also means one attempt per answer: after an error
    // below it is not tried again.
    const auto result = std::move(_progressQuestResult);
    _progressQuestResult.reset();
    try {
        const auto book = result->Book();
        const auto& active = _bookModel->ActiveBookRecord();
        if (book && active && book->Id() == active->Id()) {
            _bookModel->UpdateBookState(book->Progress());
        }
        if (!result->Quests()) {
            _log.Error("A quest delivery's answer holds no quest list; the quests stay as they are");
            return;
        }
        UpdateData(*result->Quests());
    } catch (...) {
        // A list that cannot be keyed leaves the current one; the delivery that adopts it goes on.
        _log.Exception(std::current_exception());
    }
}

void QuestService::HandleProgressQuest(std::shared_ptr<const IProgressQuestResult> result) {
    // The newest answer replaces one still waiting. A null does so too, and UpdateData then
    // returns at its first test.
    _progressQuestResult = std::move(result);
    UpdateData();
}

bool QuestService::HasAnyProgress() const {
    if (const auto& books = _bookModel->BookRecords()) {
        for (const auto& book : *books) {
            if (book->Progress() > 0) {
                return true;
            }
        }
    }
    if (const auto& quests = _questModel->QuestRecords()) {
        for (const auto& quest : *quests) {
            for (const auto& goal : quest->GoalRecords()) {
                if (goal && goal->Progress() > 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

Task<> QuestService::GetDataAsync(std::optional<std::string> parentId) {
    return Scope().Start(&QuestService::GetDataCoreAsync, this, std::move(parentId));
}

Task<> QuestService::GetDataCoreAsync(std::optional<std::string> parentId) {
    // Nothing is caught here, unlike in UpdateData(): a failed request or a list that SetData
    // refuses ends the task with that failure.
    auto request = _networkService->GetDataAsync(std::move(parentId));
    auto response = co_await request;
    if (!response.Quests) {
        _log.Error("The quest data holds no quest list; the quests stay as they are");
        co_return;
    }
    UpdateData(std::move(*response.Quests));
}

Task<> QuestService::ResetStateAsync() {
    return Scope().Start(&QuestService::ResetStateCoreAsync, this);
}

Task<> QuestService::ResetStateCoreAsync() {
    auto request = _networkService->ResetStateAsync();
    auto response = co_await request;
    if (!response.Quests) {
        _log.Error("The quest reset holds no quest list; the quests stay as they are");
        co_return;
    }
    // The list is replaced at once, even with a delivery in flight; that delivery keeps its own
    // quest and goal alive through shared pointers.
    UpdateData(std::move(*response.Quests));
}

bool QuestService::CellHolds(std::int32_t cellIndex, const std::string& itemId) const {
    const auto field = _mergeModel->Field();
    // Valid cells run from 0 to size - 1, so a field of 63 accepts 62 and refuses 63. The negative
    // test comes before the cast, which would turn -1 into a huge unsigned number.
    if (!field || cellIndex < 0 || static_cast<std::size_t>(cellIndex) >= field->size()) {
        return false;
    }
    const auto item = (*field)[static_cast<std::size_t>(cellIndex)];
    return item && item->Id() == itemId;
}

AnalyticsValue QuestService::QuestsObject() const {
    const auto quests = _questModel->Quests();
    return quests ? QuestAnalytics::ToObject(*quests) : AnalyticsValue();
}

void QuestService::UpdateStatistic() {
    if (_questModel->Exists()) {
        AnalyticsService()->Stats().insert_or_assign(AnalyticsDataKeys::Quests, QuestsObject());
    }
}

void QuestService::OnQuestProgressed(const std::shared_ptr<const IQuest>& quest) {
    UpdateStatistic();
    AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::Quest, quest->Id());
    properties.insert_or_assign(AnalyticsDataKeys::Quests, QuestsObject());
    AddProgressKeys(properties);
    const bool completed = quest->IsCompleted();
    if (completed) {
        // The raw pointer is borrowed from what Reward() returns and is used only within this
        // statement; it is null for a quest without a reward.
        QuestAnalytics::AddToAnalytics(properties, quest->Reward().get());
    }
    AnalyticsService()->SendEvent(completed ? AnalyticsEventNames::QuestCompleted : AnalyticsEventNames::QuestProgressed,
                                  properties);
}

void QuestService::OnItemCountUpdated(const std::string& itemId, std::int32_t fromCount, std::int32_t toCount) {
    // Only a crossing of zero counts: 0 to 1 is achieved, 2 to 0 is lost, and 1 to 2 or 2 to 1 is
    // neither. Counts below 0 are treated like 0.
    const bool achieved = toCount > 0 && fromCount <= 0;
    const bool lost = toCount <= 0 && fromCount > 0;
    // A delivery in flight took the item itself; that is no loss.
    if ((!achieved && !lost) || (lost && _progressQuestCount > 0) || !_questModel->IsCandidate(itemId)) {
        return;
    }
    AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::Item, itemId);
    properties.insert_or_assign(AnalyticsDataKeys::Count, toCount);
    properties.insert_or_assign(AnalyticsDataKeys::Quests, QuestsObject());
    AddProgressKeys(properties);
    AnalyticsService()->SendEvent(achieved ? AnalyticsEventNames::GoalAchieved : AnalyticsEventNames::GoalLost,
                                  properties);
}

} // namespace Quillmoor::Fablegrove::Quest
