#pragma once

#include "economy/books/Book.h"
#include "economy/quest/IProgressQuestResult.h"
#include "economy/quest/Quest.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Quillmoor::Fablegrove::Quest {

// The offline quests' catalogue: {"quests": [...]}, keyed by id as it is read (an id given twice fails the
// read).
struct QuestsConfig {
    QuestList Quests;

    // Logs "Failed to get quest: " and the id on a miss.
    bool TryGetQuest(std::int32_t id, std::shared_ptr<Quest>& quest) const;
    void OnJsonRead();

    FG_JSON_FIELDS(QuestsConfig, FG_FIELD_NAMED(Quests, "quests"))

private:
    std::unordered_map<std::int32_t, std::shared_ptr<Quest>> _map;
};

// What the offline quests have delivered to one quest: item id to count.
struct QuestState {
    std::map<std::string, std::int32_t> GoalsProgress;

    FG_JSON_FIELDS(QuestState, FG_FIELD_NAMED(GoalsProgress, "goalsProgress"))
};

// The offline quests' progress file: quest id to its state.
struct QuestsState {
    std::map<std::int32_t, QuestState> Quests;

    FG_JSON_FIELDS(QuestsState, FG_FIELD_NAMED(Quests, "quests"))
};

// One delivery: the quest, the board cell the item came from and the goal's item id.
struct ProgressQuestRequest {
    std::int32_t QuestId = 0;
    std::int32_t CellIndex = -1;
    std::string ItemId;

    FG_JSON_FIELDS(ProgressQuestRequest, FG_FIELD(QuestId), FG_FIELD(CellIndex), FG_FIELD(ItemId))
};

// The offline answer to a delivery: {"quests", "book"}, either left out when there is none.
struct ProgressQuestResponse final : IProgressQuestResult {
    std::optional<QuestList> QuestRecords;
    std::shared_ptr<Books::Book> BookRecord;

    const std::optional<QuestList>& Quests() const override { return QuestRecords; }
    std::shared_ptr<Books::Book> Book() const override { return BookRecord; }

    FG_JSON_FIELDS(ProgressQuestResponse, FG_FIELD_NAMED(QuestRecords, "quests"), FG_FIELD_NAMED(BookRecord, "book"))
};

struct GetQuestDataResponse {
    std::optional<QuestList> Quests;
    FG_JSON_FIELDS(GetQuestDataResponse, FG_FIELD_NAMED(Quests, "quests"))
};

struct ResetQuestStateResponse {
    std::optional<QuestList> Quests;
    FG_JSON_FIELDS(ResetQuestStateResponse, FG_FIELD_NAMED(Quests, "quests"))
};

} // namespace Quillmoor::Fablegrove::Quest
