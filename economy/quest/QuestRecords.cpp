/*
 * Answers whether a quest is finished or still wants an item, and records the progress of its
 * goals. UpdateState finds its goal through the lookup that OnJsonRead builds, while IsCompleted
 * and IsCandidate scan the goal list and work without it.
 */
#include "economy/quest/Quest.h"

#include "framework/common/extensions/KeyedLookup.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>
#include <utility>

namespace Quillmoor::Fablegrove::Quest {

namespace {
const Log& QuestLog() {
    // Created on first use and then shared by the quests.
    static const Log log = LogManager::GetLogger(LogChannels::Quest);
    return log;
}
} // namespace

bool Goal::UpdateState(std::int32_t progress) {
    if (progress == _progress) {
        return false;
    }
    _progress = progress;
    return true;
}

Quest::Quest(std::int32_t id, std::string parentId, std::int32_t parentProgress, GoalList goals,
             std::shared_ptr<Fablegrove::Reward::RewardData> reward)
    : _id(id), _parentId(std::move(parentId)), _parentProgress(parentProgress), _goals(std::move(goals)),
      _reward(std::move(reward)) {}

bool Quest::IsCompleted() const {
    // A null entry counts as met, so it cannot hold a quest open.
    return std::all_of(_goals.begin(), _goals.end(), [](const auto& goal) { return !goal || goal->IsCompleted(); });
}

bool Quest::IsCandidate(const std::string& itemId) const {
    // With a count of 3, a goal at progress 2 still wants its item; at 3 it no longer does.
    return std::any_of(_goals.begin(), _goals.end(),
                       [&](const auto& goal) { return goal && goal->Id() == itemId && !goal->IsCompleted(); });
}

bool Quest::TryGetGoal(const std::string& id, std::shared_ptr<Goal>& goal) const {
    // Stands in for a lookup not built yet, so that case is handled like an unknown id.
    static const std::unordered_map<std::string, std::shared_ptr<Goal>> none;
    return Common::KeyedLookup::TryGet(_goalMap ? *_goalMap : none, id, goal, "goal", QuestLog());
}

bool Quest::UpdateState(const std::string& itemId, std::int32_t progress) {
    std::shared_ptr<Goal> goal;
    return TryGetGoal(itemId, goal) && goal->UpdateState(progress);
}

void Quest::BuildGoalMap() {
    _goalMap = Common::KeyedLookup::MapByKey(_goals, [](const Goal& goal) { return goal.Id(); }, "goal");
}

void Quest::OnJsonRead() {
    try {
        BuildGoalMap();
    } catch (const Platform::Core::InvalidOperationException& e) {
        // Turns a duplicate item into a read error that points at the goals field.
        throw Platform::Json::JsonException(e.what(), ".goals");
    }
}

} // namespace Quillmoor::Fablegrove::Quest

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::Quest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Quest::QuestList);
