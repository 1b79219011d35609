#pragma once

#include "board/merge/FieldState.h"
#include "economy/balance/BalanceState.h"
#include "economy/inventory/InventoryState.h"
#include "economy/quest/IProgressQuestResult.h"
#include "economy/scenario/ScenarioOperation.h"
#include "platform/json/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario {

// The body of PATCH "merge/validate": the board before the batch's first operation, the board when the
// send started, and the operations between, oldest first.
struct ValidateMergeFieldRequest {
    Merge::FieldStateMap StartField;
    Merge::FieldStateMap EndField;
    std::vector<ScenarioOperation> Scenario;

    FG_JSON_FIELDS(ValidateMergeFieldRequest, FG_FIELD(StartField), FG_FIELD(EndField), FG_FIELD(Scenario))
};

// The server's answer to a batch. Its board ("fieldState") is never read: the client's own board stands.
// Balance and bag are adopted by the operation log; the quests and the book go to a quest delivery; the
// started game answers a bonus-level launch.
struct ValidateMergeFieldResponse final : Quest::IProgressQuestResult {
    std::optional<Balance::BalanceState> BalanceState;
    std::optional<Quest::QuestList> QuestList;
    std::shared_ptr<Books::Book> ActiveBook;
    std::optional<std::string> StartedGame;
    std::optional<Inventory::InventoryState> InventoryState;

    const std::optional<Quest::QuestList>& Quests() const override { return QuestList; }
    std::shared_ptr<Books::Book> Book() const override { return ActiveBook; }

    FG_JSON_FIELDS(ValidateMergeFieldResponse, FG_FIELD_NAMED(BalanceState, "balance"),
                   FG_FIELD_NAMED(QuestList, "quests"), FG_FIELD_NAMED(ActiveBook, "book"),
                   FG_FIELD_NAMED(StartedGame, "startedGame"), FG_FIELD_NAMED(InventoryState, "inventory"))
};

} // namespace Quillmoor::Fablegrove::Scenario
