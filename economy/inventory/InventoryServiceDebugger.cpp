/*
 * Offers debug actions that reset the bag or add one booster, and runs them through the service.
 * The booster options are built at start and again whenever the board's item configs change.
 */
#include "economy/inventory/InventoryServiceDebugger.h"

#include "board/merge/ItemExtensions.h"

namespace Quillmoor::Fablegrove::Inventory {

void InventoryServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    FG_DEBUG_ACTION(&InventoryServiceDebugger::ResetState);
    AddBoosterOptions();
    if (_mergeModel) {
        _itemConfigsUpdated = _mergeModel->ItemConfigsUpdated.Subscribe([this] { AddBoosterOptions(); });
    }
}

// The subscription's handler captures this, so it is ended before the base is torn down.
void InventoryServiceDebugger::OnDestroy() {
    _itemConfigsUpdated.Dispose();
    AServiceMonoDebugger::OnDestroy();
}

void InventoryServiceDebugger::ResetState() {
    if (Service()) {
        // Nobody awaits the task: Forget gets the log, and the token ties the request to this
        // component's life.
        Service()->ResetStateAsync(CancelOnDestroy()).Forget(GetLog());
    }
}

void InventoryServiceDebugger::AddItem(const std::string& itemId) {
    if (Service()) {
        Service()->AddItemAsync(itemId, CancelOnDestroy()).Forget(GetLog());
    }
}

void InventoryServiceDebugger::AddBoosterOptions() {
    if (!_mergeModel) {
        return;
    }
    for (const auto& itemConfig : _mergeModel->Items()) {
        if (!Merge::ItemExtensions::IsBooster(itemConfig)) {
            continue;
        }
        // Copied into the action, which runs long after this loop.
        const std::string itemId = itemConfig->Id();
        AddOption([this, itemId] { AddItem(itemId); }, itemId);
    }
}

} // namespace Quillmoor::Fablegrove::Inventory
