/*
 * Chooses what to hint on the board and announces it repeatedly until cancelled. ScheduleHint
 * starts CycleHintAsync, which cancels the cycle before it and runs RunCycleAsync under a new
 * token. That makes one choice through ChooseHint, waits out the inactivity time and then raises
 * the events in a loop. The choice is not renewed within a cycle, so a changed board needs another
 * ScheduleHint. The cycles share the cell list and the stored cancellation source, which is why a
 * new cycle cancels the old one before it clears the list.
 */
#include "quests/hint/HintService.h"

#include "board/merge/IItemConfig.h"
#include "board/merge/IItemGroup.h"
#include "board/merge/ItemExtensions.h"
#include "framework/common/extensions/NumericConversions.h"
#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <algorithm>
#include <cmath>
#include <string>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Hint::HintService::Config);

namespace Quillmoor::Fablegrove::Hint {

using Merge::ItemExtensions;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

namespace {

// A setting in seconds as a wait in milliseconds; nothing below 0.
std::int64_t Milliseconds(float seconds) {
    // 1.5 seconds become 1500 and 0.0004 seconds round to 0. A negative value or NaN fails the
    // comparison below and gives 0 as well.
    const auto rounded = std::nearbyint(static_cast<double>(seconds) * 1000.0);
    return rounded > 0.0 ? Common::NumericConversions::ClampToInteger<std::int64_t>(rounded) : 0;
}

// The ids before `itemId` in its chain, first tier first; none off a chain.
std::vector<std::string> LowerIds(const Merge::IItemConfig* config, const std::string& itemId) {
    const auto* group = config ? config->Group() : nullptr;
    if (!group) {
        return {};
    }
    const auto& sequence = group->MergeSequence();
    const auto at = std::find(sequence.begin(), sequence.end(), itemId);
    // The range ends before the item itself: in a chain A, B, C the item C gives A and B, and A
    // gives nothing.
    return {sequence.begin(), at};
}

} // namespace

const Log& HintService::GetLog() {
    static const Log log = LogManager::GetLogger(LogChannels::Hint);
    return log;
}

HintService::HintService(Config config, std::shared_ptr<Merge::MergeModel> mergeModel,
                         std::shared_ptr<Quest::QuestModel> questModel,
                         std::shared_ptr<Tutorial::TutorialService> tutorialService,
                         std::shared_ptr<Common::ILocalStorage> localStorage)
    : _config(config), _mergeModel(std::move(mergeModel)), _questModel(std::move(questModel)),
      _tutorialService(std::move(tutorialService)), _localStorage(std::move(localStorage)) {}

void HintService::Initialize() {
    AService::Initialize();
    // The count of quick hints outlives the session: it is read once here and written back each
    // time RunCycleAsync uses one up.
    _quickQuestHintUseCount = _localStorage->GetInt(QuickQuestHintUseCountKey, 0);
}

bool HintService::IsTutorialNeeded() const {
    // Both tutorial steps have to be completed; while either is open, ScheduleHint starts nothing.
    return !_tutorialService->IsStepCompleted(Tutorial::TutorialType::MergeItems) ||
           !_tutorialService->IsStepCompleted(Tutorial::TutorialType::QuestComplete);
}

void HintService::ScheduleHint(std::int32_t selectedIndex) {
    if (IsTutorialNeeded()) {
        return;
    }
    std::string line("ScheduleHint: selectedIndex=");
    line += std::to_string(selectedIndex);
    GetLog().Info(line);
    // No CancelHint is needed first, because the new cycle cancels the one before it.
    Scope().Start(&HintService::CycleHintAsync, this, selectedIndex).Forget(GetLog());
}

void HintService::CancelHint() {
    GetLog().Info("CancelHint");
    if (_hintCancellation) {
        // A copy: the cycle lets go of its source as it ends, inside the cancellation.
        auto source = *_hintCancellation;
        source.Cancel();
    }
}

Task<> HintService::CycleHintAsync(std::int32_t selectedIndex) {
    // The source is linked to the service's own token, so the cycle ends with the service as well
    // as through CancelHint or a newer cycle.
    auto source = CancellationTokenSource::CreateLinkedTokenSource(CancelWithService());
    // The old cycle may finish inside Cancel and reset the member, so a local copy is cancelled
    // and the new source is stored only afterwards.
    if (_hintCancellation) {
        auto previous = *_hintCancellation;
        previous.Cancel();
    }
    _hintCancellation = source;
    const auto token = source.Token();
    auto cycle = RunCycleAsync(selectedIndex, token);
    // Outcome hands back a failure as a value, so the clean-up below also runs after a fault or a
    // cancellation. Only a fault is logged.
    const auto ended = co_await Platform::Tasks::Outcome(cycle);
    if (ended.IsFaulted()) {
        GetLog().Exception(ended.Error());
    }
    // A newer cycle may hold the place by now; only this cycle's own source goes.
    if (_hintCancellation && _hintCancellation->Token() == token) {
        _hintCancellation.reset();
    }
    source.Dispose();
}

Task<> HintService::RunCycleAsync(std::int32_t selectedIndex, CancellationToken token) {
    // The choosing methods only append to this list, so cells of an earlier cycle have to be
    // removed first.
    if (_cellsToHint) {
        _cellsToHint->clear();
    } else {
        _cellsToHint.emplace();
    }
    Choice choice;
    if (!ChooseHint(selectedIndex, choice)) {
        co_return;
    }
    std::string line("CycleHintAsyncVoid: questToHint=");
    line += std::to_string(choice.quest);
    line += ", goalToHint=";
    line += std::to_string(choice.goal);
    line += ", cellsToHintCount=";
    line += std::to_string(_cellsToHint->size());
    GetLog().Info(line);

    // A quest without a goal is the result of TryGetQuestToHint: the whole quest can be completed.
    // Only such hints get the shorter wait, and only until the count is used up; with a limit of
    // 3, counts 0, 1 and 2 qualify and the next hint waits the normal time.
    const bool quick = _quickQuestHintUseCount < QuickQuestHintCount && choice.quest >= 0 && choice.goal == -1;
    auto inactivity =
        Platform::Tasks::Delay(Milliseconds(quick ? _config.QuickHintInactivityTimeout : _config.HintInactivityTimeout),
                               token);
    const auto waited = co_await Platform::Tasks::Outcome(inactivity);
    // A cycle cancelled during the wait has shown nothing, so it leaves before a quick hint is
    // counted.
    if (!waited.IsSucceeded()) {
        co_return;
    }
    if (quick) {
        ++_quickQuestHintUseCount;
        _localStorage->SetInt(QuickQuestHintUseCountKey, _quickQuestHintUseCount);
    }
    // Every announcement waits for the next, so even a delay of 0 lets a frame pass between two.
    while (!token.IsCancellationRequested()) {
        // A merge hint has no quest and announces its cells alone.
        if (choice.quest >= 0) {
            QuestHinted.Raise(choice.quest, choice.goal, token);
        }
        // The token is checked again because a handler of QuestHinted may have cancelled the
        // cycle.
        if (!token.IsCancellationRequested() && !_cellsToHint->empty()) {
            CellsHinted.Raise(_cellsToHint, token);
        }
        auto delay = Platform::Tasks::Delay(Milliseconds(_config.HintCycleDelay), token);
        const auto paused = co_await Platform::Tasks::Outcome(delay);
        if (!paused.IsSucceeded()) {
            co_return;
        }
    }
}

// Tries the hints in order of precedence: a quest that can be completed, a goal with at least one
// item on the board, then a pair to merge. An attempt that fails adds no cells, so the next one
// starts with an empty list.
bool HintService::ChooseHint(std::int32_t selectedIndex, Choice& choice) {
    if (TryGetQuestToHint(choice.quest)) {
        return true;
    }
    if (TryGetQuestAndGoalToHint(choice.quest, choice.goal)) {
        return true;
    }
    const auto pairs = GetMergeHintPairs(selectedIndex);
    if (pairs.empty()) {
        return false;
    }
    // Only the first pair is hinted, so the order in which GetMergeHintPairs collects them decides
    // which one the player sees.
    _cellsToHint->push_back(pairs.front().first);
    _cellsToHint->push_back(pairs.front().second);
    return true;
}

bool HintService::TryGetQuestToHint(std::int32_t& questIndex) {
    const auto quests = _questModel->Quests();
    const auto field = _mergeModel->Field();
    if (!quests || !field) {
        return false;
    }
    for (std::size_t index = 0; index < quests->size(); ++index) {
        const auto quest = (*quests)[index];
        if (!quest) {
            continue;
        }
        const auto goals = quest->Goals();
        // Every open goal must be covered by the available items: with a count of 5 and a progress
        // of 2, 3 items are enough. Empty and completed goals do not stand in the way, and a quest
        // without goals passes too.
        const bool completable = std::all_of(goals.begin(), goals.end(), [this](const auto& goal) {
            return !goal || goal->IsCompleted() || _mergeModel->GetAvailableCount(goal->Id()) >= goal->Count() - goal->Progress();
        });
        if (!completable) {
            continue;
        }
        // Counts the cells given to each goal, so that no more are hinted than it still needs. If
        // two goals want the same item, the first is filled before the second gets a cell.
        std::vector<std::int32_t> counters(goals.size(), 0);
        for (std::size_t cell = 0; cell < field->size(); ++cell) {
            const auto item = (*field)[cell];
            if (!item) {
                continue;
            }
            bool taken = false;
            bool allSatisfied = true;
            for (std::size_t g = 0; g < goals.size(); ++g) {
                const auto goal = goals[g];
                if (!goal || goal->IsCompleted() || counters[g] >= goal->Count() - goal->Progress()) {
                    continue;
                }
                allSatisfied = false;
                // Locked items are passed over. The break after a match gives the cell to one goal
                // only, so no cell enters the list twice.
                if (item->Id() == goal->Id() && !ItemExtensions::IsLocked(item.get())) {
                    _cellsToHint->push_back(static_cast<std::int32_t>(cell));
                    ++counters[g];
                    taken = true;
                    break;
                }
            }
            // No goal wants another cell, so the rest of the field is not searched. This shows at
            // the next occupied cell after the last goal was filled.
            if (!taken && allSatisfied) {
                break;
            }
        }
        // Only the quest index is set; the untouched goal index is how RunCycleAsync recognises
        // this kind of hint.
        questIndex = static_cast<std::int32_t>(index);
        return true;
    }
    return false;
}

bool HintService::TryGetQuestAndGoalToHint(std::int32_t& questIndex, std::int32_t& goalIndex) {
    const auto quests = _questModel->Quests();
    if (!quests) {
        return false;
    }
    for (std::size_t index = 0; index < quests->size(); ++index) {
        const auto quest = (*quests)[index];
        if (!quest) {
            continue;
        }
        const auto goals = quest->Goals();
        for (std::size_t g = 0; g < goals.size(); ++g) {
            const auto goal = goals[g];
            // One available item is enough here, even if the goal needs more. The first such goal
            // of the first such quest wins, and a single cell is hinted for it.
            if (goal && !goal->IsCompleted() && _mergeModel->GetAvailableCount(goal->Id()) > 0) {
                questIndex = static_cast<std::int32_t>(index);
                goalIndex = static_cast<std::int32_t>(g);
                _cellsToHint->push_back(FirstUnlockedCell(goal->Id()));
                return true;
            }
        }
    }
    return false;
}

// Searches in cell order, so the lowest index wins; -1 means that there is no field or no unlocked
// item with this id.
std::int32_t HintService::FirstUnlockedCell(const std::string& itemId) const {
    if (const auto field = _mergeModel->Field()) {
        for (std::size_t cell = 0; cell < field->size(); ++cell) {
            const auto item = (*field)[cell];
            if (item && item->Id() == itemId && !ItemExtensions::IsLocked(item.get())) {
                return static_cast<std::int32_t>(cell);
            }
        }
    }
    return -1;
}

// Appends pairs for the tiers below the item, not for the item itself, because merging those leads
// up to it. The lowest tier comes first: for C in a chain A, B, C with A on cells 2 and 5 and B on
// cell 1, only A yields a pair.
void HintService::AddLowerChainPairs(const std::string& itemId,
                                     const Platform::Core::OrderedMap<std::string, std::vector<std::int32_t>>& positions,
                                     std::vector<CellPair>& pairs) const {
    std::shared_ptr<const Merge::IItemConfig> config;
    if (!_mergeModel->TryGetItemConfig(itemId, config)) {
        return;
    }
    for (const auto& id : LowerIds(config.get(), itemId)) {
        const auto found = positions.find(id);
        if (found != positions.end() && found->second.size() > 1) {
            const auto built = BuildPositionPairs(found->second);
            pairs.insert(pairs.end(), built.begin(), built.end());
        }
    }
}

std::vector<HintService::CellPair> HintService::GetMergeHintPairs(std::int32_t selectedIndex) const {
    std::vector<CellPair> pairs;
    const auto field = _mergeModel->Field();
    if (!field) {
        return pairs;
    }
    Platform::Core::OrderedMap<std::string, std::vector<std::int32_t>> positions;
    for (std::size_t cell = 0; cell < field->size(); ++cell) {
        const auto item = (*field)[cell];
        if (!ItemExtensions::IsMergeable(item.get())) {
            continue;
        }
        const auto config = item->GetConfig();
        const auto* group = config ? config->Group() : nullptr;
        // The last tier of a chain has nothing to merge into, so its items are left out even when
        // two of them lie on the board.
        if (group && !group->MergeSequence().empty() && group->MergeSequence().back() == item->Id()) {
            continue;
        }
        // The first item of an id creates its list and later ones extend it. The field is walked
        // upwards, so each list is in ascending cell order, which BuildPositionPairs follows when
        // pairing.
        positions.try_emplace(item->Id()).first->second.push_back(static_cast<std::int32_t>(cell));
    }

    // Pairs that help a quest take precedence: if there are any, the selection and the other items
    // are not considered.
    for (const auto& id : _questModel->GetAllApplicableItems()) {
        AddLowerChainPairs(id, positions, pairs);
    }
    if (!pairs.empty()) {
        return pairs;
    }
    // An index outside the field, such as -1, skips this step. The check for negative values has
    // to come before the cast, which would turn -1 into a huge number.
    if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < field->size()) {
        if (const auto selected = (*field)[static_cast<std::size_t>(selectedIndex)]) {
            AddLowerChainPairs(selected->Id(), positions, pairs);
            if (!pairs.empty()) {
                return pairs;
            }
        }
    }
    // As a last resort any two equal items will do; an id with a single cell adds nothing.
    for (const auto& [id, cells] : positions) {
        const auto built = BuildPositionPairs(cells);
        pairs.insert(pairs.end(), built.begin(), built.end());
    }
    return pairs;
}

