#pragma once

#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderState.h"
#include "economy/balance/BalanceState.h"
#include "economy/inventory/InventoryState.h"
#include "economy/reward/ARewardResult.h"
#include "platform/json/Json.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Builder {

// Bodies of the "builder" resources. Fields a reply leaves out stay null.

struct GetBuilderDataResponse {
    std::shared_ptr<BuilderConfig> Config;
    std::shared_ptr<BuilderState> State;

    FG_JSON_FIELDS(GetBuilderDataResponse, FG_FIELD_NAMED(Config, "config"), FG_FIELD_NAMED(State, "state"))
};

struct CompleteBlockRequest {
    std::string LocationId;
    std::string MilestoneId;
    std::string BlockId;

    FG_JSON_FIELDS(CompleteBlockRequest, FG_FIELD_NAMED(LocationId, "locationId"),
                   FG_FIELD_NAMED(MilestoneId, "milestoneId"), FG_FIELD_NAMED(BlockId, "blockId"))
};

struct CompleteBlockResponse {
    // The active location after building; null when nothing was built.
    std::shared_ptr<LocationState> ActiveLocation;
    // The balance after paying.
    std::optional<Fablegrove::Balance::BalanceState> Balance;

    FG_JSON_FIELDS(CompleteBlockResponse, FG_FIELD_NAMED(ActiveLocation, "activeLocation"),
                   FG_FIELD_NAMED(Balance, "balance"))
};

struct CollectLocationRewardsRequest {
    std::string LocationId;

    FG_JSON_FIELDS(CollectLocationRewardsRequest, FG_FIELD_NAMED(LocationId, "locationId"))
};

// The balance and bag after the reward, and the location that is active now: the next one, or the same
// one with its reward collected when it was the last.
struct CollectLocationRewardsResponse : Fablegrove::Reward::ARewardResult {
    std::shared_ptr<LocationState> ActiveLocation;

    FG_JSON_FIELDS_WITH_BASE(CollectLocationRewardsResponse, Fablegrove::Reward::ARewardResult,
                             FG_FIELD_NAMED(ActiveLocation, "activeLocation"))
};

struct ResetBuilderStateRequest {
    // The location to start again from; none resets the whole builder.
    std::optional<std::string> LocationId;

    FG_JSON_FIELDS(ResetBuilderStateRequest, FG_FIELD_NAMED(LocationId, "locationId"))
};

// The server answers a reset with the bare state; the network service wraps it.
struct ResetBuilderStateResponse {
    std::shared_ptr<BuilderState> State;
};

} // namespace Quillmoor::Fablegrove::Builder
