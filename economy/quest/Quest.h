#pragma once

#include "economy/quest/IGoal.h"
#include "economy/quest/IQuest.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

// {"id", "count", "progress"}. Progress is not bounded by Count.
class Goal final : public IGoal {
public:
    Goal() = default;
    Goal(std::string id, std::int32_t count, std::int32_t progress = 0)
        : _id(std::move(id)), _count(count), _progress(progress) {}

    const std::string& Id() const override { return _id; }
    std::int32_t Count() const override { return _count; }
    std::int32_t Progress() const override { return _progress; }
    bool IsCompleted() const override { return _progress >= _count; }

    // False when the progress is already this value; otherwise stores it.
    bool UpdateState(std::int32_t progress);

private:
    std::string _id;
    std::int32_t _count = 0;
    std::int32_t _progress = 0;

    FG_JSON_FIELDS(Goal, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_count, "count"),
                   FG_FIELD_NAMED(_progress, "progress"))
};

using GoalList = std::vector<std::shared_ptr<Goal>>;

// One quest of a book: {"id", "parentId", "parentProgress", "goals", "reward"}. Its goals are keyed by item
// id as the record is read; two goals for one item make the read fail. A quest made in code has no such
// lookup until BuildGoalMap.
class Quest final : public IQuest {
public:
    Quest() = default;
    Quest(std::int32_t id, std::string parentId, std::int32_t parentProgress, GoalList goals,
          std::shared_ptr<Fablegrove::Reward::RewardData> reward = nullptr);

    std::int32_t Id() const override { return _id; }
    const std::string& ParentId() const { return _parentId; }
    std::int32_t ParentProgress() const override { return _parentProgress; }
    void SetParentProgress(std::int32_t parentProgress) { _parentProgress = parentProgress; }
    Platform::Core::ReadOnlyList<const IGoal> Goals() const override { return _goals; }
    const GoalList& GoalRecords() const { return _goals; }
    std::shared_ptr<const Fablegrove::Reward::RewardData> Reward() const override { return _reward; }
    bool IsCompleted() const override;
    bool IsCandidate(const std::string& itemId) const override;

    // Logs "Failed to get goal: " and the id when the quest has no goal for it.
    bool TryGetGoal(const std::string& id, std::shared_ptr<Goal>& goal) const;
    // The goal's new progress; false when the goal is missing or already there.
    bool UpdateState(const std::string& itemId, std::int32_t progress);

    // Keys the goals by item id; two goals for one item are an invalid-operation error that keeps the
    // lookup as it was.
    void BuildGoalMap();
    void OnJsonRead();

private:
    std::int32_t _id = 0;
    std::string _parentId;
    std::int32_t _parentProgress = 0;
    GoalList _goals;
    std::shared_ptr<Fablegrove::Reward::RewardData> _reward;
    std::optional<std::unordered_map<std::string, std::shared_ptr<Goal>>> _goalMap;

    FG_JSON_FIELDS(Quest, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_parentId, "parentId"),
                   FG_FIELD_NAMED(_parentProgress, "parentProgress"), FG_FIELD_NAMED(_goals, "goals"),
                   FG_FIELD_NAMED(_reward, "reward"))
};

using QuestList = std::vector<std::shared_ptr<Quest>>;

} // namespace Quillmoor::Fablegrove::Quest
