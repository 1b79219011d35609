#pragma once

#include "board/merge/IItemApplicationModel.h"
#include "economy/quest/Quest.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "economy/quest/IQuestModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

// The current quests (the active book's) with a lookup by id, and the item ids they want for the board.
// Written only by the quest service. Every DataChanged and QuestProgressed first raises
// ItemApplicationStateChanged, before any other handler hears of the change.
class QuestModel final : public IQuestModel, public Merge::IItemApplicationModel {
public:
    using Interfaces = Platform::Di::Types<IQuestModel, Merge::IItemApplicationModel>;

    QuestModel();

    bool Exists() const override { return _quests.has_value(); }
    std::optional<Platform::Core::ReadOnlyList<const IQuest>> Quests() const override;
    bool IsCandidate(const std::string& itemId) const override;

    bool IsApplicable(const std::string& itemId) const override { return IsCandidate(itemId); }
    std::vector<std::string> GetAllApplicableItems() const override;

    // The records themselves; none before the first list.
    const std::optional<QuestList>& QuestRecords() const { return _quests; }

    // Takes the list (its quest objects themselves) and raises DataChanged, also for the same quests again.
    // An empty entry or a quest id given twice is an invalid-operation error raised before anything
    // changes.
    void SetData(QuestList quests);
    // Sets the goal's progress and raises QuestProgressed when it changed; a missing quest or goal is
    // logged and changes nothing.
    void UpdateQuestState(std::int32_t questId, const std::string& itemId, std::int32_t progress);
    // Logs "Failed to get quest: " and the id on a miss.
    bool TryGetQuest(std::int32_t id, std::shared_ptr<Quest>& quest) const;

private:
    Log _log;
    std::unordered_map<std::int32_t, std::shared_ptr<Quest>> _mapQuests;
    std::optional<QuestList> _quests;
    std::vector<Platform::Core::Subscription> _ownHandlers;
};

} // namespace Quillmoor::Fablegrove::Quest
