#pragma once

namespace Quillmoor::Fablegrove::Inventory {

// The board's operation log, as the bag uses it; the board's scenario service implements it.
class IInventoryScenarioService {
public:
    virtual ~IInventoryScenarioService() = default;

    // Records that an item from the bag was dropped onto this cell.
    virtual void Drop(int cellIndex) = 0;
};

} // namespace Quillmoor::Fablegrove::Inventory
