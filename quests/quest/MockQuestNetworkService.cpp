/*
 * Answers quest requests from the local configuration and a saved state. Deliveries are counted in
 * State by quest and item, UpdateState copies those counts onto the configured quests, and the
 * quests' own completion then decides which ones GetActiveQuests hands out. When too few are open,
 * completed quests are cleared and given out again. A delivery that completes a quest may also
 * move its book on through the book service.
 */
#include "quests/quest/MockQuestNetworkService.h"

#include "framework/common/extensions/EnumerableExtensions.h"
#include "framework/common/extensions/WrappingArithmetic.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "quests/books/MockBookNetworkService.h"

#include <algorithm>
#include <utility>

namespace Quillmoor::Fablegrove::Quest {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::FromResult;
using Platform::Tasks::Task;

void MockQuestNetworkService::Initialize() {
    AMockNetworkService::Initialize();
    if (!State) {
        State.emplace();
    }
    UpdateState();
}

void MockQuestNetworkService::Dispose() {
    _bookNetworkService.reset();
    AMockNetworkService::Dispose();
}

void MockQuestNetworkService::UpdateState() {
    if (!Config || !State) {
        return;
    }
    for (const auto& quest : Config->Quests) {
        const auto stored = State->Quests.find(quest->Id());
        if (stored == State->Quests.end()) {
            continue;
        }
        for (const auto& [itemId, count] : stored->second.GoalsProgress) {
            // The stored count is the running total, not the latest delivery, so copying it again
            // changes nothing.
            quest->UpdateState(itemId, count);
        }
    }
}

QuestList MockQuestNetworkService::GetActiveQuests(const std::optional<std::string>& parentId) {
    // Without a parent id the active book is used; with no active book either, both lists stay
    // empty and so does the answer.
    std::optional<std::string> bookId = parentId;
    if (!bookId) {
        if (const auto& active = _bookModel->ActiveBookRecord()) {
            bookId = active->Id();
        }
    }
    QuestList open;
    QuestList completed;
    if (Config && bookId) {
        for (const auto& quest : Config->Quests) {
            if (quest->ParentId() != *bookId) {
                continue;
            }
            if (!quest->IsCompleted() && open.size() < ActiveQuestCount) {
                open.push_back(quest);
            } else if (quest->IsCompleted()) {
                // Completion is tested again because an open quest beyond the limit also lands in
                // this branch, and it must not be recycled.
                completed.push_back(quest);
            }
        }
    }
    if (open.size() >= ActiveQuestCount) {
        return open;
    }
    // Cannot underflow, since a full list has already returned. With a limit of 3 and one quest
    // open, 2 places are missing: five completed quests are shuffled and cut to 2, while a single
    // completed one leaves the answer at 2 quests.
    const auto missing = ActiveQuestCount - open.size();
    auto recycled = Common::EnumerableExtensions::Shuffle(completed);
    if (recycled.size() > missing) {
        recycled.resize(missing);
    }
    for (const auto& quest : recycled) {
        Recycle(*quest);
        open.push_back(quest);
    }
    // Recycling erased stored entries; unsaved, the old deliveries would come back with the next
    // load.
    SaveState();
    return open;
}

// Reopens a completed quest by clearing both copies of its progress. If the stored entry stayed,
// the next UpdateState would put the old counts back and complete the quest again. A goal that
// cannot be cleared is logged and the rest goes on.
void MockQuestNetworkService::Recycle(Quest& quest) {
    for (const auto& goal : quest.GoalRecords()) {
        if (!goal->UpdateState(0)) {
            std::string message = "Failed to clear quest ";
            message += std::to_string(quest.Id());
            message += " goal: ";
            message += goal->Id();
            Log().Error(message);
        }
    }
    if (!State || State->Quests.erase(quest.Id()) == 0) {
        std::string message = "Failed to clear quest state: ";
        message += std::to_string(quest.Id());
        Log().Error(message);
    }
    // A quest given out again no longer moves its book on.
    quest.SetParentProgress(0);
}

Task<GetQuestDataResponse> MockQuestNetworkService::GetDataAsync(std::optional<std::string> parentId) {
    LogInfo("GetQuestDataRequest");
    return FromResult(LogInfo(GetQuestDataResponse{GetActiveQuests(parentId)}));
}

Task<ResetQuestStateResponse> MockQuestNetworkService::ResetStateAsync() {
    LogInfo("ResetQuestStateRequest");
    State.emplace();
    UpdateState();
    SaveState();
    return FromResult(LogInfo(ResetQuestStateResponse{GetActiveQuests(std::nullopt)}));
}

// Returns without waiting for the answer; the started task delivers it through the callback, which
// may be empty.
void MockQuestNetworkService::ProgressQuest(ProgressQuestRequest request, CancellationToken, ResultCallback callback) {
    Scope()
        .Start(&MockQuestNetworkService::ProgressAndAnswerAsync, this, std::move(request), std::move(callback))
        .Forget(Log());
}

Task<> MockQuestNetworkService::ProgressAndAnswerAsync(ProgressQuestRequest request, ResultCallback callback) {
    auto progress = ProgressQuestAsync(std::move(request));
    auto result = co_await progress;
    if (callback) {
        callback(std::move(result));
    }
}

Task<std::shared_ptr<const IProgressQuestResult>> MockQuestNetworkService::ProgressQuestAsync(ProgressQuestRequest request) {
    return Scope().Start(&MockQuestNetworkService::ProgressQuestCoreAsync, this, std::move(request));
}

Task<std::shared_ptr<const IProgressQuestResult>>
MockQuestNetworkService::ProgressQuestCoreAsync(ProgressQuestRequest request) {
    LogInfo(request);
    auto response = std::make_shared<ProgressQuestResponse>();
    std::shared_ptr<Quest> quest;
    // An unknown quest gets the response as built, with no quest list or book filled in and no
    // state changed; a wrong item below ends the same way.
    if (!Config || !Config->TryGetQuest(request.QuestId, quest)) {
        co_return response;
    }
    const auto& goals = quest->GoalRecords();
    // Checked before the count is touched, because the lookup below would otherwise add an entry
    // for an item the quest does not want.
    if (std::none_of(goals.begin(), goals.end(), [&](const auto& goal) { return goal->Id() == request.ItemId; })) {
        std::string message = "Attempt to progress quest ";
        message += std::to_string(request.QuestId);
        message += " with wrong item: ";
        message += request.ItemId;
        Log().Error(message);
        co_return response;
    }
    if (!State) {
        State.emplace();
    }
    auto& delivered = State->Quests[request.QuestId].GoalsProgress[request.ItemId];
    delivered = Common::WrappingAdd(delivered, 1);
    // Must come before the completion check, which reads the quest and not State.
    UpdateState();
    SaveState();
    // A recycled quest has a parent progress of 0, so completing it again leaves the book alone
    // and the response without a book record.
    if (quest->IsCompleted() && quest->ParentProgress() > 0) {
        auto parent = ProgressQuestParentAsync(quest->ParentId(), quest->ParentProgress());
        const auto progress = co_await parent;
        response->BookRecord = std::make_shared<Books::Book>(quest->ParentId(), 0, progress);
    }
    // Comes last because it may recycle the very quest just completed, which would clear the
    // completion and parent progress read above.
    response->QuestRecords = GetActiveQuests(std::nullopt);
    LogInfo(*response);
    co_return response;
}

Task<std::int32_t> MockQuestNetworkService::ProgressQuestParentAsync(std::string parentId, std::int32_t progressDelta) {
    return Scope().Start(&MockQuestNetworkService::ProgressQuestParentCoreAsync, this, std::move(parentId),
                         progressDelta);
}

Task<std::int32_t> MockQuestNetworkService::ProgressQuestParentCoreAsync(std::string parentId,
                                                                         std::int32_t progressDelta) {
    // Reached only for a completed quest that moves a book; the delivery itself is already saved
    // by then.
    if (!_bookNetworkService) {
        throw Platform::Core::InvalidOperationException("The offline quests have no offline books to progress");
    }
    auto request = _bookNetworkService->ProgressBookAsync({std::move(parentId), progressDelta});
    const auto response = co_await request;
    co_return response.Progress;
}

} // namespace Quillmoor::Fablegrove::Quest
