#pragma once

#include "board/merge/FieldState.h"
#include "board/merge/MergeConfig.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// The board records the board's network services exchange. Cell maps are JSON objects keyed by the
// decimal cell index.

// The reply to the board reset (PUT "merge"): {"state"}.
struct ResetMergeStateResponse {
    FieldStateMap State;

    FG_JSON_FIELDS(ResetMergeStateResponse, FG_FIELD_NAMED(State, "state"))
};

// A saved board: {"fieldState", "foundItems"}.
struct MergeState {
    FieldStateMap FieldState;
    std::vector<std::string> FoundItems;

    FG_JSON_FIELDS(MergeState, FG_FIELD_NAMED(FieldState, "fieldState"), FG_FIELD_NAMED(FoundItems, "foundItems"))
};

struct GetMergeConfigAndStateResponse {
    std::shared_ptr<Merge::MergeConfig> MergeConfig;
    Merge::MergeState MergeState;

    FG_JSON_FIELDS(GetMergeConfigAndStateResponse, FG_FIELD_NAMED(MergeConfig, "mergeConfig"),
                   FG_FIELD_NAMED(MergeState, "mergeState"))
};

struct GetMergeStateResponse {
    Merge::MergeState MergeState;

    FG_JSON_FIELDS(GetMergeStateResponse, FG_FIELD_NAMED(MergeState, "mergeState"))
};

struct SetMergeStateRequest {
    Merge::MergeState MergeState;

    FG_JSON_FIELDS(SetMergeStateRequest, FG_FIELD_NAMED(MergeState, "mergeState"))
};

} // namespace Quillmoor::Fablegrove::Merge
