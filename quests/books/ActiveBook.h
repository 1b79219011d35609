#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/ItemDropVariant.h"
#include "economy/quest/Quest.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Books {

// The book that becomes active, with everything the board plays on: its cells (the board keeps this very
// map as its own), its size, the drop machine's settings and drops, the field keeper's rules and the
// current quests. A board of 36 cells, 6 wide, unless the JSON says otherwise. The drop machine's and the
// field keeper's settings stay JSON until their own records are in the game.
struct ActiveBook {
    std::string Id;
    Merge::ItemDropVariantList DropVariants;
    std::shared_ptr<Merge::FieldStateMap> MergeState = std::make_shared<Merge::FieldStateMap>();
    Quest::QuestList Quests;
    std::int32_t FieldSize = 36;
    std::int32_t FieldWidth = 6;
    std::shared_ptr<Platform::Json::JsonValue> DropMachineConfig;
    std::shared_ptr<Platform::Json::JsonValue> FieldKeeperConfig;

    FG_JSON_FIELDS(ActiveBook, FG_FIELD_NAMED(Id, "id"), FG_FIELD_NAMED(DropVariants, "dropVariants"),
                   FG_FIELD_NAMED(MergeState, "mergeState"), FG_FIELD_NAMED(Quests, "quests"),
                   FG_FIELD_NAMED(FieldSize, "fieldSize"), FG_FIELD_NAMED(FieldWidth, "fieldWidth"),
                   FG_FIELD_NAMED(DropMachineConfig, "dropMachineConfig"),
                   FG_FIELD_NAMED(FieldKeeperConfig, "fieldKeeperConfig"))
};

} // namespace Quillmoor::Fablegrove::Books
