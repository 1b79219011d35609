#pragma once

#include "platform/core/OrderedMap.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Builder {

// The player's progress as the server sends it: the active location only. An id missing from a map says
// nothing about that milestone or block.

struct BlockState {
    bool IsCompleted = false;

    FG_JSON_FIELDS(BlockState, FG_FIELD_NAMED(IsCompleted, "isCompleted"))
};

struct MilestoneState {
    Platform::Core::OrderedMap<std::string, BlockState> Blocks;

    FG_JSON_FIELDS(MilestoneState, FG_FIELD_NAMED(Blocks, "blocks"))
};

struct LocationState {
    LocationState() = default;
    explicit LocationState(std::string id) : Id(std::move(id)) {}

    std::string Id;
    Platform::Core::OrderedMap<std::string, MilestoneState> Milestones;
    bool IsRewardCollected = false;

    FG_JSON_FIELDS(LocationState, FG_FIELD_NAMED(Id, "id"), FG_FIELD_NAMED(Milestones, "milestones"),
                   FG_FIELD_NAMED(IsRewardCollected, "isRewardCollected"))
};

struct BuilderState {
    // Null when the player is on no location yet.
    std::shared_ptr<LocationState> ActiveLocation;

    FG_JSON_FIELDS(BuilderState, FG_FIELD_NAMED(ActiveLocation, "activeLocation"))
};

} // namespace Quillmoor::Fablegrove::Builder
