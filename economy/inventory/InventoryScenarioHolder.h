#pragma once

#include "economy/inventory/IInventoryScenarioService.h"
#include "platform/di/Types.h"

#include <vector>

namespace Quillmoor::Fablegrove::Inventory {

// Stands in for the board's operation log on the bag's side until the board is built: keeps the cells
// that items were dropped onto.
class InventoryScenarioHolder final : public IInventoryScenarioService {
public:
    using Interfaces = Platform::Di::Types<IInventoryScenarioService>;

    void Drop(int cellIndex) override { _drops.push_back(cellIndex); }
    const std::vector<int>& Drops() const { return _drops; }

private:
    std::vector<int> _drops;
};

} // namespace Quillmoor::Fablegrove::Inventory
