/*
 * Keeps the current quests twice, as an ordered list for readers and as a map by id for progress
 * updates, and raises events when either the list or a goal changes. A new list replaces both
 * together, while a progress update finds the quest through the map and changes that shared record
 * in place, so the list needs no update of its own.
 */
#include "quests/quest/QuestModel.h"

#include "framework/common/extensions/KeyedLookup.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Quillmoor::Fablegrove::Quest {

QuestModel::QuestModel() : _log(LogManager::GetLogger(LogChannels::Quest)) {
    // Subscribed before anyone else can be, so the board hears of every change first.
    _ownHandlers.push_back(DataChanged.Subscribe([this] { ItemApplicationStateChanged.Raise(); }));
    _ownHandlers.push_back(
        QuestProgressed.Subscribe([this](const std::shared_ptr<const IQuest>&) { ItemApplicationStateChanged.Raise(); }));
}

std::optional<Platform::Core::ReadOnlyList<const IQuest>> QuestModel::Quests() const {
    if (!_quests) {
        // No value means that no list has arrived yet; an empty list is a different answer.
        return std::nullopt;
    }
    return Platform::Core::ReadOnlyList<const IQuest>(*_quests);
}

bool QuestModel::IsCandidate(const std::string& itemId) const {
    return _quests && std::any_of(_quests->begin(), _quests->end(),
                                  [&](const auto& quest) { return quest->IsCandidate(itemId); });
}

std::vector<std::string> QuestModel::GetAllApplicableItems() const {
    std::vector<std::string> ids;
    if (!_quests) {
        return ids;
    }
    std::unordered_set<std::string> seen;
    for (const auto& quest : *_quests) {
        for (const auto& goal : quest->GoalRecords()) {
            // The insert succeeds only for an id not seen before, which keeps the first-seen
            // order: goals wanting A, B, then A, C give A, B, C. Goals already met count too, as
            // only the id is looked at.
            if (goal && seen.insert(goal->Id()).second) {
                ids.push_back(goal->Id());
            }
        }
    }
    return ids;
}

void QuestModel::SetData(QuestList quests) {
    // The lookup is built first, so a list that cannot be keyed leaves the current one in place.
    auto map = Common::KeyedLookup::MapByKey(quests, [](const Quest& quest) { return quest.Id(); }, "quest");
    // List and map are both in place before the event, so a handler that looks up a quest finds
    // the new one.
    _quests = std::move(quests);
    _mapQuests = std::move(map);
    DataChanged.Raise();
}

void QuestModel::UpdateQuestState(std::int32_t questId, const std::string& itemId, std::int32_t progress) {
    std::shared_ptr<Quest> quest;
    if (TryGetQuest(questId, quest) && quest->UpdateState(itemId, progress)) {
        QuestProgressed.Raise(quest);
    }
}

bool QuestModel::TryGetQuest(std::int32_t id, std::shared_ptr<Quest>& quest) const {
    return Common::KeyedLookup::TryGet(_mapQuests, id, quest, "quest", _log);
}

} // namespace Quillmoor::Fablegrove::Quest
