#pragma once

#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::DropMachine {

// The active book's drop machine: the energy a drop costs (below 1 the machine is off). The lineup and
// quantity fields travel with it and are not read.
struct DropMachineConfig {
    std::int64_t EnergyPrice = 0;
    std::int32_t QuestLineupGreaterThan = 0;
    std::int32_t QuestLineupFactor = 0;
    std::int32_t LineupGreaterThan = 0;
    std::int32_t LineupFactor = 0;
    std::int32_t QuantityMoreThan = 0;
    std::int32_t QuantityMoreThanFactor = 0;
    std::int32_t QuantityLessThan = 0;
    std::int32_t QuantityLessThanFactor = 0;

    FG_JSON_FIELDS(DropMachineConfig, FG_FIELD(EnergyPrice), FG_FIELD(QuestLineupGreaterThan),
                   FG_FIELD(QuestLineupFactor), FG_FIELD(LineupGreaterThan), FG_FIELD(LineupFactor),
                   FG_FIELD(QuantityMoreThan), FG_FIELD(QuantityMoreThanFactor), FG_FIELD(QuantityLessThan),
                   FG_FIELD(QuantityLessThanFactor))
};

// A drop-machine resource of the server that nothing requests.
struct GetDropMachineRequest {};

struct GetDropMachineResponse {
    DropMachineConfig DropMachine;

    FG_JSON_FIELDS(GetDropMachineResponse, FG_FIELD_NAMED(DropMachine, "dropMachine"))
};

} // namespace Quillmoor::Fablegrove::DropMachine
