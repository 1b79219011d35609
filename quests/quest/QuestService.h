#pragma once

#include "board/merge/IMergeService.h"
#include "board/merge/MergeModel.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceState.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/IHudService.h"
#include "economy/quest/IProgressQuestResult.h"
#include "framework/analytics/AnalyticsValue.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/AsyncEvent.h"
#include "quests/books/BookModel.h"
#include "quests/quest/IQuestNetworkService.h"
#include "economy/reward/IRewardService.h"
#include "quests/quest/IQuestService.h"
#include "quests/quest/QuestModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

// Delivers board items to quest goals and adopts what the server answers.
//
// A delivery is optimistic: the item leaves the board, the goal rises and a completed quest's reward is
// collected at once, while the HUD holds its counters until the completion and reward animations have
// played. The delivery goes to the server through the board's operation log; its answer (the quest list
// and the book) is adopted only once no delivery is in flight, so the last delivery to finish adopts the
// latest answer, and a delivery that starts drops an answer not adopted yet. The HUD hold and the count of
// deliveries in flight are released however a delivery ends.
//
// Also replaces the quest list for the active book, keeps the statistic "Quests" and sends the goal and
// quest analytics events.
class QuestService final : public Common::AService, public IQuestService {
public:
    using Interfaces = Platform::Di::Types<IQuestService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<QuestModel, IQuestNetworkService, Balance::BalanceModel, Books::BookModel,
                                       Hud::HudModel, Hud::IHudService, Merge::MergeModel, Merge::IMergeService,
                                       Fablegrove::Reward::IRewardService>;

    QuestService(std::shared_ptr<QuestModel> questModel, std::shared_ptr<IQuestNetworkService> networkService,
                 std::shared_ptr<Balance::BalanceModel> balanceModel, std::shared_ptr<Books::BookModel> bookModel,
                 std::shared_ptr<Hud::HudModel> hudModel, std::shared_ptr<Hud::IHudService> hudService,
                 std::shared_ptr<Merge::MergeModel> mergeModel, std::shared_ptr<Merge::IMergeService> mergeService,
                 std::shared_ptr<Fablegrove::Reward::IRewardService> rewardService);

    // A completed quest with a positive ParentProgress, after its completion handlers: the book's progress.
    Platform::Tasks::AsyncEvent<std::shared_ptr<const Quest>, Platform::Tasks::CancellationToken>
        QuestParentProgressedAsync;

    void Initialize() override;
    void Dispose() override;

    // One delivery, in this order: the quest and its goal are looked up; the item on the cell must be the
    // goal's item and is taken off the board (either failing is logged and ends the delivery with no
    // effect); an answer not adopted yet is dropped and the delivery counts as in flight; the HUD holds; the
    // goal rises by one; a completed quest's reward is collected; the delivery is handed to the server;
    // a completed quest runs its completion (then its book progress) and reward (then the HUD's animated
    // counters) handlers together; the HUD is released, the delivery is no longer in flight and a stored
    // answer is adopted. A failing or cancelled handler ends the task with that failure, after the release.
    Platform::Tasks::Task<> ProgressQuestAsync(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                               Platform::Tasks::CancellationToken cancellationToken) override;

    // Replaces the quest list (the active book's, or a data or reset answer's) and drops a stored answer.
    // A list that cannot be keyed leaves the current one and fails.
    void UpdateData(QuestList quests);
    // Adopts the stored answer unless a delivery is in flight: its book's progress when it is the active
    // book, then its quest list. An answer without a quest list applies its book and is logged.
    void UpdateData();
    // The delivery's answer from the server (none when there is none): stored, then adopted when it can be.
    void HandleProgressQuest(std::shared_ptr<const IProgressQuestResult> result);

    // Some book has progress above 0, or some goal of the current quests has. False before there are any.
    bool HasAnyProgress() const;
    // The open quests of the book from the server, which replace the list.
    Platform::Tasks::Task<> GetDataAsync(std::optional<std::string> parentId);
    // The quests started again on the server; its answer replaces the list.
    Platform::Tasks::Task<> ResetStateAsync();

    std::int32_t ProgressQuestCount() const { return _progressQuestCount; }
    bool HasStoredResult() const { return _progressQuestResult != nullptr; }

private:
    Platform::Tasks::Task<> ProgressQuestCoreAsync(std::int32_t questId, std::int32_t cellIndex, std::string itemId,
                                                   Platform::Tasks::CancellationToken cancellationToken);
    // Steps 5 to 8 of a delivery, between the HUD's hold and its release.
    Platform::Tasks::Task<> DeliverAsync(std::shared_ptr<Quest> quest, std::shared_ptr<Goal> goal,
                                         std::int32_t cellIndex, Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> CompleteAsync(std::shared_ptr<Quest> quest,
                                          Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> RewardAsync(std::shared_ptr<Quest> quest,
                                        std::map<Balance::CurrencyType, Balance::CurrencyState> states,
                                        Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> GetDataCoreAsync(std::optional<std::string> parentId);
    Platform::Tasks::Task<> ResetStateCoreAsync();

    // Whether the cell holds an item of the id.
    bool CellHolds(std::int32_t cellIndex, const std::string& itemId) const;
    void UpdateStatistic();
    void OnQuestProgressed(const std::shared_ptr<const IQuest>& quest);
    void OnItemCountUpdated(const std::string& itemId, std::int32_t fromCount, std::int32_t toCount);
    Analytics::AnalyticsValue QuestsObject() const;

    Log _log;
    std::int32_t _progressQuestCount = 0;
    std::shared_ptr<const IProgressQuestResult> _progressQuestResult;
    std::shared_ptr<QuestModel> _questModel;
    std::shared_ptr<IQuestNetworkService> _networkService;
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<Books::BookModel> _bookModel;
    std::shared_ptr<Hud::HudModel> _hudModel;
    std::shared_ptr<Hud::IHudService> _hudService;
    std::shared_ptr<Merge::MergeModel> _mergeModel;
    std::shared_ptr<Merge::IMergeService> _mergeService;
    std::shared_ptr<Fablegrove::Reward::IRewardService> _rewardService;
    std::vector<Platform::Core::Subscription> _subscriptions;
};

} // namespace Quillmoor::Fablegrove::Quest
