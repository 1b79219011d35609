#pragma once

#include "board/merge/IMergeHintService.h"
#include "board/merge/MergeModel.h"
#include "economy/tutorial/TutorialService.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/json/Json.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "quests/quest/IQuestHintService.h"
#include "quests/quest/QuestModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Hint {

// After a while without a move, points the board screen at something useful to do: a quest the board can
// complete at once, an item an open goal wants, or two items that merge. The hint is chosen when it is
// scheduled, announced once the player has been idle long enough, and announced again at a fixed delay
// until it is cancelled or replaced; the token that comes with each announcement ends with the hint. Hints
// stay off until the tutorial's merge and quest steps are completed.
class HintService final : public Common::AService, public Merge::IMergeHintService, public Quest::IQuestHintService {
public:
    // The number of quick quest hints shown so far.
    static constexpr const char* QuickQuestHintUseCountKey = "QuickQuestHintUseCount";
    // A quest the board can complete is hinted after the quick timeout for the first ten times.
    static constexpr std::int32_t QuickQuestHintCount = 10;

    // Seconds of game time.
    struct Config {
        // The wait before a hint.
        float HintInactivityTimeout = 0.f;
        // The wait between two announcements of one hint.
        float HintCycleDelay = 0.f;
        // The wait before a quick quest hint.
        float QuickHintInactivityTimeout = 0.f;
        FG_JSON_FIELDS(Config, FG_FIELD(HintInactivityTimeout), FG_FIELD(HintCycleDelay),
                       FG_FIELD(QuickHintInactivityTimeout))
    };

    // A merge hint: the item to drag and the one to drop it on.
    using CellPair = std::pair<std::int32_t, std::int32_t>;

    using Interfaces = Platform::Di::Types<Merge::IMergeHintService, Quest::IQuestHintService,
                                           Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<Config>, Merge::MergeModel, Quest::QuestModel,
                                       Tutorial::TutorialService, Common::ILocalStorage>;

    HintService(Config config, std::shared_ptr<Merge::MergeModel> mergeModel,
                std::shared_ptr<Quest::QuestModel> questModel, std::shared_ptr<Tutorial::TutorialService> tutorialService,
                std::shared_ptr<Common::ILocalStorage> localStorage);

    // Reads how many quick quest hints were shown.
    void Initialize() override;

    // Chooses the hint now and starts its wait, in place of the hint before; nothing while the tutorial's
    // merge and quest steps are not both completed.
    void ScheduleHint(std::int32_t selectedIndex) override;
    void ScheduleHint() override { ScheduleHint(-1); }
    // Ends the current hint, if any.
    void CancelHint() override;

    // The merge hints, best first: the lower items of the chains the quests want, else the lower items of
    // the selected item's chain, else every pair on the board. The last item of a chain takes no part.
    std::vector<CellPair> GetMergeHintPairs(std::int32_t selectedIndex) const;
    // The pairs of one id's cells, in board order: a movable item goes to the next item of the id (a locked
    // one may be a target, never a source); a lone locked item borrows the source of the pair before it, a
    // trailing movable item the target of the pair before it.
    std::vector<CellPair> BuildPositionPairs(const std::vector<std::int32_t>& positions) const;

    std::int32_t QuickQuestHintUseCount() const noexcept { return _quickQuestHintUseCount; }
    // A hint is chosen and waiting or being announced.
    bool IsHintRunning() const noexcept { return _hintCancellation.has_value(); }

private:
    // The hint chosen for a cycle: quest and goal indexes (-1 for none) with the cells in _cellsToHint.
    struct Choice {
        std::int32_t quest = -1;
        std::int32_t goal = -1;
    };

    Platform::Tasks::Task<> CycleHintAsync(std::int32_t selectedIndex);
    Platform::Tasks::Task<> RunCycleAsync(std::int32_t selectedIndex, Platform::Tasks::CancellationToken token);
    // Fills _cellsToHint; false when nothing can be hinted.
    bool ChooseHint(std::int32_t selectedIndex, Choice& choice);
    bool TryGetQuestToHint(std::int32_t& questIndex);
    bool TryGetQuestAndGoalToHint(std::int32_t& questIndex, std::int32_t& goalIndex);
    // The lowest cell holding an unlocked item of the id; -1 for none.
    std::int32_t FirstUnlockedCell(const std::string& itemId) const;
    // The pairs of the ids that come before `itemId` in its chain.
    void AddLowerChainPairs(const std::string& itemId,
                            const Platform::Core::OrderedMap<std::string, std::vector<std::int32_t>>& positions,
                            std::vector<CellPair>& pairs) const;
    bool IsTutorialNeeded() const;

    static const Log& GetLog();

    Config _config;
    std::shared_ptr<Merge::MergeModel> _mergeModel;
    std::shared_ptr<Quest::QuestModel> _questModel;
    std::shared_ptr<Tutorial::TutorialService> _tutorialService;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    // One list for every cycle, handed to CellsHinted itself.
    std::optional<std::vector<std::int32_t>> _cellsToHint;
    std::optional<Platform::Tasks::CancellationTokenSource> _hintCancellation;
    std::int32_t _quickQuestHintUseCount = 0;
};

} // namespace Quillmoor::Fablegrove::Hint
