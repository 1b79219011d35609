/*
 * Shows a catalogue item by id, clearing the old icon first and setting icon and name only when
 * the model supplies an entry.
 */
#include "board/merge/ItemView.h"

namespace Quillmoor::Fablegrove::Merge {

void ItemView::SetData(const std::string& itemId) {
    ClearIcon();
    std::shared_ptr<const IItemConfig> config;
    if (itemId.empty() || !_mergeModel || !_mergeModel->TryGetItemConfig(itemId, config) || !config) {
        return;
    }
    SetIcon(config->IconAsset());
    if (auto* name = NameText.Get()) {
        name->Value = config->Name();
    }
}

} // namespace Quillmoor::Fablegrove::Merge