// Pairs equal items as a source to drag and a target to drop on; only the source has to be
// movable. Three movable cells 2, 5 and 8 give (2, 5) and then (8, 5), since 8 has no partner
// left. If 8 cannot be moved, it becomes a target for the earlier source: (2, 8). Without a
// movable cell there are no pairs.
std::vector<HintService::CellPair> HintService::BuildPositionPairs(const std::vector<std::int32_t>& positions) const {
    std::vector<CellPair> pairs;
    if (positions.size() < 2) {
        return pairs;
    }
    const auto field = _mergeModel->Field();
    const auto isMovable = [&field](std::int32_t cell) {
        return field && cell >= 0 && static_cast<std::size_t>(cell) < field->size() &&
               ItemExtensions::IsMovable((*field)[static_cast<std::size_t>(cell)].get());
    };
    std::int32_t from = -1;
    std::int32_t to = -1;
    std::int32_t lastFrom = -1;
    std::int32_t lastTo = -1;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto position = positions[i];
        // The first movable cell becomes the source. If a target is already waiting, the pair is
        // complete at once: an unmovable 2 followed by a movable 5 gives (5, 2).
        if (from == -1 && isMovable(position)) {
            from = position;
            if (to == -1) {
                if (i + 1 < positions.size()) {
                    continue;
                }
                // A trailing movable item goes to the target of the pair before it.
                if (lastTo >= 0) {
                    pairs.emplace_back(from, lastTo);
                }
                break;
            }
        } else {
            // A target that is still waiting for a source is kept, so of several unmovable cells
            // in a row at the start only the first is used.
            if (to == -1) {
                to = position;
            }
            // A lone target takes the source of the pair before it.
            if (from == -1 && lastFrom >= 0) {
                from = lastFrom;
            }
        }
        if (from >= 0 && to >= 0) {
            pairs.emplace_back(from, to);
            // The finished pair is remembered before both places are cleared, because a later cell
            // without a partner borrows its source or target.
            lastFrom = from;
            lastTo = to;
            from = -1;
            to = -1;
        }
    }
    return pairs;
}

} // namespace Quillmoor::Fablegrove::Hint
