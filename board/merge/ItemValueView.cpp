/*
 * Keeps the shown item and draws from it: SetData stores it, then UpdateState passes its id to the
 * string overload for icon and name and lets ShowCount fill the count.
 */
#include "board/merge/ItemValueView.h"

namespace Quillmoor::Fablegrove::Merge {

void ItemValueView::SetData(std::shared_ptr<const IItemValue> item) {
    _item = std::move(item);
    UpdateState();
}

void ItemValueView::UpdateState() {
    const std::shared_ptr<const IItemValue> item = _item;
    // Without an item the empty id makes ItemView clear the icon.
    SetData(item ? item->Id() : std::string());
    ShowCount();
}

void ItemValueView::ShowCount() {
    const std::shared_ptr<const IItemValue> item = _item;
    const auto count = item ? item->Count() : 0;
    if (auto* text = CountText.Get()) {
        text->Value = std::to_string(count);
    }
    if (auto* layer = CountLayer.Get()) {
        layer->SetActive(count > 1);
    }
}

} // namespace Quillmoor::Fablegrove::Merge
