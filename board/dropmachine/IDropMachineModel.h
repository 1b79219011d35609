#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::DropMachine {

// The drop machine as its view reads it.
class IDropMachineModel {
public:
    virtual ~IDropMachineModel() = default;

    // The energy one drop costs; below 1 the machine is off.
    virtual std::int64_t EnergyPrice() const = 0;
};

} // namespace Quillmoor::Fablegrove::DropMachine
