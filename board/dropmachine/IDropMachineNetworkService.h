#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::DropMachine {

// What the drop machine reports of a drop: the cell it filled. The board's operation log implements it.
class IDropMachineNetworkService {
public:
    virtual ~IDropMachineNetworkService() = default;

    virtual void Drop(std::int32_t cellIndex) = 0;
};

} // namespace Quillmoor::Fablegrove::DropMachine
