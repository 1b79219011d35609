#pragma once

#include "board/merge/ItemModifier.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario {

// Where a dropped item came from; it travels as its number, and the drop machine's (0) is left out.
enum class DropSource : std::int32_t { DropMachine = 0, Inventory = 1, Cheat = 2 };

// One item on a cell after an operation. Every field is written.
struct ItemResult {
    std::string Id;
    Merge::ItemModifier Modifier = Merge::ItemModifier::None;
    std::int32_t ModifierLevel = 0;
    Platform::Core::DateTime ActivationTime;
    std::int32_t Position = -1;

    FG_JSON_FIELDS(ItemResult, FG_FIELD(Id), FG_FIELD(Modifier), FG_FIELD(ModifierLevel), FG_FIELD(ActivationTime),
                   FG_FIELD(Position))
};

// What an operation says beyond its type. Each field is left out while it holds its default (-1 for the
// cells, 0 for the numbers, none for the lists and texts); an empty list is written as [].
struct ScenarioPayload {
    std::int32_t From = -1;
    std::int32_t To = -1;
    std::optional<std::vector<ItemResult>> Result;
    std::optional<std::vector<ItemResult>> Affected;
    std::int32_t QuestId = 0;
    std::optional<std::string> GoalItemId;
    std::optional<std::string> ItemId;
    // The number of a DropSource.
    std::int32_t Source = 0;

    FG_JSON_FIELDS(ScenarioPayload, FG_FIELD_OMIT(From, -1), FG_FIELD_OMIT(To, -1), FG_FIELD(Result),
                   FG_FIELD(Affected), FG_FIELD_OMIT(QuestId, 0), FG_FIELD(GoalItemId), FG_FIELD(ItemId),
                   FG_FIELD_OMIT(Source, 0))
};

// One recorded board operation. The server replays its draws from a generator seeded with EffectiveSeed,
// the board seed plus Id (a 32-bit sum that wraps round).
struct ScenarioOperation {
    std::int32_t Id = -1;
    std::string Type;
    // The game clock when it was recorded.
    Platform::Core::DateTime TS;
    ScenarioPayload Payload;
    std::int32_t EffectiveSeed = 0;

    FG_JSON_FIELDS(ScenarioOperation, FG_FIELD_NAMED(Id, "id"), FG_FIELD_NAMED(Type, "type"), FG_FIELD_NAMED(TS, "ts"),
                   FG_FIELD_NAMED(Payload, "payload"), FG_FIELD_NAMED(EffectiveSeed, "effectiveSeed"))
};

// The operation types, as they travel.
namespace OperationType {
inline constexpr const char* Merge = "merge";
inline constexpr const char* Apply = "apply";
inline constexpr const char* Move = "move";
inline constexpr const char* Sell = "sell";
inline constexpr const char* Unlock = "unlock";
inline constexpr const char* Use = "use";
inline constexpr const char* Activate = "activate";
inline constexpr const char* Drop = "drop";
inline constexpr const char* FillTarget = "fillTarget";
} // namespace OperationType

} // namespace Quillmoor::Fablegrove::Scenario
