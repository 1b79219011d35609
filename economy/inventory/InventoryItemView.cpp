/*
 * Redraws a bag entry when the model reports a new count and passes button clicks to whatever
 * handler the panel has set.
 */
#include "economy/inventory/InventoryItemView.h"

#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Inventory {

void InventoryItemView::Start() {
    ItemValueView::Start();
    if (_inventoryModel) {
        _runtime.countUpdated =
            _inventoryModel->ItemCountUpdated.Subscribe([this](const IInventoryModel::ItemPtr& item) {
                // Compared by pointer: the event carries the very object the view was given, so
                // views of other entries skip it.
                if (item && item == Item()) {
                    UpdateState();
                }
            });
    }
    auto* button = ItemButton ? ItemButton.Get() : GetComponent<Platform::Ui::Button>();
    if (button) {
        _runtime.clicked = button->OnClick.Subscribe([this] {
            // Read at the click, so the panel may set or replace the handler after Start.
            if (ItemClicked) {
                ItemClicked(*this);
            }
        });
    }
}

void InventoryItemView::OnEnable() {
    // The view can be enabled before it has been given an item.
    if (Item()) {
        ShowCount();
    }
}

void InventoryItemView::OnDestroy() {
    _runtime.countUpdated.Dispose();
    _runtime.clicked.Dispose();
    ItemValueView::OnDestroy();
}

} // namespace Quillmoor::Fablegrove::Inventory
